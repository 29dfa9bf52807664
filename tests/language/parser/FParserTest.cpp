// Parser objects and factories: opening files, standard input and typed
// lines, the end-of-input test, closing, the open-failure and missing-table
// reports, file names and lines in messages and rules, and nested reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "FLogicTestSupport.h"
#include "language/parser/FParserFactory.h"
#include "language/parser/WexaParser.h"

namespace tarno::flogictest {
namespace {

// A program file in the temporary directory, removed again at the end.
class TempFile {
 public:
  explicit TempFile(const std::string& text)
      : name("/tmp/tarno_fparser_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".flp") {
    std::ofstream(name) << text;
  }
  ~TempFile() { std::remove(name.c_str()); }
  const std::string name;

 private:
  static inline int counter = 0;
};

// Standard input read from a text for the lifetime of the object.
class StdinFrom {
 public:
  explicit StdinFrom(const std::string& text) : buffer(text), saved(std::cin.rdbuf(buffer.rdbuf())) {}
  ~StdinFrom() {
    std::cin.rdbuf(saved);
    std::cin.clear();
  }

 private:
  std::istringstream buffer;
  std::streambuf* saved;
};

TEST(FParser, FactoriesHandOutFLogicParsers) {
  FParserFactory* factories[] = {new FParserFactory(), new FLogicParserFactory()};
  for (FParserFactory* factory : factories) {
    FParser* parser = factory->giveParser();
    ASSERT_NE(parser, nullptr);
    EXPECT_TRUE(parser->isA("FParser"));
    EXPECT_TRUE(parser->isA("FLSysObject"));
    EXPECT_FALSE(parser->isA("SymTab"));
    EXPECT_NE(dynamic_cast<FLogicParser*>(parser), nullptr);
    MemoryManager::release(parser);
    MemoryManager::release(factory);
  }
}

TEST(FParser, ClosedParserObject) {
  ReportLog log;
  Reader reader;
  FParser* parser = new FLogicParser();
  EXPECT_EQ(parser->eof(), 1);
  int ok = 7;
  EXPECT_EQ(parser->parse(reader.symbols, &ok), nullptr);
  EXPECT_EQ(ok, 7);

  // A file that cannot be opened leaves the parser object closed.
  EXPECT_EQ(parser->open("/nonexistent/dir/prog.flp"), 0);
  EXPECT_EQ(parser->eof(), 1);
  std::vector<Report> expected = {{"ParseError", "/nonexistent/dir/prog.flp: No such file or directory"}};
  EXPECT_EQ(log.reports(), expected);
  EXPECT_EQ(CentralErrorHandler.Actual().givePlace(), "FParser::open()");
  MemoryManager::release(parser);
}

TEST(FParser, MissingSymbolTable) {
  ReportLog log;
  FParser* parser = new FLogicParser();
  parser->openLine("p(a).");
  int ok = 7;
  EXPECT_EQ(parser->parse(nullptr, &ok), nullptr);
  EXPECT_EQ(ok, 7);
  std::vector<Report> expected = {{"NoSymTab", "Call to InternalFLogicParser without a symbol table (SymTab)."}};
  EXPECT_EQ(log.reports(), expected);
  MemoryManager::release(parser);
}

TEST(FParser, TypedLines) {
  ReportLog log;
  Reader reader;
  FParser* parser = new FLogicParser();

  // No tokens at all: one empty statement.
  parser->openLine("");
  int ok = 7;
  EXPECT_EQ(parser->parse(reader.symbols, &ok), nullptr);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(parser->eof(), 1);

  // The end-of-input test only peeks.
  parser->openLine("p(a). q(b).");
  EXPECT_EQ(parser->eof(), 0);
  EXPECT_EQ(parser->eof(), 0);
  EXPECT_EQ(reader.readAll(parser), (std::vector<Statement>{{1, "p(a).\n"}, {1, "q(b).\n"}}));

  // Without its dot the statement fails; with it, it is a fact.
  parser->openLine("p(a)");
  EXPECT_EQ(reader.readAll(parser), (std::vector<Statement>{{0, ""}}));
  parser->openLine("p(a).");
  EXPECT_EQ(reader.readAll(parser), (std::vector<Statement>{{1, "p(a).\n"}}));
  MemoryManager::release(parser);
  EXPECT_EQ(log.messages(), std::vector<std::string>{"line 1invalid expression after rule head"});
}

// Statements typed at the prompt are all queries, in both syntaxes: the
// second and later ones of a text too, with or without their own "?-"; a
// rule typed there is no query and fails.
TEST(FParser, TypedStatementsAreAllQueries) {
  struct Case {
    const char* text;
    std::vector<Statement> expected;
  };
  const Case cases[] = {
      {"p(a). q(X).", {{1, "?- p(a).\n"}, {1, "?- q(X).\n"}}},
      {"?- p(a). q(b). ?- r(c).", {{1, "?- p(a).\n"}, {1, "?- q(b).\n"}, {1, "?- r(c).\n"}}},
      {"p(X) :- q(X). r(a).", {{0, ""}, {1, "?- r(a).\n"}}},
      {"p(a).\n", {{1, "?- p(a).\n"}}},
  };
  for (bool wexa : {false, true}) {
    for (const Case& c : cases) {
      ReportLog log;
      Reader reader;
      FParser* parser = wexa ? static_cast<FParser*>(new WexaParser()) : new FLogicParser();
      ASSERT_EQ(parser->openPrompt(c.text), 1);
      EXPECT_EQ(reader.readAll(parser), c.expected) << c.text << (wexa ? " (Wexa)" : "");
      MemoryManager::release(parser);
    }
  }
}

TEST(FParser, FilesNameTheirLines) {
  ReportLog log;
  Reader reader;
  TempFile file(
      "p(a).\n"
      "% a comment\n"
      "q(b) r(c).\n"
      "/* a block\n"
      "   comment */ s(d).\n"
      "t(e) :-\n"
      "  u(f)\n"
      "  v(g).\n"
      "w(x). % trailing\n"
      "y(z).\n");
  FParser* parser = new FLogicParser();
  ASSERT_EQ(parser->open(file.name), 1);
  std::vector<int> lines;
  std::vector<Statement> statements;
  while (!parser->eof()) {
    int ok = -1;
    FRule* rule = parser->parse(reader.symbols, &ok);
    statements.push_back({ok, rule ? reader.printout.print(rule, reader.symbols) : ""});
    if (rule) {
      lines.push_back(rule->finishedAt());
      EXPECT_EQ(rule->fileName(), file.name);
    }
    MemoryManager::release(rule);
  }
  MemoryManager::release(parser);
  EXPECT_EQ(statements, (std::vector<Statement>{{1, "p(a).\n"},
                                                {0, ""},
                                                {1, "s(d).\n"},
                                                {0, ""},
                                                {1, "w(x).\n"},
                                                {1, "y(z).\n"}}));
  EXPECT_EQ(lines, (std::vector<int>{1, 5, 9, 10}));
  EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                file.name + ", line 3 parse error near 'r' : comma between terms missing",
                                file.name + ", line 8 parse error near 'v' : comma between literals missing"}));
}

TEST(FParser, NestedReadingGivesTheOuterFileItsNameAndLineBack) {
  ReportLog log;
  Reader reader;
  TempFile outer("p(a).\nq(b).\n\nr(c) s(d).\n");
  TempFile inner("x(1).\ny(2)\nz(3).\n");
  FParser* parser = new FLogicParser();
  ASSERT_EQ(parser->open(outer.name), 1);
  int ok = -1;
  MemoryManager::release(parser->parse(reader.symbols, &ok));

  // A consult between two statements of the outer file.
  FParser* nested = new FLogicParser();
  ASSERT_EQ(nested->open(inner.name), 1);
  reader.readAll(nested);
  MemoryManager::release(nested);

  FRule* rule = parser->parse(reader.symbols, &ok);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->finishedAt(), 2);
  EXPECT_EQ(rule->fileName(), outer.name);
  MemoryManager::release(rule);
  EXPECT_EQ(parser->parse(reader.symbols, &ok), nullptr);
  EXPECT_EQ(ok, 0);
  MemoryManager::release(parser);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                inner.name + ", line 3 parse error near 'z' : comma between terms missing",
                                outer.name + ", line 4 parse error near 's' : comma between terms missing"}));
}

TEST(FParser, StandardInput) {
  ReportLog log;
  Reader reader;
  FParser* parser = new FLogicParser();
  {
    StdinFrom input("p(a).\nq(b) r.\n");
    ASSERT_EQ(parser->open("stdin"), 1);
    EXPECT_EQ(reader.readAll(parser), (std::vector<Statement>{{1, "p(a).\n"}, {0, ""}}));
    // Closing keeps standard input and clears its end-of-input state.
    parser->close();
    EXPECT_TRUE(std::cin.good());
    EXPECT_EQ(parser->eof(), 1);
  }
  EXPECT_EQ(log.messages(), std::vector<std::string>{"stdin, line 2 parse error near 'r' : comma between terms missing"});
  {
    StdinFrom input("s(c).\n");
    ASSERT_EQ(parser->open("stdin"), 1);
    EXPECT_EQ(reader.readAll(parser), (std::vector<Statement>{{1, "s(c).\n"}}));
  }
  {
    // Standard input in a failed state cannot be opened.
    StdinFrom input("t.\n");
    std::cin.setstate(std::ios::failbit);
    EXPECT_EQ(parser->open("stdin"), 0);
    EXPECT_EQ(log.messages().back(), "stdin: No such file or directory");
  }
  MemoryManager::release(parser);
}

}  // namespace
}  // namespace tarno::flogictest
