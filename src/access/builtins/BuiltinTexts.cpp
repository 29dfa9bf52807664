// Text rules of the string built-ins. Bytes are compared whole: only ASCII
// letters fold case, and a byte with the high bit set is never taken for a
// backslash or a digit.
#include "access/builtins/BuiltinTexts.h"

#include <algorithm>

#include "access/builtins/MyRegex.h"

namespace tarno {

namespace {

// Builds and tests the byte strings behind the string predicates. Stored texts are unwrapped with
// stringContent and wrapped again with quotedText, while appendFormatted joins literal format
// bytes with pieces that appendPiece cuts from the searched text. The limit of 32767 counts the
// opening quote already in out, so the closing quote brings a full text to 32768.
constexpr std::size_t MaxStoredText = 32767;

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An unset group has offset -1 and counts as success with nothing added; false is kept for a piece
// that would pass the limit.
bool appendPiece(const char* text, int from, int to, std::string& out) {
  if (from < 0 || to < from) return true;
  std::size_t length = static_cast<std::size_t>(to - from);
  if (out.size() + length > MaxStoredText) return false;
  out.append(text + from, length);
  return true;
}

}  // namespace

// The result is a view into stored, so it must not outlive that text.
std::string_view stringContent(std::string_view stored) {
  if (stored.size() < 2) return {};
  return stored.substr(1, stored.size() - 2);
}

std::string quotedText(std::string_view content) {
  std::string text;
  text.reserve(content.size() + 2);
  text += '"';
  text += content;
  text += '"';
  return text;
}

std::string make_lowercase(const std::string& text) {
  std::string lower(text);
  for (char& c : lower) {
    // Works byte by byte, so a letter of two UTF-8 bytes becomes two underscores.
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      c = '_';
  }
  return lower;
}

bool containsIgnoringCase(std::string_view text, std::string_view needle) {
  // Without this test an empty needle in an empty text would fail, since std::search then returns
  // the end.
  if (needle.empty()) return true;
  auto same = [](char a, char b) { return asciiUpper(a) == asciiUpper(b); };
  return std::search(text.begin(), text.end(), needle.begin(), needle.end(), same) != text.end();
}

void refreshPattern(const std::string& in, std::string& out) {
  out.reserve(out.size() + in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '\\' && i + 1 < in.size()) {
      char escaped = in[i + 1] == 'n' ? '\n' : in[i + 1] == 'b' ? '\b' : in[i + 1] == 't' ? '\t' : 0;
      if (escaped) {
        out += escaped;
        ++i;
        continue;
      }
    }
    out += c;
  }
}

bool appendFormatted(std::string_view format, const MyRegex& regex, const char* text, int start, int length,
                     std::string& out) {
  // The offsets count from text, so it must be the pointer the regex last searched. With groups
  // "ab" and "cd", the format \2-\1 gives cd-ab.
  if (format.empty()) return appendPiece(text, start, start + length, out);
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '\\' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
      int group = format[i + 1] - '0';
      if (!appendPiece(text, regex.getStartOffset(group), regex.getEndOffset(group), out)) return false;
      ++i;
    } else {
      out += c;
    }
  }
  return true;
}

}  // namespace tarno
