// One compiled POSIX extended regular expression with ten sub-match slots, as
// the pattern built-in "match" uses it: search a stretch of text, then read
// where the whole match and each parenthesised group lie. A pattern that does
// not compile is kept as a failed pattern with the library's explanation, so
// the caller can report it instead of ending the program.
#pragma once

#include <regex.h>

#include <string>

namespace tarno {

class MyRegex {
 public:
  static constexpr int Slots = 10;

  explicit MyRegex(const char* pattern);
  ~MyRegex();
  MyRegex(const MyRegex&) = delete;
  MyRegex& operator=(const MyRegex&) = delete;

  // True when the pattern compiled; otherwise giveErrorText explains why.
  bool isValid() const { return valid; }
  const std::string& giveErrorText() const { return errorText; }

  // Searches the first length bytes of text (up to a zero byte among them);
  // answers the start of the match and its length in matchLength, or -1.
  int search(const char* text, int length, int& matchLength);
  // The same for a stretch the caller knows to hold no zero byte: a scan
  // over a long text cuts it once instead of on every search.
  int searchWithin(const char* text, int length, int& matchLength);

  // Start and end of slot i (0 the whole match, 1 to 9 the groups) of the
  // last successful search; -1 for an unset slot or an i outside 0 to 9.
  int getStartOffset(int i) const;
  int getEndOffset(int i) const;

 private:
  regex_t compiled;
  regmatch_t matches[Slots];
  bool valid;
  std::string errorText;
};

}  // namespace tarno
