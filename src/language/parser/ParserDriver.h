// What the drivers of both generated parsers share over their own scanner:
// the state of the statement being parsed that the grammar actions read and
// write, the frame of one statement's parse, the parse-error messages, and
// giving the shared file name and line back when a nested input ends.
#pragma once

#include <istream>
#include <string>
#include <utility>

#include "language/parser/FParser.h"
#include "language/parser/NestingGauge.h"
#include "language/parser/ParserSupport.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

template <class Scanner>
class ParserDriver : public InternalFParser {
 public:
  // Deletes the scanner and gives the shared file name and line back to the
  // input that was being read before this one (a consult inside a consult).
  ~ParserDriver() override {
    MemoryManager::release(ruleVars);
    scanner->setFileName(outerFileName);
    scanner->setLineNumber(outerLine);
    delete scanner;
  }

  FRule* parse(SymTab* table, int* okFlag) override {
    if (!table) {
      CentralErrorHandler.Report(noSymTab);
      return nullptr;
    }
    symTab = table;
    ok = 1;
    refused = false;
    gauge.reset();
    startStatement();
    MemoryManager::release(ruleVars);
    ruleVars = nullptr;
    FRule* rule = nullptr;
    lastToken = -1;
    atStatementStart = true;
    int result = yyparse(rule);
    // The parser's stacks ran out: what they hold nests too deeply.
    if (result == 2) refuseTooDeep();
    // A failed statement may leave a variable table that no rule took.
    MemoryManager::release(ruleVars);
    ruleVars = nullptr;
    if (result == 0) {
      if (okFlag) *okFlag = 1;
      return rule;
    }
    if (okFlag) *okFlag = 0;
    return nullptr;
  }

  void reset(const std::string& fileName) override {
    ok = 1;
    MemoryManager::release(ruleVars);
    ruleVars = nullptr;
    scanner->setLineNumber(1);
    scanner->setFileName(fileName);
  }

  bool holdsUnreadInput() override { return scanner->unreadCharacters() > 0; }

  bool cancelled() override { return scanner->cancelled(); }
  void askEveryStatement() override { asking = true; }

  // Runs the generated parser for one statement: 0 accepted, 1 failed, 2
  // parser stack exhausted.
  virtual int yyparse(FRule*& rule) = 0;

  // Composes the location prefix of the current syntax error; the argument
  // is not used.
  virtual void yyerror(const char*) {
    message = composeParsePrefix(scanner->getFileName(), scanner->getLineNumber(), scanner->YYText());
    reported = 0;
  }

  // Reports "ParseError" with the prefix and the reason, once per prefix;
  // nothing more once the statement was refused for its depth or cancelled.
  virtual void reportError(const char* reason) {
    if (reported || refused) return;
    reportParseError(message + reason);
    reported = 1;
  }

  // Follows the token for the depth of the statement. A statement that nests
  // too deeply is refused with one syntax error: the rest of it is skipped and
  // the token that ends it (the end of the statement or of the input) is
  // answered in place of the one given. Once a cancel request ended the
  // input, what the scanner still holds is not read: the statement fails
  // without a word.
  int gaugeDepth(int token, NestingGauge::Kind kind) {
    if (scanner->cancelled()) {
      token = 0;
      ok = 0;
      refused = true;
    } else if (!gauge.follow(kind)) {
      yyerror("");
      refuse();
      token = skipStatement(token);
      gauge.reset();
    }
    lastToken = token;
    return token;
  }

  // The variable table of the statement, created on first use.
  SymTab* giveRuleVars() {
    if (!ruleVars) ruleVars = new SymTab();
    return ruleVars;
  }

  // Hands the variable table over to the caller (null when none was made).
  SymTab* takeRuleVars() {
    SymTab* table = ruleVars;
    ruleVars = nullptr;
    return table;
  }

  // Read and written by the grammar's actions.
  Scanner* scanner;
  SymTab* symTab = nullptr;
  int ok = 1;
  SymTab* ruleVars = nullptr;
  std::string message;
  int reported = 0;
  // Set when the statement was refused for nesting too deeply or its input
  // was cancelled: nothing more is reported for it.
  bool refused = false;
  NestingGauge gauge;

 protected:
  // noSymTab is reported when parse is given no symbol table.
  // endOfRule is the token that ends a statement.
  ParserDriver(std::istream& in, const Error& noSymTab, int endOfRule)
      : scanner(new Scanner(in)),
        noSymTab(noSymTab),
        endOfRule(endOfRule),
        outerFileName(scanner->getFileName()),
        outerLine(scanner->getLineNumber()) {}

  // Clears what the driver keeps of the previous statement.
  virtual void startStatement() {}

  // The scanner's next token. When every statement is asked, a statement
  // that does not begin with `queryToken` is handed that token first and
  // its own first token next (the scanner's text is still that token's).
  int scanToken(int queryToken) {
    if (heldToken >= 0) return std::exchange(heldToken, -1);
    int token = scanner->yylex();
    if (asking && atStatementStart && token != 0 && token != endOfRule && token != queryToken) {
      heldToken = token;
      token = queryToken;
    }
    atStatementStart = false;
    return token;
  }

 private:
  void refuse() {
    reportError("expression nested too deeply");
    ok = 0;
    refused = true;
  }

  // The generated parser gave up when its stacks were full, with the message
  // prefix composed where that happened: the statement is refused for its
  // depth like one the gauge stops, and its rest is skipped unless the parser
  // has already read its end.
  void refuseTooDeep() {
    if (refused) return;
    refuse();
    if (lastToken != endOfRule && lastToken != 0) skipStatement(lastToken);
  }

  // Reads on from the token up to the end of the statement or of the input;
  // answers that end.
  int skipStatement(int token) {
    while (token != 0 && token != endOfRule) token = scanner->yylex();
    return token;
  }

  const Error& noSymTab;
  const int endOfRule;
  // The token last handed to the generated parser (-1: none yet).
  int lastToken = -1;
  std::string outerFileName;
  int outerLine;
  // Every statement is a query (see scanToken).
  bool asking = false;
  bool atStatementStart = true;
  // A statement's first token, held back while the query token goes first.
  int heldToken = -1;
};

}  // namespace tarno
