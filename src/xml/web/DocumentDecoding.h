// Fetched documents reach the parser in UTF-8: a document that names its
// encoding (by a byte order mark, the charset of the transfer or its XML or
// text declaration) is decoded with the C library's iconv before it is
// parsed, and one that cannot be decoded is refused rather than read by
// guess.
#pragma once

#include <string>

namespace tarno {

// The charset parameter of a Content-Type value, without quotes; "" when
// there is none.
std::string charsetOfContentType(const std::string& contentType);

// The encoding the start of a document names and how to read it: `name` as
// the document (or the transfer) gives it, `decoder` the name iconv is asked
// for, `skip` the bytes of a byte order mark. An empty name: none is named.
struct DocumentEncoding {
  std::string name;
  std::string decoder;
  std::size_t skip = 0;
  // UTF-8 needs no decoding, only a check of its bytes.
  bool utf8 = false;
};

// What the first bytes of a document name, `charset` (from the transfer)
// standing above the declaration: a byte order mark first, then the byte
// pattern of an unmarked UTF-16 or UTF-32 declaration, then `charset`, then
// the declaration's encoding.
DocumentEncoding namedEncoding(const std::string& head, const std::string& charset);

// The declaration at the start of UTF-8 `text` with its encoding named as
// UTF-8; `text` unchanged when it has no such declaration.
std::string declaredAsUtf8(const std::string& text);

// Decodes the document in the open file `fd` of the name `file` to UTF-8 in
// place of the file (`fd` then refers to the decoded file), when it names an
// encoding; a document in UTF-8 is only checked. Answers "" when the file
// holds the document in UTF-8, else the quoted error text: "unknown encoding "
// and the name, or "invalid bytes in " + name + " document" (the file is
// then unchanged).
std::string decodeDocument(int& fd, const std::string& file, const std::string& charset);

}  // namespace tarno
