// The POSIX pattern wrapper. Searches go through REG_STARTEND with the text
// pointer at the search start: the library then never measures the rest of
// the text, so a scan of many matches stays linear, and "^" matches where
// each search starts.
#include "access/builtins/MyRegex.h"

#include <cstring>

namespace tarno {

MyRegex::MyRegex(const char* pattern) : valid(false) {
  int code = regcomp(&compiled, pattern, REG_EXTENDED);
  if (code == 0) {
    valid = true;
  } else {
    char text[256];
    regerror(code, &compiled, text, sizeof text);
    errorText = text;
  }
  for (regmatch_t& slot : matches) slot.rm_so = slot.rm_eo = -1;
}

MyRegex::~MyRegex() {
  if (valid) regfree(&compiled);
}

int MyRegex::search(const char* text, int length, int& matchLength) {
  if (length < 0) length = 0;
  const void* zero = std::memchr(text, 0, static_cast<std::size_t>(length));
  if (zero) length = static_cast<int>(static_cast<const char*>(zero) - text);
  return searchWithin(text, length, matchLength);
}

int MyRegex::searchWithin(const char* text, int length, int& matchLength) {
  if (!valid) return -1;
  matches[0].rm_so = 0;
  matches[0].rm_eo = length < 0 ? 0 : length;
  if (regexec(&compiled, text, Slots, matches, REG_STARTEND) != 0) {
    for (regmatch_t& slot : matches) slot.rm_so = slot.rm_eo = -1;
    return -1;
  }
  matchLength = static_cast<int>(matches[0].rm_eo - matches[0].rm_so);
  return static_cast<int>(matches[0].rm_so);
}

int MyRegex::getStartOffset(int i) const {
  if (i < 0 || i >= Slots) return -1;
  return static_cast<int>(matches[i].rm_so);
}

int MyRegex::getEndOffset(int i) const {
  if (i < 0 || i >= Slots) return -1;
  return static_cast<int>(matches[i].rm_so < 0 ? -1 : matches[i].rm_eo);
}

}  // namespace tarno
