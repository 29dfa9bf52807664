// "pmatch": a Perl regular expression applied to a string or to the bytes of
// a document, once or (with g) along the whole text, each match turned into
// result strings by the formats. The pattern is compiled once per text by the
// glue package from the pattern as a value; it never runs as Perl code. A die
// while matching counts as no match, and nothing is reported.
#include <string>
#include <string_view>

#include "access/OMAccess.h"
#include "access/builtins/BuiltinTexts.h"
#include "access/builtins/RegexCall.h"
#include "access/perl/wPerl.h"
#include "access/perl/wPerlArray.h"
#include "access/perl/wPerlPattern.h"
#include "access/perl/wPerlScalar.h"

namespace tarno {

namespace {

bool isGroupDigit(char c) { return c >= '1' && c <= '9'; }

// Appends group number (1-based) of the last match, nothing when the match
// has no such group.
void appendGroup(const wPerlArray& groups, int number, std::string& out) {
  if (number < 1 || number > groups.length()) return;
  unsigned n = 0;
  const char* bytes = groups.get(number - 1).as_bytes(&n);
  if (bytes) out.append(bytes, n);
}

// Appends what a format makes of the last match: "$N" or "\N" (a run of the
// digits 1 to 9) is group N, every other byte itself; an empty format is
// every counted group in turn.
void appendFormatted(std::string_view format, const wPerlArray& groups, int groupCount, std::string& out) {
  if (format.empty()) {
    for (int i = 1; i <= groupCount; ++i) appendGroup(groups, i, out);
    return;
  }
  for (std::size_t i = 0; i < format.size();) {
    char c = format[i++];
    if (c != '$' && c != '\\') {
      out += c;
      continue;
    }
    std::size_t end = i;
    while (end < format.size() && isGroupDigit(format[end])) ++end;
    if (end == i) {
      out += c;
      continue;
    }
    // A run too long for any group names none.
    int number = end - i > 9 ? 0 : std::stoi(std::string(format.substr(i, end - i)));
    appendGroup(groups, number, out);
    i = end;
  }
}

}  // namespace

void OMAccess::pmatchregexp(InternalName& args, int n) {
  RegexCall& call = *regexCall;
  if (!wPerl::run()) return;
  std::string text;
  if (!subjectText(*this, args, text)) return;
  const std::string& written = call.regexArgTexts[1];
  wPerlPattern& pattern = perlPatternCache.get(std::string(stringContent(written)));
  if (!pattern.defined()) return;
  int groupCount = 0;
  for (char c : written) groupCount += c == '(';

  wPerlScalar subject(text.data(), static_cast<unsigned>(text.size()));
  wPerlArray groups;
  // A pattern without g leaves no search position, so a second application
  // could not move on: the loop ends after its first match, as it does after
  // a global match that left the position where it was. (Whether that
  // application would match does not matter, so it is not made.)
  for (int previous = -1, current = 0; current > previous;) {
    if (!subject.apply_pattern(pattern, &groups)) break;
    previous = current;
    current = subject.found_at();
    bool accepted = true;
    for (int f = 2; f <= n + 1 && accepted; ++f) {
      std::string out = "\"";
      appendFormatted(stringContent(call.regexArgTexts[static_cast<std::size_t>(f)]), groups, groupCount, out);
      out += '"';
      accepted = call.acceptResult(*this, f, out);
    }
    if (accepted) call.addRow();
  }
}

}  // namespace tarno
