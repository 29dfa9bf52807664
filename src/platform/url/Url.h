// The parts of a URL as the web access layer splits it (scheme, host part,
// path part), the simplification of dot segments, and the small text helpers
// a fetch needs. Pure text work: nothing here touches the network or files.
#pragma once

#include <string>

namespace tarno {

// Which parts `parseUrl` answers; combined with `UrlPunctuation` each part
// keeps its punctuation ("http:" with its colon, "//host", "/path").
enum UrlPartMask {
  UrlPunctuation = 1,
  UrlAnchor = 2,
  UrlPath = 4,
  UrlHost = 8,
  UrlAccess = 16,
};

// The requested parts of `url`, in the order scheme, host part, path part,
// fragment. The scheme is the text before the first ":" when it is a valid
// scheme name; the host part is "//" and the host as written (user info and
// port included), or "" without "//" or with an empty host; the path part is
// the rest with its query and without the fragment ("" when there is none).
std::string parseUrl(const std::string& url, int mask);

// `url` with "." and ".." segments removed from its path (never above the
// root); nothing else changes. Only "" simplifies to "".
std::string simplifyUrl(const std::string& url);

// True when the text can name a document: not empty, and without control
// characters, blanks or DEL, which could smuggle lines into a request.
bool isUsableUrlText(const std::string& url);

// %XX sequences decoded; a "%" without two hex digits stays as written.
std::string percentDecode(const std::string& text);

// The URL with the password of its user info written as "***", for traces.
std::string maskUrlPassword(const std::string& url);

// The text after the last "/" of a path (the whole path when it has none).
std::string lastPathComponent(const std::string& path);

// ASCII letters lower-cased; other bytes as they are.
std::string asciiLower(std::string text);

}  // namespace tarno
