// Shared pieces of the Wexa front-end tests: reading a text statement by
// statement through a Wexa parser object, printing each rule back, and
// collecting every error report shown while doing so.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "language/FRule.h"
#include "language/vocabulary/SymTab.h"
#include "language/parser/WexaParser.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "language/LanguageCoreFixture.h"
#include "support/ChannelCapture.h"

namespace tarno::wexatest {

// Routes the error channel into a string for its lifetime and shows every
// real error with its message only.
class ReportLog {
 public:
  // The messages reported so far, in order.
  std::vector<std::string> messages() const {
    std::vector<std::string> found;
    std::istringstream lines(capture.text());
    const std::string prefix = "*** ERROR : ";
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    return found;
  }

 private:
  ErrorChannelCapture capture{2};
};

// One statement as the reading loop of the shell sees it.
struct Statement {
  int ok;
  std::string printed;  // empty for a failed or empty statement
};

class WexaReader {
 public:
  WexaReader() : symbols(new SymTab) { symbols->initObjects(); }
  ~WexaReader() { MemoryManager::release(symbols); }

  // Reads every statement of the text the way the shell does: until the
  // input is at its end or a statement failed (when stopAtFailure is set).
  std::vector<Statement> readLine(const std::string& text, bool stopAtFailure = false) {
    WexaParser* parser = new WexaParser();
    parser->openLine(text);
    std::vector<Statement> statements = readAll(parser, stopAtFailure);
    MemoryManager::release(parser);
    return statements;
  }

  std::vector<Statement> readAll(FParser* parser, bool stopAtFailure) {
    std::vector<Statement> statements;
    for (int guard = 0; guard < 50 && !parser->eof(); ++guard) {
      int ok = -1;
      FRule* rule = parser->parse(symbols, &ok);
      statements.push_back({ok, rule ? show(rule) : ""});
      MemoryManager::release(rule);
      if (!ok && stopAtFailure) break;
    }
    return statements;
  }

  // The first statement of the text, printed back (empty when it failed).
  std::string first(const std::string& text) {
    std::vector<Statement> statements = readLine(text);
    return statements.empty() ? "<none>" : statements.front().printed;
  }

  // The first statement of the text as a rule, for looking at its nodes.
  FRule* parseOne(const std::string& text) {
    WexaParser* parser = new WexaParser();
    parser->openLine(text);
    int ok = 0;
    FRule* rule = parser->parse(symbols, &ok);
    MemoryManager::release(parser);
    return rule;
  }

  std::string show(const ParseTreeNode* node) {
    langtest::Printout printout;
    node->print(printout.out(), symbols, nullptr);
    return printout.text();
  }

  SymTab* symbols;
};

}  // namespace tarno::wexatest
