// Inputs at the limits, in both syntaxes: tokens of a megabyte or of
// thousands of lines read whole from files and texts, and statements nested
// right at the depth limit and one beyond it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "language/FRule.h"
#include "language/parser/FLogicParser.h"
#include "language/parser/NestingGauge.h"
#include "language/parser/WexaParser.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "support/ChannelCapture.h"

namespace tarno {
namespace {

struct Syntax {
  const char* name;
  std::function<FParser*()> make;
};

const Syntax syntaxes[] = {{"F-Logic", [] { return new FLogicParser(); }},
                           {"Wexa", [] { return new WexaParser(); }}};

// Every statement of an input, printed back ("-" for a failed one), and the
// error messages shown meanwhile.
struct Reading {
  std::vector<std::string> statements;
  std::string errors;
};

Reading readAll(FParser* parser) {
  ErrorChannelCapture errors(2);
  SymTab* symbols = new SymTab();
  symbols->initObjects();
  std::ostringstream text;
  auto* channel = new OutputChannel();
  auto* stream = new FLSysOStreamImpl<std::ostringstream>(text, 0);
  channel->setStream(stream);
  MemoryManager::release(stream);
  Reading reading;
  while (!parser->eof() && reading.statements.size() < 10) {
    int ok = 0;
    FRule* rule = parser->parse(symbols, &ok);
    text.str("");
    if (rule) rule->print(*channel, symbols, symbols);
    reading.statements.push_back(ok ? text.str() : "-");
    MemoryManager::release(rule);
  }
  reading.errors = errors.text();
  MemoryManager::release(channel);
  MemoryManager::release(parser);
  MemoryManager::release(symbols);
  return reading;
}

Reading readText(const Syntax& syntax, const std::string& text) {
  FParser* parser = syntax.make();
  parser->openLine(text);
  return readAll(parser);
}

Reading readFile(const Syntax& syntax, const std::string& text) {
  std::string name = ::testing::TempDir() + "tarno_long_input_" + std::to_string(getpid());
  std::ofstream(name) << text;
  FParser* parser = syntax.make();
  EXPECT_EQ(parser->open(name), 1);
  Reading reading = readAll(parser);
  std::remove(name.c_str());
  return reading;
}

TEST(LongInput, LongTokensAreReadWhole) {
  const std::string mib(1 << 20, 'x');
  // A string spanning lines prints back with its line ends escaped.
  std::string lines, printedLines;
  for (int i = 0; i < 20000; ++i) {
    lines += "line\n";
    printedLines += "line\\n";
  }
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> statements;
  } cases[] = {
      {"1 MiB string", "p(\"" + mib + "\").\nq.\n", {"p(\"" + mib + "\").\n", "q.\n"}},
      {"1 MiB comment", "p./*" + mib + "*/\nq.\n", {"p.\n", "q.\n"}},
      {"20,000-line string", "p(\"" + lines + "\").\nq.\n", {"p(\"" + printedLines + "\").\n", "q.\n"}},
  };
  for (const Syntax& syntax : syntaxes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(syntax.name) + ", " + c.what);
      for (const Reading& reading : {readText(syntax, c.text), readFile(syntax, c.text)}) {
        // (Compared as a whole: a megabyte in a failure message helps nobody.)
        EXPECT_TRUE(reading.statements == c.statements) << reading.statements.size() << " statements";
        EXPECT_EQ(reading.errors, "");
      }
    }
  }
}

// A chain of n terms joined by the operator: "t1 op t2 op ... tn".
std::string chain(int n, const std::string& op, const std::function<std::string(int)>& term) {
  std::string text = term(1);
  for (int i = 2; i <= n; ++i) text += op + term(i);
  return text;
}

TEST(LongInput, StatementsNestAtMostToTheLimit) {
  const int limit = NestingGauge::Limit;
  auto number = [](int i) { return std::to_string(i); };
  auto name = [](int i) { return "m" + std::to_string(i); };
  struct Case {
    const char* syntax;
    std::string deepest;  // nests exactly to the limit
    std::string deeper;   // one more
    std::string near;     // the token at which the deeper one is refused
  } cases[] = {
      {"F-Logic", "?- X = " + chain(limit, " + ", number) + ".", "?- X = " + chain(limit + 1, " + ", number) + ".",
       "+"},
      {"F-Logic", "?- X = " + chain(limit, ".", name) + ".", "?- X = " + chain(limit + 1, ".", name) + ".", "."},
      {"Wexa", "?- X = " + chain(limit, " + ", number) + ".", "?- X = " + chain(limit + 1, " + ", number) + ".", "+"},
      {"Wexa", "?- X = " + chain(limit, "/", name) + ".", "?- X = " + chain(limit + 1, "/", name) + ".", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.syntax) + " " + c.near);
    const Syntax& syntax = syntaxes[std::string(c.syntax) == "Wexa"];
    Reading accepted = readText(syntax, c.deepest + "\np(a).\n");
    ASSERT_EQ(accepted.statements.size(), 2u);
    EXPECT_EQ(accepted.statements[0], c.deepest + "\n");
    EXPECT_EQ(accepted.statements[1], "p(a).\n");
    EXPECT_EQ(accepted.errors, "");
    // Refused with one syntax error at its line; reading goes on after it.
    Reading refused = readText(syntax, "\n" + c.deeper + "\np(a).\n");
    EXPECT_EQ(refused.statements, (std::vector<std::string>{"-", "p(a).\n"}));
    EXPECT_EQ(refused.errors,
              "\n*** ERROR : line 2 parse error near '" + c.near + "' : expression nested too deeply\n\n");
  }
}

}  // namespace
}  // namespace tarno
