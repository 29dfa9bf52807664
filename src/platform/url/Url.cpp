// URL texts are split and simplified by hand: the rules are few and fixed,
// and the same split serves the fetch and the links found in documents.
#include "platform/url/Url.h"

#include <cctype>
#include <vector>

namespace tarno {
namespace {

struct Pieces {
  std::string scheme;     // without its colon; empty when none
  bool hasScheme = false;
  std::string authority;  // as written after "//"
  std::string path;       // with the query
  std::string fragment;
  bool hasFragment = false;
};

// A scheme is a letter followed by letters, digits, "+", "-", "." and ends at
// the first ":" that comes before any "/", "?" or "#".
size_t schemeEnd(const std::string& url) {
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return std::string::npos;
  for (size_t i = 1; i < url.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (c == ':') return i;
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::string::npos;
  }
  return std::string::npos;
}

Pieces split(const std::string& url) {
  Pieces p;
  std::string rest = url;
  size_t colon = schemeEnd(url);
  if (colon != std::string::npos) {
    p.hasScheme = true;
    p.scheme = url.substr(0, colon);
    rest = url.substr(colon + 1);
  }
  size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    p.hasFragment = true;
    p.fragment = rest.substr(hash + 1);
    rest.resize(hash);
  }
  if (rest.compare(0, 2, "//") == 0) {
    size_t end = rest.find_first_of("/?", 2);
    if (end == std::string::npos) end = rest.size();
    p.authority = rest.substr(2, end - 2);
    rest = rest.substr(end);
  }
  p.path = rest;
  return p;
}

// `bare`: the URL has neither scheme nor host part, so a first segment with a
// colon would read as a scheme once the dot segments before it are gone.
std::string simplifyPath(const std::string& path, bool bare) {
  if (path.empty()) return path;
  bool absolute = path[0] == '/';
  std::vector<std::string> segments;
  size_t start = absolute ? 1 : 0;
  while (true) {
    size_t slash = path.find('/', start);
    segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::vector<std::string> kept;
  for (size_t i = 0; i < segments.size(); ++i) {
    const std::string& s = segments[i];
    bool last = i + 1 == segments.size();
    if (s == "." || s == "..") {
      if (s == "..") {
        if (!kept.empty() && kept.back() != "..") kept.pop_back();
        else if (!absolute) kept.push_back("..");
      }
      if (last) kept.push_back("");  // "a/." and "a/b/.." keep the trailing "/"
      continue;
    }
    kept.push_back(s);
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) out += (i ? "/" : "") + kept[i];
  if (bare && !absolute && !kept.empty() && kept[0].find(':') != std::string::npos) out = "./" + out;
  return out.empty() ? "./" : out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string parseUrl(const std::string& url, int mask) {
  Pieces p = split(url);
  bool punctuation = mask & UrlPunctuation;
  std::string out;
  if ((mask & UrlAccess) && p.hasScheme) out += p.scheme + (punctuation ? ":" : "");
  if ((mask & UrlHost) && !p.authority.empty()) out += (punctuation ? "//" : "") + p.authority;
  if (mask & UrlPath) out += p.path;
  if ((mask & UrlAnchor) && p.hasFragment) out += (punctuation ? "#" : "") + p.fragment;
  return out;
}

std::string simplifyUrl(const std::string& url) {
  // Only the path between the host part and the query or fragment changes.
  size_t colon = schemeEnd(url);
  size_t pathStart = colon == std::string::npos ? 0 : colon + 1;
  bool bare = colon == std::string::npos;
  if (url.compare(pathStart, 2, "//") == 0) {
    bare = false;
    pathStart = url.find_first_of("/?#", pathStart + 2);
    if (pathStart == std::string::npos) return url;
  }
  size_t pathEnd = url.find_first_of("?#", pathStart);
  if (pathEnd == std::string::npos) pathEnd = url.size();
  if (pathEnd == pathStart) return url;
  return url.substr(0, pathStart) + simplifyPath(url.substr(pathStart, pathEnd - pathStart), bare) + url.substr(pathEnd);
}

bool isUsableUrlText(const std::string& url) {
  if (url.empty()) return false;
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f) return false;
  return true;
}

std::string percentDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string maskUrlPassword(const std::string& url) {
  size_t colon = schemeEnd(url);
  size_t start = colon == std::string::npos ? 0 : colon + 1;
  if (url.compare(start, 2, "//") != 0) return url;
  start += 2;
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  size_t at = url.rfind('@', end - 1);
  if (at == std::string::npos || at < start) return url;
  size_t separator = url.find(':', start);
  if (separator == std::string::npos || separator > at) return url;
  return url.substr(0, separator + 1) + "***" + url.substr(at);
}

std::string lastPathComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string asciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace tarno
