// How the built-in predicates see strings: a stored string text is its
// content between double quotes. Also the text rules of the string built-ins:
// the object-name form of "string2object", case-blind search, and the result
// strings "match" builds from its formats.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarno {

class MyRegex;

// The longest content a built-in makes: a stored text of at most 32768
// characters, its two quotes included.
constexpr std::size_t MaxStringContent = 32766;

// The content of a stored string text (without its first and last character).
std::string_view stringContent(std::string_view stored);
// The stored text of a string with this content.
std::string quotedText(std::string_view content);

// Upper-case letters become lower case, lower-case letters and digits stay,
// every other byte becomes "_": "Hello World!" gives "hello_world_".
std::string make_lowercase(const std::string& text);

// Whether needle occurs in text when ASCII letters are compared without case;
// every other byte must be equal. An empty needle occurs everywhere.
bool containsIgnoringCase(std::string_view text, std::string_view needle);

// Appends the pattern text in to out with the escapes \n, \b and \t turned
// into line feed, backspace and tab; every other byte, a backslash before
// anything else included, is copied for the pattern compiler to read.
void refreshPattern(const std::string& in, std::string& out);

// Appends to out (which holds the opening quote and nothing else of this
// result) what a format of "match" makes of one match: an empty format is
// the whole match, "\1" to "\9" the groups (an unset group adds nothing),
// every other byte itself. format is the format's content. False when a
// piece of matched text would make out longer than 32767 characters.
bool appendFormatted(std::string_view format, const MyRegex& regex, const char* text, int start, int length,
                     std::string& out);

// Runs regex along text from left to right: every search starts where the
// previous match ended (so "^" matches at each start), empty matches move on
// by one byte and call nothing, a zero byte ends the text. onMatch(p, s, m)
// gets the text of the search, the start of the match within it and its
// length; the regex holds the groups of that match meanwhile.
template <class OnMatch>
void scanMatches(MyRegex& regex, const char* text, std::size_t length, OnMatch&& onMatch);

}  // namespace tarno

#include "access/builtins/MyRegex.h"

#include <cstring>

namespace tarno {

template <class OnMatch>
void scanMatches(MyRegex& regex, const char* text, std::size_t length, OnMatch&& onMatch) {
  if (const void* zero = std::memchr(text, 0, length)) length = static_cast<const char*>(zero) - text;
  const char* p = text;
  std::size_t left = length;
  while (left > 0) {
    int searched = left > 2147483647u ? 2147483647 : static_cast<int>(left);
    int matchLength = 0;
    int start = regex.searchWithin(p, searched, matchLength);
    if (start < 0) return;
    if (matchLength > 0) {
      onMatch(p, start, matchLength);
      std::size_t advance = static_cast<std::size_t>(start) + static_cast<std::size_t>(matchLength);
      p += advance;
      left -= advance;
    } else {
      p += 1;
      left -= 1;
    }
  }
}

}  // namespace tarno
