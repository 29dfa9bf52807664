// The F-Logic scanner: token streams with their texts, statement ends, the
// codes the driver attaches, line counting and the scanner's messages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FLogicTestSupport.h"
#include "language/parser/FLogicScanner.h"
#include "language/parser/InternalFLogicParser.h"

namespace tarno::flogictest {
namespace {

using T = InternalFLogicParser;

// One scanned token as the tests compare it: the code returned by yylex() and the text matched for
// it.
struct Token {
  int token;
  std::string text;
  // Lets EXPECT_EQ compare whole vectors of tokens, so a token with the right code but the wrong
  // text also fails.
  bool operator==(const Token&) const = default;
};

// Found by GoogleTest when a comparison fails, so that mismatched tokens print as code and quoted
// text instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Token& token) {
  return out << token.token << " '" << token.text << "'";
}

// Joins n copies of the text; zero or a negative n gives an empty string.
std::string repeated(int n, const std::string& text) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

// Every token up to the end of input (0), at most 40.
std::vector<Token> scan(const std::string& text) {
  std::istringstream in(text);
  FLogicScanner scanner(in);
  std::vector<Token> tokens;
  // The limit keeps a scanner that never returns 0 from hanging the test: the 40 tokens collected
  // then fail the comparison, as every expected list is shorter.
  for (int i = 0; i < 40; ++i) {
    int token = scanner.yylex();
    if (token == 0) break;
    // The text is copied at once because the next yylex() call may overwrite the scanner's buffer.
    // The copy stops at the first zero byte.
    tokens.push_back({token, scanner.YYText()});
  }
  return tokens;
}

TEST(FLogicScanner, TokenStreams) {
  // Captures the error channel while the cases with illegal characters run. The reports are not
  // checked here; LinesAndMessages does that.
  ReportLog log;
  struct Case {
    std::string input;
    std::vector<Token> tokens;
  };
  // The texts pin down how much each match takes. In "a.\nb" the statement end is only ".",
  // without the newline, while ". " keeps its blank. A sign directly before a digit joins the
  // number: "X+5" gives two tokens, "X + 5" three.
  const std::vector<Case> cases = {
      {"p(a).",
       {{T::IDENTIFIER, "p"}, {T::LEFT_PARENTHESIS, "("}, {T::IDENTIFIER, "a"}, {T::RIGHT_PARENTHESIS, ")"},
        {T::END_OF_RULE, ""}}},
      // A dot directly followed by another character is a path step.
      {"p(a).q(b). ",
       {{T::IDENTIFIER, "p"}, {T::LEFT_PARENTHESIS, "("}, {T::IDENTIFIER, "a"}, {T::RIGHT_PARENTHESIS, ")"},
        {T::DOT, "."}, {T::IDENTIFIER, "q"}, {T::LEFT_PARENTHESIS, "("}, {T::IDENTIFIER, "b"},
        {T::RIGHT_PARENTHESIS, ")"}, {T::END_OF_RULE, ". "}}},
      {"a.b..c!d!!e",
       {{T::IDENTIFIER, "a"}, {T::DOT, "."}, {T::IDENTIFIER, "b"}, {T::DOT, ".."}, {T::IDENTIFIER, "c"},
        {T::DOT, "!"}, {T::IDENTIFIER, "d"}, {T::DOT, "!!"}, {T::IDENTIFIER, "e"}}},
      {"a..", {{T::IDENTIFIER, "a"}, {T::DOT, "."}, {T::END_OF_RULE, ""}}},
      {"a.\nb", {{T::IDENTIFIER, "a"}, {T::END_OF_RULE, "."}, {T::IDENTIFIER, "b"}}},
      {"a!\n", {{T::IDENTIFIER, "a"}, {T::ILLEGAL_CHAR, "!"}}},
      {"#5. #.5 #-2 #1.5e3",
       {{T::FLOAT, "#5"}, {T::END_OF_RULE, ". "}, {T::FLOAT, "#.5"}, {T::FLOAT, "#-2"}, {T::FLOAT, "#1.5e3"}}},
      {"# 1.5", {{T::ILLEGAL_CHAR, "#"}, {T::INTEGER, "1"}, {T::DOT, "."}, {T::INTEGER, "5"}}},
      {"=< != <= >=",
       {{T::SPEC_PRED, "="}, {T::SPEC_PRED, "<"}, {T::DOT, "!"}, {T::SPEC_PRED, "="}, {T::SPEC_PRED, "<="},
        {T::SPEC_PRED, ">="}}},
      {"X+5 X + 5 X-Y",
       {{T::VARIABLE, "X"}, {T::INTEGER, "+5"}, {T::VARIABLE, "X"}, {T::ADDBINOP, "+"}, {T::INTEGER, "5"},
        {T::VARIABLE, "X"}, {T::ADDBINOP, "-"}, {T::VARIABLE, "Y"}}},
      {"not nota div divx * / _x Abc",
       {{T::NOT, "not"}, {T::IDENTIFIER, "nota"}, {T::MULTBINOP, "div"}, {T::IDENTIFIER, "divx"},
        {T::MULTBINOP, "*"}, {T::MULTBINOP, "/"}, {T::VARIABLE, "_x"}, {T::VARIABLE, "Abc"}}},
      {"-> *-> ->> *->> => =>> : :: :- ?- @ | { } [ ] ; ,",
       {{T::METH_ARROW_1, "->"}, {T::METH_ARROW_1, "*->"}, {T::METH_ARROW_2, "->>"}, {T::METH_ARROW_2, "*->>"},
        {T::METH_ARROW_3, "=>"}, {T::METH_ARROW_3, "=>>"}, {T::COLON, ":"}, {T::COLON, "::"}, {T::IMPL, ":-"},
        {T::QUERY, "?-"}, {T::AT, "@"}, {T::VBAR, "|"}, {T::LEFT_BRACE, "{"}, {T::RIGHT_BRACE, "}"},
        {T::LEFT_BRACKET, "["}, {T::RIGHT_BRACKET, "]"}, {T::SEMICOLON, ";"}, {T::COMMA, ","}}},
      {"\"a\\\"b\" \"c\"", {{T::CHAR_STRING, "\"a\\\"b\""}, {T::CHAR_STRING, "\"c\""}}},
      // Comments: block comments up to the first "*/", line comments need their newline.
      {"a /* x ** / y \n */ b % c\nd // e\nf %", {{T::IDENTIFIER, "a"}, {T::IDENTIFIER, "b"},
                                                  {T::IDENTIFIER, "d"}, {T::IDENTIFIER, "f"},
                                                  {T::ILLEGAL_CHAR, "%"}}},
      {"a. % c\nb.// c\nc./* c */d.\te", {{T::IDENTIFIER, "a"}, {T::END_OF_RULE, ". "}, {T::IDENTIFIER, "b"},
                                          {T::END_OF_RULE, ".// c"}, {T::IDENTIFIER, "c"},
                                          {T::END_OF_RULE, "./*"}, {T::IDENTIFIER, "d"},
                                          {T::END_OF_RULE, ".\t"}, {T::IDENTIFIER, "e"}}},
      // Everything from a backslash to the end of its line is skipped.
      {"a \\ skipped ( [\nb", {{T::IDENTIFIER, "a"}, {T::IDENTIFIER, "b"}}},
      // A carriage return before a newline belongs to the line end; elsewhere
      // it is an illegal character.
      {"a.\r\nb", {{T::IDENTIFIER, "a"}, {T::END_OF_RULE, "."}, {T::IDENTIFIER, "b"}}},
      {"a.% c\r\nb. % c\r\nc", {{T::IDENTIFIER, "a"}, {T::END_OF_RULE, ".% c"}, {T::IDENTIFIER, "b"},
                                 {T::END_OF_RULE, ". "}, {T::IDENTIFIER, "c"}}},
      {"a..\r\nb!\r\n", {{T::IDENTIFIER, "a"}, {T::DOT, "."}, {T::END_OF_RULE, "."}, {T::IDENTIFIER, "b"},
                         {T::ILLEGAL_CHAR, "!"}}},
      {"a.\rb\r", {{T::IDENTIFIER, "a"}, {T::DOT, "."}, {T::ILLEGAL_CHAR, "\r"}, {T::IDENTIFIER, "b"},
                   {T::ILLEGAL_CHAR, "\r"}}},
      // A run of control bytes or bytes above 127 is one illegal token (its
      // first 17 bytes: a longer run goes on without further tokens).
      {"jos\xc3\xa9 \x01\x02\x1b[", {{T::IDENTIFIER, "jos"}, {T::ILLEGAL_CHAR, "\xc3\xa9"},
                                   {T::ILLEGAL_CHAR, "\x01\x02\x1b"}, {T::LEFT_BRACKET, "["}}},
      {std::string(40, '\x7f') + "a", {{T::ILLEGAL_CHAR, std::string(17, '\x7f')}, {T::IDENTIFIER, "a"}}},
      {"a $&'^`~?\x80", {{T::IDENTIFIER, "a"}, {T::ILLEGAL_CHAR, "$"}, {T::ILLEGAL_CHAR, "&"},
                          {T::ILLEGAL_CHAR, "'"}, {T::ILLEGAL_CHAR, "^"}, {T::ILLEGAL_CHAR, "`"},
                          {T::ILLEGAL_CHAR, "~"}, {T::ILLEGAL_CHAR, "?"}, {T::ILLEGAL_CHAR, "\x80"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.input), c.tokens) << c.input;
}

// Calls the scanner once more after the first 0, which scan() cannot do because it stops there.
// The dot must not give a second END_OF_RULE, and the end of input must be repeatable.
TEST(FLogicScanner, DotAtEndOfInputEndsTheStatementOnce) {
  std::istringstream in("p.");
  FLogicScanner scanner(in);
  EXPECT_EQ(scanner.yylex(), T::IDENTIFIER);
  EXPECT_EQ(scanner.yylex(), T::END_OF_RULE);
  EXPECT_EQ(scanner.yylex(), 0);
  EXPECT_EQ(scanner.yylex(), 0);
}

// Several operators share one token, so the parser can tell them apart only by the code in yylval.
// "->" and "*->" are both METH_ARROW_1, with codes 0 and 3; "->>" and "*->>" are both
// METH_ARROW_2, with 1 and 4.
TEST(FLogicScanner, DriverCodes) {
  struct Case {
    std::string text;
    int token;
    long code;
  };
  const std::vector<Case> cases = {
      {":", T::COLON, 1},         {"::", T::COLON, 2},         {".", T::DOT, 0},
      {"..", T::DOT, 1},          {"!", T::DOT, 3},            {"!!", T::DOT, 4},
      {"->", T::METH_ARROW_1, 0}, {"*->", T::METH_ARROW_1, 3}, {"->>", T::METH_ARROW_2, 1},
      {"*->>", T::METH_ARROW_2, 4}, {"=>", T::METH_ARROW_3, 6}, {"=>>", T::METH_ARROW_3, 7},
  };
  for (const Case& c : cases) {
    // The step operators need a following character to be steps.
    std::istringstream in(c.text + "x");
    // A new driver for each case, so that a code left in yylval by an earlier operator cannot
    // satisfy the check.
    InternalFLogicParser driver(in);
    EXPECT_EQ(driver.yylex(), c.token) << c.text;
    EXPECT_EQ(driver.yylval.code, c.code) << c.text;
  }
}

// The plain scanner returns ILLEGAL_CHAR for "$", but the driver's yylex() goes on to the next
// usable token and records the failure in ok.
TEST(FLogicScanner, DriverSkipsIllegalCharactersAndFailsTheStatement) {
  ReportLog log;
  std::istringstream in("a $ b");
  InternalFLogicParser driver(in);
  driver.reset("");
  EXPECT_EQ(driver.yylex(), T::IDENTIFIER);
  // Still 1 after the first token, which ties the later 0 to the "$" passed over by the second
  // call.
  EXPECT_EQ(driver.ok, 1);
  EXPECT_EQ(driver.yylex(), T::IDENTIFIER);
  EXPECT_STREQ(driver.yylval.text, "b");
  EXPECT_EQ(driver.ok, 0);
}

TEST(FLogicScanner, LinesAndMessages) {
  struct Case {
    std::string fileName;
    std::string input;
    std::vector<Report> reports;
    // Counting starts at 1 and adds one for each counted newline: the second case has four and
    // ends at 5. The string case has two, but the one inside the quotes does not count, so it ends
    // at 2.
    int lineAtEnd;
  };
  const std::vector<Case> cases = {
      {"", "p(a).\n", {}, 2},
      {"", "a\n/* one\ntwo */ b % c\nd\n", {}, 5},
      {"", "a.\nb $", {{"IllegalCharacter", "line 2 : character '$' is not allowed"}}, 2},
      {"f.flp", "\n\n&", {{"IllegalCharacter", "f.flp, line 3 : character '&' is not allowed"}}, 3},
      {"f.flp", "a /* open\n", {{"InvalidComment", "f.flp, line 2 : EOF appeared in comment"}}, 2},
      // Newlines inside strings are not counted.
      {"", "\"a\nb\" c\n", {}, 2},
      // Line ends of other systems count once; illegal bytes are named, a run of
      // them in one message.
      {"", "a.\r\n/* x\r\n */ b % c\r\n", {}, 4},
      {"f.flp", "a.\r\nb(jos\xc3\xa9).\r\n\x1b[31m\x01\r",
       {{"IllegalCharacter", "f.flp, line 2 : character '\\xC3\\xA9' is not allowed"},
        {"IllegalCharacter", "f.flp, line 3 : character '\\x1B' is not allowed"},
        {"IllegalCharacter", "f.flp, line 3 : character '\\x01\\x0D' is not allowed"}},
       3},
      {"", std::string(2, '\n') + std::string(100000, '\0') + "a",
       {{"IllegalCharacter", "line 3 : character '" + repeated(16, "\\x00") + "...' is not allowed"}}, 3},
  };
  for (const Case& c : cases) {
    // A new log for each case, so reports of earlier inputs cannot show up in this one.
    ReportLog log;
    std::istringstream in(c.input);
    FLogicScanner scanner(in);
    // Name and starting line are set before the first yylex() call, since messages written during
    // scanning contain both. With an empty name the message starts directly with "line".
    scanner.setFileName(c.fileName);
    scanner.setLineNumber(1);
    // The tokens are dropped; scanning to the end is needed only for its reports and line count.
    while (scanner.yylex() != 0) {
    }
    // Compares number and order as well, so a run of illegal bytes reported twice would fail.
    EXPECT_EQ(log.reports(), c.reports) << c.input;
    EXPECT_EQ(scanner.getLineNumber(), c.lineAtEnd) << c.input;
  }
}

// A stream that delivers its text and then breaks down.
class BreakingBuffer : public std::streambuf {
 public:
  // The read area points into the member, not the parameter of the same name, because the caller's
  // string may be a temporary that is gone after construction. The member must therefore stay
  // unchanged while the buffer is read.
  explicit BreakingBuffer(const std::string& text) : text(text) { setg(this->text.data(), this->text.data(), this->text.data() + this->text.size()); }

 protected:
  // Called once the text is used up. The input functions of std::istream catch the exception and
  // set badbit, so a reader can tell this from an ordinary end of input, which sets eofbit.
  int_type underflow() override { throw std::ios_base::failure("device gone"); }

 private:
  std::string text;
};

// Text delivered before the breakdown must still come out as tokens; then one report follows and
// yylex() returns 0.
TEST(FLogicScanner, UnreadableInputIsReportedAndEndsTheInput) {
  ReportLog log;
  BreakingBuffer buffer("p(a).\nq(");
  std::istream in(&buffer);
  FLogicScanner scanner(in);
  scanner.setFileName("f.flp");
  scanner.setLineNumber(1);
  std::vector<int> tokens;
  // The size limit ends the loop even if the scanner keeps returning tokens after the failure.
  for (int token = scanner.yylex(); token != 0 && tokens.size() < 20; token = scanner.yylex()) tokens.push_back(token);
  EXPECT_EQ(tokens, (std::vector<int>{T::IDENTIFIER, T::LEFT_PARENTHESIS, T::IDENTIFIER, T::RIGHT_PARENTHESIS,
                                      T::END_OF_RULE, T::IDENTIFIER, T::LEFT_PARENTHESIS}));
  EXPECT_EQ(log.reports(), (std::vector<Report>{{"ReadError", "f.flp, line 2 : input could not be read"}}));
}

}  // namespace
}  // namespace tarno::flogictest
