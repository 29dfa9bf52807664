// The Wexa scanner and driver: the token stream with its codes, where a
// statement ends, comments, line counting and the scanner's messages, and the
// driver's protocol (file names, lines, nested inputs, missing tables).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "WexaTestSupport.h"
#include "language/parser/FParserFactory.h"
#include "language/parser/InternalWexaParser.h"
#include "language/parser/WexaScanner.h"

namespace tarno::wexatest {
namespace {

// The tokens the driver hands to the grammar, as "NAME", "NAME:code" or
// "NAME(text)", up to end of input or `limit` tokens.
std::string tokens(const std::string& text, int limit = 20) {
  static const char* const names[] = {
      "END_OF_RULE", "IMPL",        "QUERY",       "COMMA",        "SEMICOLON",    "AND",         "NOT",
      "SUBCL",       "COLON",       "DOUBLECOLON", "AT",           "DOUBLESLASH",  "(",           ")",
      "[",           "]",           "{",           "}",            "VBAR",         "DOT",         "DOUBLEDOT",
      "EXCL",        "DOUBLEEXCL",  "SLASH",       "METH_ARROW_1", "METH_ARROW_2", "METH_ARROW_3", "AXIS",
      "SPEC_PRED",   "IDENTIFIER",  "VARIABLE",    "CHAR_STRING",  "INTEGER",      "FLOAT",       "ILLEGAL_CHAR",
      "ADDBINOP",    "MULTBINOP"};
  std::istringstream in(text);
  InternalWexaParser driver(in);
  driver.reset("");
  std::string out;
  for (int i = 0; i < limit; ++i) {
    int token = driver.yylex();
    if (token == 0) break;
    if (!out.empty()) out += ' ';
    out += names[token - InternalWexaParser::END_OF_RULE];
    switch (token) {
      case InternalWexaParser::SUBCL:
      case InternalWexaParser::AXIS:
      case InternalWexaParser::METH_ARROW_2:
        out += ":" + std::to_string(driver.yylval.code);
        break;
      case InternalWexaParser::IDENTIFIER:
      case InternalWexaParser::VARIABLE:
      case InternalWexaParser::CHAR_STRING:
      case InternalWexaParser::INTEGER:
      case InternalWexaParser::FLOAT:
      case InternalWexaParser::SPEC_PRED:
      case InternalWexaParser::ADDBINOP:
      case InternalWexaParser::MULTBINOP:
        out += std::string("(") + driver.yylval.text + ")";
        delete[] driver.yylval.text;
        break;
      default:
        break;
    }
  }
  return out;
}

struct TokenCase {
  const char* text;
  const char* tokens;
  int limit = 20;
};

TEST(WexaScanner, TokenStream) {
  const TokenCase cases[] = {
      // A dot at the very end ends the statement; the driver hands that end on
      // once and then reports the end of the input.
      {"X/child::a.", "VARIABLE(X) SLASH AXIS:1 DOUBLECOLON IDENTIFIER(a) END_OF_RULE"},
      {"X/child::a.\n", "VARIABLE(X) SLASH AXIS:1 DOUBLECOLON IDENTIFIER(a) END_OF_RULE"},
      {"a.b..c!d!!e",
       "IDENTIFIER(a) DOT IDENTIFIER(b) DOUBLEDOT IDENTIFIER(c) EXCL IDENTIFIER(d) DOUBLEEXCL IDENTIFIER(e)"},
      {"X->1 X-1 X - 1", "VARIABLE(X) METH_ARROW_2:1 INTEGER(1) VARIABLE(X) INTEGER(-1) VARIABLE(X) ADDBINOP(-) INTEGER(1)"},
      {"=> *-> ->> =>>", "METH_ARROW_2:7 METH_ARROW_2:4 METH_ARROW_2:1 SPEC_PRED(>) METH_ARROW_2:7 SPEC_PRED(>)"},
      {"isa subcl isab", "SUBCL:1 SUBCL:2 IDENTIFIER(isab)"},
      {"descendant parent ancestor sibling attribute children",
       "AXIS:2 AXIS:3 AXIS:4 AXIS:5 AXIS:6 IDENTIFIER(children)"},
      {"not nota and div divx self", "NOT IDENTIFIER(nota) AND MULTBINOP(div) IDENTIFIER(divx) IDENTIFIER(self)"},
      {"#1.5e3 #-2 #.5 1.5", "FLOAT(#1.5e3) FLOAT(#-2) FLOAT(#.5) INTEGER(1) DOT INTEGER(5)"},
      {"!= =< @ // / : :: | ; , :- ?-",
       "EXCL SPEC_PRED(=) SPEC_PRED(=) SPEC_PRED(<) AT DOUBLESLASH SLASH COLON DOUBLECOLON VBAR SEMICOLON COMMA "
       "IMPL QUERY"},
      {"\"a\\\"b\" _x Y2", "CHAR_STRING(\"a\\\"b\") VARIABLE(_x) VARIABLE(Y2)"},
      // An escaped backslash does not keep the string open, so printed strings read back.
      {"\"a\\\\\" b \"c\"", "CHAR_STRING(\"a\\\\\") IDENTIFIER(b) CHAR_STRING(\"c\")"},
      // Statement ends, and block comments only right after them.
      {"p./* c * / */q. ", "IDENTIFIER(p) END_OF_RULE IDENTIFIER(q) END_OF_RULE"},
      {"a. /*", "IDENTIFIER(a) END_OF_RULE SLASH MULTBINOP(*)"},
      {"a.%c\n", "IDENTIFIER(a) DOT"},
      {"a..\n", "IDENTIFIER(a) DOT END_OF_RULE"},
      {".. b", "DOUBLEDOT IDENTIFIER(b)"},
      {"a % comment\nb \\ skipped\nc", "IDENTIFIER(a) IDENTIFIER(b) IDENTIFIER(c)"},
      // Illegal characters are skipped by the driver.
      {"a $ b", "IDENTIFIER(a) IDENTIFIER(b)"},
      // A carriage return before a newline belongs to the line end.
      {"a.\r\nb..\r\nc.%c\r\n", "IDENTIFIER(a) END_OF_RULE IDENTIFIER(b) DOT END_OF_RULE IDENTIFIER(c) DOT"},
      {"p./* c\r\n */q. ", "IDENTIFIER(p) END_OF_RULE IDENTIFIER(q) END_OF_RULE"},
  };
  ReportLog log;
  for (const TokenCase& c : cases) EXPECT_EQ(tokens(c.text, c.limit), c.tokens) << c.text;
  // The scanner itself answers END_OF_RULE on every call after a final dot.
  std::istringstream in("p.");
  WexaScanner scanner(in);
  EXPECT_EQ(scanner.yylex(), InternalWexaParser::IDENTIFIER);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(scanner.yylex(), InternalWexaParser::END_OF_RULE);
}

struct MessageCase {
  const char* text;
  const char* message;
  int ok;  // an illegal character fails the statement, an open comment does not
};

TEST(WexaScanner, ReportsCharactersAndOpenComments) {
  const MessageCase cases[] = {
      {"a $", "f.wx, line 1 : character '$' is not allowed", 0},
      {"a\n\n#", "f.wx, line 3 : character '#' is not allowed", 0},
      {"a\r.\n", "f.wx, line 1 : character '\\x0D' is not allowed", 0},
      {"\r\n\r\nb(jos\xc3\xa9)", "f.wx, line 3 : character '\\xC3\\xA9' is not allowed", 0},
      {"a \x1b[m", "f.wx, line 1 : character '\\x1B' is not allowed", 0},
      {"p.<!-- open\r\n -->\r\n", "f.wx, line 3 : EOF appeared in comment", 1},
      {"a %", "f.wx, line 1 : character '%' is not allowed", 0},
      {"p.<!-- open -->\n", "f.wx, line 2 : EOF appeared in comment", 1},
  };
  for (const MessageCase& c : cases) {
    ReportLog log;
    std::istringstream in(c.text);
    InternalWexaParser driver(in);
    driver.reset("f.wx");
    for (int i = 0; i < 20; ++i) {
      int token = driver.yylex();
      if (token == 0) break;
      if (token == InternalWexaParser::IDENTIFIER) delete[] driver.yylval.text;
    }
    EXPECT_EQ(log.messages(), std::vector<std::string>{c.message}) << c.text;
    EXPECT_EQ(driver.ok, c.ok) << c.text;
  }
}

TEST(WexaParser, MessagesNameTheFileAndLine) {
  std::string name = ::testing::TempDir() + "wexa_lines.wx";
  {
    std::ofstream file(name);
    file << "p(a).\nq r.\n% note\n\ns(b).\n";
  }
  ReportLog log;
  WexaReader reader;
  WexaParser* parser = new WexaParser();
  ASSERT_EQ(parser->open(name), 1);
  std::vector<Statement> statements = reader.readAll(parser, false);
  MemoryManager::release(parser);
  std::remove(name.c_str());
  ASSERT_EQ(statements.size(), 3u);
  EXPECT_EQ(statements[0].printed, "p(a).\n");
  EXPECT_EQ(statements[1].ok, 0);
  EXPECT_EQ(statements[2].printed, "s(b).\n");
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{name + ", line 2 parse error near 'r' : comma between terms missing"});
}

TEST(WexaParser, RulesRecordTheLineOfTheirDot) {
  WexaReader reader;
  WexaParser* parser = new WexaParser();
  parser->openLine("p(a).\n\nq(X) :-\n  r(X).\n");
  int ok = 0;
  FRule* first = parser->parse(reader.symbols, &ok);
  FRule* second = parser->parse(reader.symbols, &ok);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->finishedAt(), 1);
  EXPECT_EQ(second->finishedAt(), 4);
  EXPECT_EQ(second->fileName(), "");
  MemoryManager::release(first);
  MemoryManager::release(second);
  // A new input starts at line 1 again.
  parser->openLine("s.");
  FRule* third = parser->parse(reader.symbols, &ok);
  EXPECT_EQ(third->finishedAt(), 1);
  MemoryManager::release(third);
  MemoryManager::release(parser);
}

TEST(WexaParser, NestedInputGivesTheOuterFileAndLineBack) {
  std::istringstream outerText("p.\nq.\n");
  InternalWexaParser* outer = new InternalWexaParser(outerText);
  outer->reset("outer.wx");
  WexaReader reader;
  int ok = 0;
  MemoryManager::release(outer->parse(reader.symbols, &ok));
  EXPECT_EQ(reader.first("r.\n\ns."), "r.\n");  // read through a driver of its own
  FRule* second = outer->parse(reader.symbols, &ok);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->fileName(), "outer.wx");
  EXPECT_EQ(second->finishedAt(), 2);
  MemoryManager::release(second);
  delete outer;
}

TEST(WexaParser, EmptyInputsAndMissingTables) {
  ReportLog log;
  WexaReader reader;
  // Blanks and comments only: one empty statement, accepted.
  std::vector<Statement> blank = reader.readLine("  % nothing here\n");
  ASSERT_EQ(blank.size(), 1u);
  EXPECT_EQ(blank[0].ok, 1);
  EXPECT_EQ(blank[0].printed, "");
  // Without a symbol table nothing is read and the flag is not written.
  std::istringstream in("p.");
  InternalWexaParser driver(in);
  int ok = 7;
  EXPECT_EQ(driver.parse(nullptr, &ok), nullptr);
  EXPECT_EQ(ok, 7);
  EXPECT_EQ(log.messages(), std::vector<std::string>{"Call to InternalWexaParser without a symbol table (SymTab)."});
  // The factory of the XML configuration hands out Wexa parsers.
  WexaParserFactory factory;
  FParser* parser = factory.giveParser();
  parser->openLine("?- X/a.");
  FRule* rule = parser->parse(reader.symbols, &ok);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(reader.show(rule), "?- X/a.\n");
  MemoryManager::release(rule);
  MemoryManager::release(parser);
}

}  // namespace
}  // namespace tarno::wexatest

namespace tarno::wexatest {
namespace {

// A text stream that cannot be repositioned, as a pipe or a terminal.
class UnseekableText : public std::stringbuf {
 public:
  explicit UnseekableText(const std::string& text) : std::stringbuf(text) {}

 protected:
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
};

// Every statement of the stream, as the shell's loop reads it, with the line
// each rule ends on and every message.
std::string readStatements(std::istream& in, SymTab* symbols, WexaReader& reader) {
  ReportLog log;
  InternalWexaParser driver(in);
  driver.reset("t");
  std::string out;
  // Until the input is at its end: nothing held unscanned by the driver and
  // nothing left in the stream.
  for (int guard = 0; guard < 40 && (driver.holdsUnreadInput() || in.peek() != std::char_traits<char>::eof());
       ++guard) {
    int ok = -1;
    FRule* rule = driver.parse(symbols, &ok);
    out += std::to_string(ok) + (rule ? reader.show(rule) : std::string("-\n"));
    if (rule) out += "@" + std::to_string(rule->finishedAt()) + "\n";
    MemoryManager::release(rule);
  }
  for (const std::string& m : log.messages()) out += m + "\n";
  return out;
}

TEST(WexaParser, FilesAndPipesReadTheSameStatements) {
  const char* texts[] = {
      "p(a).\nq(b).\n",
      "p(a). q(b).",
      "p(a).\n\n\n% c\nq(X) :- r(X).\n   \n",
      "p./* note\n more */q.\n",
      "p.<!-- open\n",
      "p q.\nr.\nX/a[b c].\ns.\n",
      "p(a\n.\nq.\n",
      "p.\n\\ skip this\nq..\n",
      "a $ b.\nc.\n",
      "?- X/a -> V.\n?- o..m.\n",
  };
  WexaReader reader;
  for (const char* text : texts) {
    // A file is read in blocks, standard input (a pipe here) a character at a time.
    std::istringstream file(text);
    UnseekableText pipeText(text);
    std::streambuf* saved = std::cin.rdbuf(&pipeText);
    std::string fromPipe = readStatements(std::cin, reader.symbols, reader);
    std::cin.rdbuf(saved);
    std::cin.clear();
    EXPECT_EQ(readStatements(file, reader.symbols, reader), fromPipe) << text;
  }
}

}  // namespace
}  // namespace tarno::wexatest
