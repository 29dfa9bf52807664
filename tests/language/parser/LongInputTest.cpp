// Inputs at the limits, in both syntaxes: tokens of a megabyte or of
// thousands of lines read whole from files and texts, statements nested
// right at the depth limit and one beyond it, deep terms and brackets that
// fill the parser's stacks, lists, sums and conjunctions far longer than the
// depth limit, and long inputs stopped by a cancel request.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "language/ArithmeticExpr.h"
#include "language/FRule.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/parser/FLogicParser.h"
#include "language/parser/NestingGauge.h"
#include "language/parser/WexaParser.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/FLSysOStream.h"
#include "runtime/Flags.h"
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

std::string inputFileName() { return ::testing::TempDir() + "tarno_long_input_" + std::to_string(getpid()); }

Reading readFile(const Syntax& syntax, const std::string& text) {
  std::string name = inputFileName();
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

TEST(LongInput, ACancelRequestStopsALongInput) {
  // The request is looked at every 64 KiB read: a long input stops there, the
  // statement being read dropped without a message; a short one is read whole.
  const std::string longText = "p(a). %" + std::string(200000, 'x') + "\nq(b).\n";
  for (const Syntax& syntax : syntaxes) {
    for (volatile std::sig_atomic_t* flag : {&BreakFlag, &LeaveFlag}) {
      SCOPED_TRACE(std::string(syntax.name) + (flag == &BreakFlag ? ", Ctrl-\\" : ", Ctrl-C"));
      *flag = 1;
      Reading stopped = readText(syntax, longText);
      Reading stoppedFile = readFile(syntax, longText);
      Reading whole = readText(syntax, "p(a).\nq(b).\n");
      *flag = 0;
      for (const Reading& reading : {stopped, stoppedFile}) {
        EXPECT_EQ(reading.statements, (std::vector<std::string>{"p(a).\n", "-"}));
        EXPECT_EQ(reading.errors, "");
      }
      EXPECT_EQ(whole.statements, (std::vector<std::string>{"p(a).\n", "q(b).\n"}));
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
      {"F-Logic", "?- X = " + chain(limit, ".", name) + ".", "?- X = " + chain(limit + 1, ".", name) + ".", "."},
      {"Wexa", "?- X = " + chain(limit, "/", name) + ".", "?- X = " + chain(limit + 1, "/", name) + ".", "/"},
      // Path steps in the operands of a sum nest no deeper than the
      // operands themselves.
      {"F-Logic", "?- X = " + chain(limit, ".", name) + " + " + chain(limit, ".", name) + ".",
       "?- X = " + chain(limit, ".", name) + " + " + chain(limit + 1, ".", name) + ".", "."},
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

TEST(LongInput, LengthIsNotDepth) {
  // Lists, sums, products, conjunctions and argument lists longer than the
  // depth limit are read and printed back in both syntaxes. Nesting in their
  // elements still counts on its own.
  const int n = 2 * NestingGauge::Limit;
  auto number = [](int i) { return std::to_string(i); };
  auto x = [](int) { return std::string("X"); };
  const std::string list = "[" + chain(n, ",", number) + "]";
  const std::string lists = "[" + chain(n, ",", [](int) { return std::string("[a,[b]]"); }) + "]";
  const std::string statements[] = {
      "numbers(" + list + ").",
      "numbers(" + lists + ").",
      "wide(" + chain(n, ",", number) + ").",
      "total(X) :- X = " + chain(n, " + ", number) + ".",
      "product(Y) :- p(X), Y = " + chain(n, " * ", x) + ".",
      "mixed(Y) :- p(X), Y = " + chain(n, " - ", [](int i) { return i % 2 ? "X * 2 * X" : "(X + 1)"; }) + ".",
      "many(X) :- " + chain(n, ", ", [](int) { return std::string("p(X)"); }) + ".",
      "?- numbers([" + chain(n, ",", number) + "|X]).",
  };
  for (const Syntax& syntax : syntaxes) {
    for (const std::string& statement : statements) {
      SCOPED_TRACE(std::string(syntax.name) + ", " + statement.substr(0, 40));
      Reading reading = readText(syntax, statement + "\np(a).\n");
      // (Compared as a whole: a megabyte in a failure message helps nobody.)
      EXPECT_TRUE(reading.statements == (std::vector<std::string>{statement + "\n", "p(a).\n"}))
          << reading.statements.size() << " statements";
      EXPECT_EQ(reading.errors, "");
    }
  }
}

TEST(LongInput, LongTermsAreWalkedInLoops) {
  // A list and a sum far longer than the depth limit are printed, copied,
  // compared and freed without a stack of their length.
  const int n = 10 * NestingGauge::Limit;
  auto number = [](int i) { return std::to_string(i); };
  auto variable = [](int i) { return "X" + std::to_string(i % 3); };
  FParser* parser = new FLogicParser();
  parser->openLine("numbers([" + chain(n, ",", variable) + "|T]).\n?- X = " + chain(n, " + ", variable) +
                   ".\nnumbers([" + chain(n, ",", number) + "]).\n");
  SymTab* symbols = new SymTab();
  symbols->initObjects();
  std::vector<FRule*> rules;
  for (int i = 0; i < 3; ++i) {
    int ok = 0;
    rules.push_back(parser->parse(symbols, &ok));
    ASSERT_TRUE(rules.back() && ok);
  }
  auto argumentOf = [](FRule* rule) { return static_cast<PTerm*>(rule->giveHead()->head())->giveArguments()->head(); };
  Path* list = argumentOf(rules[0]);
  Path* sum = static_cast<PTerm*>(rules[1]->giveBody()->giveFirst()->giveBody())->giveArguments()->tail();
  Path* numbers = argumentOf(rules[2]);
  ASSERT_TRUE(list->isA("FunctionTerm") && sum->isA("ArithmeticExpr") && numbers->isA("FunctionTerm"));
  std::ostringstream text;
  auto* channel = new OutputChannel();
  auto* stream = new FLSysOStreamImpl<std::ostringstream>(text, 0);
  channel->setStream(stream);
  MemoryManager::release(stream);
  for (Path* term : {list, sum, numbers}) {
    Path* copy = term->deepCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(term->deepEqual(*copy));
    text.str("");
    term->print(*channel, symbols, rules[term == sum]->giveVariables());
    const std::string printed = text.str();
    text.str("");
    copy->print(*channel, symbols, rules[term == sum]->giveVariables());
    EXPECT_TRUE(text.str() == printed);
    EXPECT_EQ(printed.substr(0, 12), term == list ? "[X1,X2,X0,X1" : term == sum ? "X1 + X2 + X0" : "[1,2,3,4,5,6");
    // Each variable once: X0, X1, X2 and the tail.
    leda_list<FSymbol> vars;
    copy->appendVars(vars);
    EXPECT_EQ(vars.length(), term == numbers ? 0 : term == list ? 4 : 3);
    MemoryManager::release(copy);
  }
  // Lists order by their elements, the last one deciding here.
  FunctionTerm* other = static_cast<FunctionTerm*>(numbers->deepCopy());
  EXPECT_EQ(numbers->comp(*other), 0);
  leda_dictionary<FSymbol, IdTerm*> bindings;
  EXPECT_TRUE(static_cast<FunctionTerm*>(numbers)->subsume(other, bindings));
  EXPECT_TRUE(static_cast<FunctionTerm*>(list)->subsume(other, bindings) == 0);
  MemoryManager::release(other);
  FParser* changed = new FLogicParser();
  changed->openLine("numbers([" + chain(n - 1, ",", number) + ",0]).\n");
  int ok = 0;
  FRule* differs = changed->parse(symbols, &ok);
  ASSERT_TRUE(differs && ok);
  Path* last = argumentOf(differs);
  EXPECT_NE(numbers->comp(*last), 0);
  EXPECT_FALSE(numbers->deepEqual(*last));
  MemoryManager::release(channel);
  for (FRule* rule : rules) MemoryManager::release(rule);
  MemoryManager::release(differs);
  MemoryManager::release(changed);
  MemoryManager::release(parser);
  MemoryManager::release(symbols);
}

// n copies of the text.
std::string times(int n, const std::string& text) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

TEST(LongInput, WhatTheParserStacksHoldNestsAtMostToTheLimit) {
  // Nested lists, function terms, parentheses, molecules and sets keep a
  // parser stack entry or more per level: deep ones are refused at their line
  // like deep chains, whether the depth gauge or the full stack stops them,
  // and the next statement is read.
  const std::string lists = "?- X = " + times(5000, "[a,") + "a" + times(5000, "]") + ".";
  const std::string terms = "?- X = " + times(5000, "f(") + "a" + times(5000, ")") + ".";
  const std::string parentheses = "?- X = " + times(10000, "(") + "a" + times(10000, ")") + ".";
  struct Case {
    const char* syntax;
    const char* what;
    std::string statement;
    std::string near;
  } cases[] = {
      {"F-Logic", "lists", lists, ","},
      {"F-Logic", "function terms", terms, "("},
      {"F-Logic", "parentheses", parentheses, "("},
      {"F-Logic", "molecules", "a" + times(5000, "[b->c") + times(5000, "]") + ".", "b"},
      {"F-Logic", "sets", "a" + times(5000, "[b->>{c") + times(5000, "}]") + ".", "->>"},
      {"Wexa", "lists", lists, ","},
      {"Wexa", "function terms", terms, "("},
      {"Wexa", "parentheses", parentheses, "("},
      {"Wexa", "filters", "?- X/a" + times(5000, "[b") + times(5000, "]") + ".", "["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.syntax) + ", " + c.what);
    const Syntax& syntax = syntaxes[std::string(c.syntax) == "Wexa"];
    const std::string text = "p(a).\n" + c.statement + "\np(b).\n";
    const std::string message = "line 2 parse error near '" + c.near + "' : expression nested too deeply";
    Reading fromText = readText(syntax, text);
    Reading fromFile = readFile(syntax, text);
    for (const Reading& reading : {fromText, fromFile})
      EXPECT_EQ(reading.statements, (std::vector<std::string>{"p(a).\n", "-", "p(b).\n"}));
    EXPECT_EQ(fromText.errors, "\n*** ERROR : " + message + "\n\n");
    EXPECT_EQ(fromFile.errors, "\n*** ERROR : " + inputFileName() + ", " + message + "\n\n");
  }
  // Well below the limit such statements read as ever.
  for (const Syntax& syntax : syntaxes) {
    SCOPED_TRACE(syntax.name);
    const std::string statement = "?- X = [" + times(1999, "a,") + "a], Y = " + times(2000, "f(") + "a" +
                                  times(2000, ")") + ".";
    Reading reading = readText(syntax, statement + "\n");
    ASSERT_EQ(reading.statements.size(), 1u);
    EXPECT_NE(reading.statements[0], "-");
    EXPECT_EQ(reading.errors, "");
  }
}

}  // namespace
}  // namespace tarno
