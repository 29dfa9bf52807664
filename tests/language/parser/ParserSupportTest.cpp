// The helpers both grammars share: message prefixes, string constant names,
// the constants of integer literals and the built-in predicate table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/parser/ParserSupport.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/MemoryManager.h"

namespace tarno {
namespace {

TEST(ParserSupport, MessagePrefixes) {
  EXPECT_EQ(composeParsePrefix("", 3, "q"), "line 3 parse error near 'q' : ");
  EXPECT_EQ(composeParsePrefix("a.flp", 12, ". "), "a.flp, line 12 parse error near '. ' : ");
  EXPECT_EQ(composeParsePrefix("a.flp", 1, ""), "a.flp, line 1");
  EXPECT_EQ(composeParsePrefix("", 1, nullptr), "line 1");
}

// The token comes with its surrounding quotes, and they stay part of the name. Known escapes are
// replaced by their character; an unknown one such as \q keeps its backslash.
TEST(ParserSupport, StringConstantNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\"plain\"", "\"plain\""},
      {"\"a\\\"b\"", "\"a\"b\""},
      {"\"tab\\there\\nnext\"", "\"tab\there\nnext\""},
      {"\"back\\\\slash\"", "\"back\\slash\""},
      {"\"kept\\q\"", "\"kept\\q\""},
  };
  for (const auto& [token, name] : cases) EXPECT_EQ(stringConstantName(token.c_str()), name) << token;
}

TEST(ParserSupport, IntegerLiteralsBeyond32BitsAreFloats) {
  // The literal and the constant it denotes, written as an integer or as a
  // float ("#...") literal.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"42", "42"},
      {"-7", "-7"},
      {"+3", "3"},
      {"2147483647", "2147483647"},
      {"-2147483648", "-2147483648"},
      {"000000000000000000012", "12"},
      {"2147483648", "#2147483648"},
      {"-2147483649", "#-2147483649"},
      {"10000000000", "#1e10"},
      {"+99999999999999999999999", "#1e23"},
  };
  SymTab* symbols = new SymTab();
  for (const auto& [literal, constant] : cases) {
    // Expected symbols come from the same table the helper uses, so equality also covers the kind:
    // 2147483647 must be the integer symbol, while 2147483648, one above the 32-bit range, must be
    // the float one.
    FSymbol expected = constant[0] == '#' ? symbols->getFSymbol(constant, InternalName::FloatValue, 0)
                                          : symbols->getFSymbol(constant, InternalName::IntegerValue, 0);
    EXPECT_EQ(integerLiteralSymbol(symbols, literal.c_str()), expected) << literal;
  }
  MemoryManager::release(symbols);
}

TEST(ParserSupport, BuiltInCounts) {
  struct Case {
    std::string name;
    int count;
    // -1 when the name is no built-in, 0 when the count fits, otherwise the count to ask for:
    // describe takes 4 or 5, and both 3 and 6 are answered with 4. Names are case-sensitive, so
    // "Integer" gives -1.
    int required;
  };
  const std::vector<Case> cases = {
      {"p", 2, -1},         {"integer", 1, 0},  {"integer", 2, 1},  {"strlen", 2, 0},   {"equiv", 3, 2},
      {"strcat", 3, 0},     {"describe", 4, 0}, {"describe", 5, 0}, {"describe", 3, 4}, {"describe", 6, 4},
      {"match", 4, 0},      {"pmatch", 2, 4},   {"perl", 3, 0},     {"perl", 1, 3},     {"Integer", 5, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(builtInRequiredCount(c.name, c.count), c.required) << c.name << c.count;
}

}  // namespace
}  // namespace tarno
