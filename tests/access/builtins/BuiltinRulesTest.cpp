// The rules under the built-in predicates, without an object base: the POSIX
// pattern wrapper and its cache, the number rule, the decimal syntax of the
// conversions, the arithmetic table and the text rules of "match".
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "access/builtins/BuiltinNumbers.h"
#include "access/builtins/BuiltinTexts.h"
#include "access/builtins/MyRegex.h"
#include "access/builtins/RegexCache.h"

namespace tarno {
namespace {

// These tests call the helper functions directly and compare plain values, with no access layer or
// error handler between. A regex search leaves its offsets in the MyRegex object, and the scan and
// format helpers build result texts from them. Numbers are computed as double and then named as
// integer or float identifiers, so the expected values are built with the two small functions
// here. Both make the kind explicit, because a whole value can be expected as either.
InternalName integer(int value) { return InternalName(value, InternalName::IntegerValue, 0); }
// The key holds the bits of the float, not a converted number, so a whole value such as 2147483648
// still gets the float kind.
InternalName floating(float value) {
  return InternalName(std::bit_cast<std::int32_t>(value), InternalName::FloatValue, 0);
}

// A search returns the start offset and stores the length; slot 0 is the whole match with an
// exclusive end. For "b+" in "abbbc" that is start 1, length 3, end 4. Slot numbers out of range
// answer -1.
TEST(MyRegexTest, SlotsOfTheLastSearch) {
  MyRegex plus("b+");
  ASSERT_TRUE(plus.isValid());
  int length = -1;
  EXPECT_EQ(plus.search("abbbc", 5, length), 1);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(plus.getStartOffset(0), 1);
  EXPECT_EQ(plus.getEndOffset(0), 4);
  EXPECT_EQ(plus.getStartOffset(10), -1);
  EXPECT_EQ(plus.getStartOffset(-1), -1);
  EXPECT_EQ(plus.getEndOffset(10), -1);

  // The optional second group took no part in the match, so its offsets are -1, which differs from
  // a group that matched empty text.
  MyRegex groups("(a)(x)?");
  EXPECT_EQ(groups.search("a", 1, length), 0);
  EXPECT_EQ(groups.getStartOffset(1), 0);
  EXPECT_EQ(groups.getEndOffset(1), 1);
  EXPECT_EQ(groups.getStartOffset(2), -1);
  EXPECT_EQ(groups.getEndOffset(2), -1);

  // An empty match is a success at offset 0 with length 0; failure is -1.
  MyRegex star("x*");
  EXPECT_EQ(star.search("abc", 3, length), 0);
  EXPECT_EQ(length, 0);
}

// The length hides the "c" of "abc" when 2 is given, and a zero byte ends the text even inside the
// given length.
TEST(MyRegexTest, SearchesExactlyTheGivenLengthUpToAZeroByte) {
  MyRegex c("c");
  int length = 0;
  EXPECT_EQ(c.search("abc", 2, length), -1);
  EXPECT_EQ(c.search("ab\0c", 4, length), -1);
  EXPECT_EQ(c.search("abcd", 4, length), 2);
  // Extended syntax, case-sensitive, "." and "$" know no lines.
  MyRegex dot("a.b$");
  EXPECT_EQ(dot.search("a\nb", 3, length), 0);
  // The "$" matches at the end of the text and not before a newline, so the trailing "x" makes
  // this fail.
  EXPECT_EQ(dot.search("a\nb\nx", 5, length), -1);
  MyRegex upper("A");
  EXPECT_EQ(upper.search("a", 1, length), -1);
}

// Construction succeeds with a broken pattern; the error text is kept, and searches and slots
// answer -1 as for no match.
TEST(MyRegexTest, APatternThatDoesNotCompileIsKeptAsFailed) {
  MyRegex bad("a(b");
  EXPECT_FALSE(bad.isValid());
  EXPECT_FALSE(bad.giveErrorText().empty());
  int length = 0;
  EXPECT_EQ(bad.search("ab", 2, length), -1);
  EXPECT_EQ(bad.getStartOffset(0), -1);
}

// With room for two patterns, the least recently used one is dropped. Comparing addresses shows
// that an entry stays in place while others go, so a reference is good as long as its pattern is
// kept.
TEST(RegexCacheTest, KeepsPatternsByTextWithinItsBound) {
  RegexCache cache(2);
  MyRegex* a = &cache.get("a");
  EXPECT_EQ(&cache.get("a"), a);
  cache.get("b");
  EXPECT_EQ(&cache.get("a"), a);  // a used last: b goes first
  cache.get("c");
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(&cache.get("a"), a);
  EXPECT_FALSE(cache.get("(").isValid());
  EXPECT_EQ(cache.size(), 2u);
}

// The bound is symmetric: -2147483648 becomes a float although 32 bits could hold it. Other values
// are rounded to float, so 0.1 + 0.2 gives the same identifier as 0.3.
TEST(NumberRuleTest, WholeValuesBelowTwoToThe31AreIntegers) {
  struct Case {
    double value;
    InternalName expected;
  };
  const Case cases[] = {
      {3.0, integer(3)},
      {-3.0, integer(-3)},
      {16777217.0, integer(16777217)},
      {2147483647.0, integer(2147483647)},
      {-2147483647.0, integer(-2147483647)},
      {2147483648.0, floating(2147483648.0f)},
      {-2147483648.0, floating(-2147483648.0f)},
      {2.5, floating(2.5f)},
      {0.1 + 0.2, floating(0.3f)},
  };
  for (const Case& c : cases) {
    InternalName out;
    ASSERT_TRUE(numberName(c.value, out)) << c.value;
    EXPECT_EQ(out, c.expected) << c.value;
  }
  InternalName out;
  // No finite float can represent these three values, so no identifier is made.
  EXPECT_FALSE(numberName(1e39, out));
  EXPECT_FALSE(numberName(0.0 / 0.0, out));
  EXPECT_FALSE(numberName(1.0 / 0.0, out));
  // 16777217 is 2 to the 24th plus 1, which float cannot hold; reading it back exactly needs
  // double.
  EXPECT_EQ(numberValue(integer(16777217)), 16777217.0);
  EXPECT_EQ(numberValue(floating(2.5f)), 2.5);
}

// Leading blanks, a "#" and a sign are accepted, and reading stops at the first character that
// does not fit: "1,5" gives 1. An exponent without digits is left out, so "1e" is 1. Hexadecimal
// text is refused outright, not read as its leading 0.
TEST(DecimalSyntaxTest, TheLongestDecimalPrefixIsTheNumber) {
  struct Case {
    const char* text;
    bool isNumber;
    double value;
  };
  const Case cases[] = {
      {"42", true, 42},           {"2.5", true, 2.5},        {"#7", true, 7},
      {"  -5", true, -5},         {"+3", true, 3},           {"12abc", true, 12},
      {".5", true, 0.5},          {"5.", true, 5},           {"1e3", true, 1000},
      {"1e", true, 1},            {"2E-1x", true, 0.2},      {"16777217", true, 16777217},
      {"0x1A", false, 0},       {"-0X1", false, 0},        {"0", true, 0},          {"abc", false, 0},         {"", false, 0},
      {"inf", false, 0},          {"nan", false, 0},         {"information", false, 0},
      {"-", false, 0},            {".", false, 0},           {"#", false, 0},
      {"1,5", true, 1},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(readLeadingNumber(c.text, value), c.isNumber) << c.text;
    if (c.isNumber) EXPECT_EQ(value, c.value) << c.text;
  }
  double value = 0;
  // The result counts the characters used: "-1.5e+2" has seven and is worth -150. The number must
  // begin at the given position, so "x1" uses none.
  EXPECT_EQ(decimalPrefix("-1.5e+2x", 0, value), 7u);
  EXPECT_EQ(value, -150.0);
  EXPECT_EQ(decimalPrefix("x1", 0, value), 0u);
}

// The case reads a op b = c. freePosition is 0, 1 or 2 for the unknown and -1 when all are given;
// the number written at a free position is no operand.
struct ArithmeticCase {
  MethodType op;
  double a, b, c;
  int freePosition;
  ArithmeticOutcome outcome;
  InternalName bound;
};

// A zero divisor is DivisionByZero when given, but a free divisor is solved for, so 7 / X = 0
// merely fails. In tests, 0.1f + 0.2f matches 0.3f only after rounding to float, yet 16777216 + 1
// must not match 16777216. 3e38 * 10 exceeds float and fails.
TEST(ArithmeticTableTest, EveryOperatorAndFreePosition) {
  const auto holds = ArithmeticOutcome::Holds;
  const auto fails = ArithmeticOutcome::Fails;
  const auto byZero = ArithmeticOutcome::DivisionByZero;
  const InternalName none;
  const ArithmeticCase cases[] = {
      {MtMinus, 5, 3, 0, 2, holds, integer(2)},    // 5 - 3 = X
      {MtMinus, 5, 0, 3, 1, holds, integer(2)},    // 5 - X = 3
      {MtMinus, 0, 3, 2, 0, holds, integer(5)},    // X - 3 = 2
      {MtPlus, 0, 2, 5, 0, holds, integer(3)},     // X + 2 = 5
      {MtPlus, 2, 0, 5, 1, holds, integer(3)},     // 2 + X = 5
      {MtPlus, 1.5, 1.5, 0, 2, holds, integer(3)},
      {MtTimes, 0, 4, 10, 0, holds, floating(2.5f)},
      {MtTimes, 4, 0, 10, 1, holds, floating(2.5f)},
      {MtTimes, 3, 4, 0, 2, holds, integer(12)},
      {MtDivide, 7, 0, 2, 1, holds, floating(3.5f)},  // 7 / X = 2
      {MtDivide, 0, 2, 3, 0, holds, integer(6)},      // X / 2 = 3
      {MtDivide, 7, 2, 0, 2, holds, floating(3.5f)},
      {MtIntDiv, 7, 2, 0, 2, holds, integer(3)},
      {MtIntDiv, -7, 2, 0, 2, holds, integer(-3)},
      {MtIntDiv, 0, 2, 3, 0, holds, integer(6)},
      {MtIntDiv, -2147483648.0, -1, 0, 2, holds, floating(2147483648.0f)},
      {MtPlus, 16777216, 1, 0, 2, holds, integer(16777217)},
      // Tests with every position bound.
      {MtPlus, 1, 2, 3, -1, holds, none},
      {MtPlus, 1, 2, 4, -1, fails, none},
      {MtPlus, 16777216, 1, 16777216, -1, fails, none},
      {MtPlus, 0.1f, 0.2f, 0.3f, -1, holds, none},
      {MtIntDiv, 7, 2, 3, -1, holds, none},
      {MtIntDiv, 7, 2, 3.5, -1, fails, none},
      {MtDivide, 7, 2, 3.5, -1, holds, none},
      // A divisor written as 0, wherever the free position is.
      {MtDivide, 4, 0, 0, 2, byZero, none},
      {MtDivide, 0, 0, 3, 0, byZero, none},
      {MtDivide, 4, 0, 1, -1, byZero, none},
      {MtIntDiv, 4, 0, 0, 2, byZero, none},
      {MtIntDiv, 0, 0, 3, 0, byZero, none},
      // A free position without one finite value.
      {MtDivide, 7, 0, 0, 1, fails, none},  // 7 / X = 0
      {MtTimes, 0, 0, 5, 0, fails, none},   // X * 0 = 5
      {MtTimes, 0, 0, 0, 1, fails, none},   // 0 * X = 0
      {MtTimes, 3e38, 10, 0, 2, fails, none},
      {MtFunc, 1, 2, 3, -1, fails, none},
  };
  for (const ArithmeticCase& c : cases) {
    const double values[3] = {c.a, c.b, c.c};
    // No case expects -99, so a solution that was not stored would show.
    InternalName result = integer(-99);
    ArithmeticOutcome outcome = solveArithmetic(c.op, values, c.freePosition, result);
    EXPECT_EQ(outcome, c.outcome) << c.op << " " << c.a << " " << c.b << " " << c.c << " free " << c.freePosition;
    if (outcome == holds && c.freePosition >= 0) EXPECT_EQ(result, c.bound) << c.op << " " << c.a << " " << c.b;
  }
}

// Text without quotes has empty content. Object names keep ASCII letters and digits, and any other
// byte here becomes "_", including the Latin-1 one.
TEST(TextRulesTest, ContentsAndObjectNames) {
  EXPECT_EQ(stringContent("\"abc\""), "abc");
  EXPECT_EQ(stringContent("\"\""), "");
  EXPECT_EQ(stringContent("x"), "");
  EXPECT_EQ(quotedText("a b"), "\"a b\"");
  EXPECT_EQ(make_lowercase("Hello World!"), "hello_world_");
  EXPECT_EQ(make_lowercase("ABC9z"), "abc9z");
  // The literal is split because "b" and "e" are hex digits and would be read as part of the
  // escape.
  EXPECT_EQ(make_lowercase("\xdc" "ber"), "_ber");
}

TEST(TextRulesTest, CaseBlindSearchFoldsAsciiLettersOnly) {
  EXPECT_TRUE(containsIgnoringCase("abc", "B"));
  EXPECT_TRUE(containsIgnoringCase("abc", ""));
  // The first attempt at "AAA" breaks at the third letter, so the search must start again one
  // character later.
  EXPECT_TRUE(containsIgnoringCase("xAAAB", "aab"));
  EXPECT_FALSE(containsIgnoringCase("abc", "abcd"));
  EXPECT_FALSE(containsIgnoringCase("\xfc", "\xdc"));  // Latin-1 ü and Ü stay apart
  // These characters differ by the same bit as upper and lower case letters, so folding must check
  // for letters first.
  EXPECT_FALSE(containsIgnoringCase("a[", "A{"));
  EXPECT_TRUE(containsIgnoringCase(std::string_view("a\0b", 3), "A\0B"));
}

// The escapes for tab, newline and backspace become the characters themselves; others such as "\."
// stay for the regex compiler. Two backslashes are not read as a pair: the second still joins a
// following "n". A backslash at the end is kept.
TEST(TextRulesTest, PatternEscapes) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\\tb", "a\tb"},       {"a\\nb", "a\nb"},        {"a\\bb", "a\bb"},
      {"a\\.b", "a\\.b"},     {"a\\\\nb", "a\\\nb"},    {"end\\", "end\\"},
      {"\xdctb", "\xdctb"},
  };
  for (const Case& c : cases) {
    // The starting "x" shows that the result is appended, not assigned.
    std::string out = "x";
    refreshPattern(c.in, out);
    EXPECT_EQ(out, "x" + c.out) << c.in;
  }
}

// The results the formats make of every match of pattern in text.
std::vector<std::string> formatted(const char* pattern, std::string_view text, std::string_view format) {
  MyRegex regex(pattern);
  std::vector<std::string> results;
  // The callback formats at once, while the regex still holds the offsets of the current match.
  scanMatches(regex, text.data(), text.size(), [&](const char* p, int start, int length) {
    // The text starts with an opening quote, which is cut off again before comparing.
    std::string out = "\"";
    if (appendFormatted(format, regex, p, start, length, out))
      results.push_back(out.substr(1));
    else
      results.push_back("<too long>");
  });
  return results;
}

// An empty format returns the whole match, and empty matches give no result. Each search starts
// afresh behind the previous match, so "^a." finds "ab", "ac" and "ad" in "abacad". "\0" is no
// group reference and is copied, while a group that did not match adds nothing.
TEST(TextRulesTest, FormatsOverANonOverlappingScan) {
  using Results = std::vector<std::string>;
  EXPECT_EQ(formatted("[0-9]+", "a1b22", ""), (Results{"1", "22"}));
  EXPECT_EQ(formatted("b", "abcb", ""), (Results{"b", "b"}));
  EXPECT_EQ(formatted("^a.", "abacad", ""), (Results{"ab", "ac", "ad"}));
  EXPECT_EQ(formatted("x*", "abc", ""), Results{});
  EXPECT_EQ(formatted("([a-z]+)=([0-9]+)", "a=1 b=2", "\\2:\\1"), (Results{"1:a", "2:b"}));
  EXPECT_EQ(formatted("[a-z]", "ab", "\\0x"), (Results{"\\0x", "\\0x"}));
  EXPECT_EQ(formatted("(a)|(b)", "ab", "\\1"), (Results{"a", ""}));
  EXPECT_EQ(formatted("[a-z]", "ab", "\xdc" "1"), (Results{"\xdc" "1", "\xdc" "1"}));
  EXPECT_EQ(formatted("a\tb", "a\tb", ""), (Results{"a\tb"}));
  EXPECT_EQ(formatted("a\\.b", "axb a.b", ""), (Results{"a.b"}));
  EXPECT_EQ(formatted(".+", std::string_view("ab\0cd", 5), ""), (Results{"ab"}));
  EXPECT_EQ(formatted("b.c", "ab\ncd", ""), (Results{"b\nc"}));
}

// With its opening quote, 32766 letters make 32767 characters, which still fit; one letter more is
// refused.
TEST(TextRulesTest, ResultsStopAt32767Characters) {
  std::string fits(32766, 'a');
  std::string over(32767, 'a');
  EXPECT_EQ(formatted("a+", fits, ""), std::vector<std::string>{fits});
  EXPECT_EQ(formatted("a+", over, ""), std::vector<std::string>{"<too long>"});
  // Literal characters of a format do not count against the pieces' limit.
  EXPECT_EQ(formatted("a+", fits, "\\1"), std::vector<std::string>{""});
  // A result that is too long does not end the scan: the shorter match behind the "b" is still
  // delivered.
  EXPECT_EQ(formatted("(a+)", over + "b" + "aa", "\\1"), (std::vector<std::string>{"<too long>", "aa"}));
}

}  // namespace
}  // namespace tarno
