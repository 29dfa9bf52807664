// Decoding fetched documents to UTF-8 with iconv, streamed through a buffer
// of fixed size into a second file that then takes the document's place.
#include "xml/web/DocumentDecoding.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/url/Url.h"
#include "xml/web/FileInfo.h"

namespace tarno {
namespace {

const std::size_t HeadBytes = 4096;
const std::size_t BlockBytes = 1 << 16;
const std::size_t MaxNameLength = 64;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsWith(const std::string& text, const char* bytes, std::size_t n) {
  return text.size() >= n && text.compare(0, n, bytes, n) == 0;
}

// The place of the encoding's value in a declaration at the start of `text`
// (an ASCII rendering of the document's first characters).
std::optional<std::pair<std::size_t, std::size_t>> encodingValue(const std::string& text) {
  if (text.size() < 6 || text.compare(0, 5, "<?xml") != 0 || !isBlank(text[5])) return std::nullopt;
  const std::size_t end = text.find("?>");
  if (end == std::string::npos) return std::nullopt;
  for (std::size_t at = text.find("encoding", 5); at != std::string::npos && at < end;
       at = text.find("encoding", at + 1)) {
    if (!isBlank(text[at - 1])) continue;
    std::size_t i = at + 8;
    while (i < end && isBlank(text[i])) ++i;
    if (i >= end || text[i] != '=') continue;
    ++i;
    while (i < end && isBlank(text[i])) ++i;
    if (i >= end || (text[i] != '"' && text[i] != '\'')) continue;
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string::npos || close > end) return std::nullopt;
    return std::make_pair(i + 1, close - i - 1);
  }
  return std::nullopt;
}

// The first characters of a document in units of `width` bytes, the ASCII
// byte of each unit at `offset` (other bytes zero), as far as they are ASCII.
std::string asciiOfUnits(const std::string& head, std::size_t width, std::size_t offset) {
  std::string text;
  for (std::size_t i = 0; i + width <= head.size(); i += width) {
    for (std::size_t k = 0; k < width; ++k)
      if (k != offset && head[i + k] != 0) return text;
    const unsigned char c = static_cast<unsigned char>(head[i + offset]);
    if (c == 0 || c >= 0x80) return text;
    text += static_cast<char>(c);
  }
  return text;
}

// XML's form of an encoding name: a letter, then letters, digits, ".", "_"
// and "-". Nothing else reaches iconv (no "//" options, no blanks).
bool isEncodingName(const std::string& name) {
  if (name.empty() || name.size() > MaxNameLength) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-') return false;
  return true;
}

// A name as an error text shows it: printable ASCII without quotes or
// backslashes, cut to a sensible length.
std::string shownName(const std::string& name) {
  std::string shown;
  for (char c : name.substr(0, MaxNameLength))
    if (c >= ' ' && c <= '~' && c != '"' && c != '\\') shown += c;
  return shown;
}

bool isUtf8Name(const std::string& name) {
  const std::string lower = asciiLower(name);
  return lower == "utf-8" || lower == "utf8";
}

DocumentEncoding named(const std::string& name, const std::string& decoder, std::size_t skip) {
  DocumentEncoding encoding;
  encoding.name = name;
  encoding.decoder = decoder;
  encoding.skip = skip;
  encoding.utf8 = isUtf8Name(decoder);
  return encoding;
}

bool readAll(int fd, std::string& text, std::size_t most, off_t from) {
  text.resize(most);
  std::size_t got = 0;
  while (got < most) {
    ssize_t n = ::pread(fd, text.data() + got, most - got, from + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return true;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

enum class Outcome { Done, InvalidBytes, Failed };

// Runs `fd`'s bytes from `from` on through `decoder`, handing the output to
// `sink` block by block (false from the sink ends the run as failed).
Outcome convert(iconv_t decoder, int fd, off_t from, const std::function<bool(std::string&)>& sink) {
  std::vector<char> in(BlockBytes), out(4 * BlockBytes);
  std::size_t carried = 0;  // an incomplete sequence at the end of a block
  off_t at = from;
  for (;;) {
    ssize_t n = ::pread(fd, in.data() + carried, in.size() - carried, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Outcome::Failed;
    if (n == 0) break;
    at += n;
    char* input = in.data();
    std::size_t left = carried + static_cast<std::size_t>(n);
    carried = 0;
    while (left > 0) {
      char* output = out.data();
      std::size_t room = out.size();
      const std::size_t done = ::iconv(decoder, &input, &left, &output, &room);
      std::string block(out.data(), static_cast<std::size_t>(output - out.data()));
      if (!block.empty() && !sink(block)) return Outcome::Failed;
      if (done != static_cast<std::size_t>(-1)) break;
      if (errno == EILSEQ) return Outcome::InvalidBytes;
      if (errno == EINVAL) {
        std::copy(input, input + left, in.data());
        carried = left;
        break;
      }
      if (errno != E2BIG) return Outcome::Failed;
    }
  }
  if (carried > 0) return Outcome::InvalidBytes;
  char* output = out.data();
  std::size_t room = out.size();
  if (::iconv(decoder, nullptr, nullptr, &output, &room) == static_cast<std::size_t>(-1)) return Outcome::InvalidBytes;
  std::string block(out.data(), static_cast<std::size_t>(output - out.data()));
  return block.empty() || sink(block) ? Outcome::Done : Outcome::Failed;
}

}  // namespace

std::string charsetOfContentType(const std::string& contentType) {
  const std::string lower = asciiLower(contentType);
  for (std::size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at + 1)) {
    if (at > 0 && !isBlank(lower[at - 1]) && lower[at - 1] != ';') continue;
    std::size_t i = at + 7;
    while (i < lower.size() && isBlank(lower[i])) ++i;
    if (i >= lower.size() || lower[i] != '=') continue;
    ++i;
    while (i < lower.size() && isBlank(lower[i])) ++i;
    std::string value;
    if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) {
      const std::size_t close = contentType.find(contentType[i], i + 1);
      value = contentType.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    } else {
      std::size_t end = i;
      while (end < lower.size() && lower[end] != ';' && !isBlank(lower[end]) && lower[end] != '"') ++end;
      value = contentType.substr(i, end - i);
    }
    return value;
  }
  return "";
}

DocumentEncoding namedEncoding(const std::string& head, const std::string& charset) {
  // Byte order marks, the four-byte ones before the two-byte one they begin with.
  if (startsWith(head, "\x00\x00\xFE\xFF", 4)) return named("UTF-32", "UTF-32BE", 4);
  if (startsWith(head, "\xFF\xFE\x00\x00", 4)) return named("UTF-32", "UTF-32LE", 4);
  if (startsWith(head, "\xEF\xBB\xBF", 3)) return named("UTF-8", "UTF-8", 3);
  if (startsWith(head, "\xFE\xFF", 2)) return named("UTF-16", "UTF-16BE", 2);
  if (startsWith(head, "\xFF\xFE", 2)) return named("UTF-16", "UTF-16LE", 2);
  // An unmarked declaration in units of two or four bytes says their order.
  struct Unmarked {
    const char* bytes;
    const char* name;
    const char* decoder;
    std::size_t width, offset;
  };
  static const Unmarked unmarked[] = {
      {"\x00\x00\x00\x3C", "UTF-32", "UTF-32BE", 4, 3},
      {"\x3C\x00\x00\x00", "UTF-32", "UTF-32LE", 4, 0},
      {"\x00\x3C\x00\x3F", "UTF-16", "UTF-16BE", 2, 1},
      {"\x3C\x00\x3F\x00", "UTF-16", "UTF-16LE", 2, 0},
  };
  std::string text;
  for (const Unmarked& form : unmarked)
    if (startsWith(head, form.bytes, 4)) {
      text = asciiOfUnits(head, form.width, form.offset);
      const auto value = encodingValue(text);
      return named(value ? text.substr(value->first, value->second) : form.name, form.decoder, 0);
    }
  if (!charset.empty()) return named(charset, charset, 0);
  text = asciiOfUnits(head, 1, 0);
  if (const auto value = encodingValue(text)) {
    const std::string name = text.substr(value->first, value->second);
    return named(name, name, 0);
  }
  return DocumentEncoding{};
}

std::string declaredAsUtf8(const std::string& text) {
  const auto value = encodingValue(text);
  if (!value) return text;
  std::string changed = text;
  changed.replace(value->first, value->second, "UTF-8");
  return changed;
}

std::string decodeDocument(int& fd, const std::string& file, const std::string& charset) {
  std::string head;
  if (!readAll(fd, head, HeadBytes, 0)) return "\"internal error while accessing\"";
  DocumentEncoding encoding = namedEncoding(head, charset);
  if (encoding.name.empty()) return "";
  const std::string unknown = "\"unknown encoding " + shownName(encoding.name) + "\"";
  const std::string invalid = "\"invalid bytes in " + shownName(encoding.name) + " document\"";
  if (!isEncodingName(encoding.decoder)) return unknown;
  iconv_t decoder = ::iconv_open("UTF-8", encoding.decoder.c_str());
  if (decoder == reinterpret_cast<iconv_t>(-1)) return unknown;

  if (encoding.utf8) {
    // Only checked: the parser reads UTF-8 (and its byte order mark) itself.
    const Outcome outcome = convert(decoder, fd, 0, [](std::string&) { return true; });
    ::iconv_close(decoder);
    if (outcome == Outcome::InvalidBytes) return invalid;
    return outcome == Outcome::Done ? "" : "\"internal error while accessing\"";
  }

  // The decoded text goes to a file of its own, which then takes the
  // document's name; the declaration at its start names UTF-8 from then on.
  const std::string scratch = file + ".utf8";
  int out = openTemporaryFile(scratch);
  if (out < 0) {
    ::iconv_close(decoder);
    return "\"internal error while accessing\"";
  }
  std::string start;
  bool startWritten = false;
  auto sink = [&](std::string& block) {
    if (startWritten) return writeAll(out, block.data(), block.size());
    start += block;
    if (start.size() < HeadBytes) return true;
    startWritten = true;
    start = declaredAsUtf8(start);
    return writeAll(out, start.data(), start.size());
  };
  Outcome outcome = convert(decoder, fd, static_cast<off_t>(encoding.skip), sink);
  ::iconv_close(decoder);
  if (outcome == Outcome::Done && !startWritten) {
    start = declaredAsUtf8(start);
    if (!writeAll(out, start.data(), start.size())) outcome = Outcome::Failed;
  }
  if (outcome != Outcome::Done || ::rename(scratch.c_str(), file.c_str()) != 0) {
    ::close(out);
    ::unlink(scratch.c_str());
    return outcome == Outcome::InvalidBytes ? invalid : "\"internal error while accessing\"";
  }
  ::close(fd);
  fd = out;
  return "";
}

}  // namespace tarno
