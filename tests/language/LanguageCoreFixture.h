// Shared fixture of the language-core tests: a program table (with the
// predefined symbols), a rule's variable table, builders for terms, literals
// and rules, printing into a string, and the last reported error.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "language/FLiteralList.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno::langtest {

// Writes through a private channel into a string.
class Printout {
 public:
  Printout() : channel(new OutputChannel) {
    auto* stream = new FLSysOStreamImpl<std::ostringstream>(buffer, 0);
    channel->setStream(stream);
    MemoryManager::release(stream);
  }
  ~Printout() { MemoryManager::release(channel); }
  OutputChannel& out() { return *channel; }
  std::string text() const { return buffer.str(); }

 private:
  std::ostringstream buffer;
  OutputChannel* channel;
};

// Every report replaces the handler's actual error, so a test can read the
// last one; reports are not shown.
class ErrorWatch {
 public:
  ErrorWatch() : mask(CentralErrorHandler.giveSeriousnessMask()), strategy(CentralErrorHandler.giveReplacementStrategy()) {
    CentralErrorHandler.SetOutputFilter(0);
    CentralErrorHandler.SetReplacementStrategy(ErrorHandler::ReplaceAlways);
    CentralErrorHandler.Reset();
  }
  ~ErrorWatch() {
    CentralErrorHandler.SetOutputFilter(mask);
    CentralErrorHandler.SetReplacementStrategy(strategy);
    CentralErrorHandler.Reset();
  }
  void reset() { CentralErrorHandler.Reset(); }
  std::string lastId() const { return CentralErrorHandler.Actual().giveId(); }

 private:
  int mask;
  ErrorHandler::ReplacementType strategy;
};

class LanguageCoreTest : public ::testing::Test {
 protected:
  LanguageCoreTest() : symbols(new SymTab), variables(new SymTab) { symbols->initObjects(); }
  ~LanguageCoreTest() override {
    MemoryManager::release(symbols);
    MemoryManager::release(variables);
  }

  // Every builder answers a node with one reference for the test; nodes
  // passed in as arguments are handed over.
  FunctionTerm* c(const std::string& name, std::initializer_list<Path*> args = {}) {
    return term(symbols->getFSymbol(name, InternalName::FunctionSym, static_cast<int>(args.size())), args);
  }
  FunctionTerm* str(const std::string& quotedText) {
    return term(symbols->getFSymbol(quotedText, InternalName::StringValue, 0), {});
  }
  FunctionTerm* num(const std::string& digits) {
    return term(symbols->getFSymbol(digits, InternalName::IntegerValue, 0), {});
  }
  FunctionTerm* term(const FSymbol& symbol, std::initializer_list<Path*> args) {
    auto* t = new FunctionTerm(symbol, args.size() ? list(args) : nullptr);
    handOver(args);
    return t;
  }
  FunctionTerm* cons(Path* head, Path* tail) { return term(FSymbol::cons, {head, tail}); }
  FunctionTerm* nil() { return term(FSymbol::nilsym, {}); }
  FVar* v(const std::string& name) { return new FVar(var(name)); }
  FSymbol var(const std::string& name) { return variables->getFSymbol(name, InternalName::Variable, 0); }
  PTerm* p(const std::string& name, std::initializer_list<Path*> args) {
    return pred(symbols->getFSymbol(name, InternalName::PredicateSym, static_cast<int>(args.size())), args);
  }
  PTerm* builtin(const std::string& name, std::initializer_list<Path*> args, int sep1 = 0, int sep2 = 0) {
    return pred(symbols->getFSymbol(name, InternalName::BuiltInSym, static_cast<int>(args.size())), args, sep1,
                sep2);
  }
  PTerm* pred(const FSymbol& symbol, std::initializer_list<Path*> args, int sep1 = 0, int sep2 = 0) {
    auto* t = new PTerm(symbol, list(args), sep1, sep2);
    handOver(args);
    return t;
  }
  FLiteral* lit(FTerm* body, bool negated = false) {
    auto* l = new FLiteral(body, negated, false);
    MemoryManager::release(body);
    return l;
  }
  FLiteralList* body(std::initializer_list<FLiteral*> literals) {
    auto* b = new FLiteralList(nullptr);
    for (FLiteral* l : literals) {
      b->append(l);
      MemoryManager::release(l);
    }
    return b;
  }
  FTermList* head(std::initializer_list<FTerm*> terms) {
    auto* h = new FTermList(nullptr);
    for (FTerm* t : terms) {
      h->append(t);
      MemoryManager::release(t);
    }
    return h;
  }
  // A rule over the fixture's variable table; head and body handed over.
  FRule* rule(FTermList* h, FLiteralList* b) {
    auto* r = new FRule(h, b, variables, "test.flp", 1, false);
    MemoryManager::release(h);
    MemoryManager::release(b);
    return r;
  }

  std::string show(const ParseTreeNode* node) {
    Printout printout;
    node->print(printout.out(), symbols, variables);
    return printout.text();
  }

  static leda_list<Path*>* list(std::initializer_list<Path*> items) {
    auto* l = new leda_list<Path*>;
    for (Path* item : items) l->append(item);
    return l;
  }
  static void handOver(std::initializer_list<Path*> items) {
    for (Path* item : items) MemoryManager::release(item);
  }

  SymTab* symbols;
  SymTab* variables;
};

// Releases the test's reference when it goes out of scope.
template <class T>
class Held {
 public:
  explicit Held(T* node) : node(node) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() { MemoryManager::release(node); }
  T* operator->() const { return node; }
  T* get() const { return node; }

 private:
  T* node;
};

}  // namespace tarno::langtest
