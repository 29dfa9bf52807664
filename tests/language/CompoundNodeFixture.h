// Shared fixture of the tests of compound nodes (molecules, path steps,
// method specifications and results, arithmetic and aggregate terms): a
// program table, a rule's variable table, small builders for terms, and
// printing into a string.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "language/FLiteral.h"
#include "language/FMolecule.h"
#include "language/MSpec.h"
#include "language/MethAppl.h"
#include "language/MethRef.h"
#include "language/Reference.h"
#include "language/SSpec.h"
#include "language/WexaMSpec.h"
#include "language/WexaMolecule.h"
#include "language/WexaReference.h"
#include "language/FLiteralList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/ParseTreeNode.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno::testing {

// Releases the one reference a test holds when it goes out of scope.
template <class T>
struct Held {
  T* node;
  explicit Held(T* n) : node(n) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() { MemoryManager::release(node); }
  T* operator->() const { return node; }
  T& operator*() const { return *node; }
  T* get() const { return node; }
};

class CompoundNodeTest : public ::testing::Test {
 protected:
  CompoundNodeTest() : symbols(new SymTab), variables(new SymTab) { symbols->initObjects(); }
  ~CompoundNodeTest() override {
    MemoryManager::release(symbols);
    MemoryManager::release(variables);
  }

  // A constant (or, with arguments, a function term) of the program table.
  FunctionTerm* c(const std::string& name, std::initializer_list<Path*> args = {}) {
    leda_list<Path*>* list = args.size() ? list_(args) : nullptr;
    auto* t = new FunctionTerm(symbols->getFSymbol(name, InternalName::FunctionSym, args.size()), list);
    release_(args);
    return t;
  }
  // A variable of the rule table.
  FVar* v(const std::string& name) {
    return new FVar(variables->getFSymbol(name, InternalName::Variable, 0));
  }
  FSymbol varSym(const std::string& name) { return variables->getFSymbol(name, InternalName::Variable, 0); }
  // A predicate term p(args) as a body literal.
  FLiteral* lit(const std::string& pred, std::initializer_list<Path*> args) {
    auto* p = new PTerm(symbols->getFSymbol(pred, InternalName::PredicateSym, args.size()), list_(args), 0, 0);
    release_(args);
    auto* l = new FLiteral(p, false, false);
    MemoryManager::release(p);
    return l;
  }
  // A fresh list holding the given nodes; the caller keeps its references.
  static leda_list<Path*>* list_(std::initializer_list<Path*> items) {
    auto* l = new leda_list<Path*>;
    for (Path* p : items) l->append(p);
    return l;
  }
  // Gives back the creator's references of nodes whose holder locked them.
  template <class T>
  static void release_(std::initializer_list<T*> items) {
    for (T* p : items) MemoryManager::release(p);
  }

  // Method specifications; every node passed in is handed over.
  SSpec* sspec(Path* method, ArrowType arrow, Path* value, std::initializer_list<Path*> args = {}) {
    leda_list<Path*>* a = args.size() ? list_(args) : nullptr;
    auto* s = new SSpec(method, NoAxis, a, arrow, value);
    delete a;
    release_(args);
    release_({method, value});
    return s;
  }
  MSpec* mspec(Path* method, ArrowType arrow, std::initializer_list<Path*> values, std::initializer_list<Path*> args = {},
               Axis axis = NoAxis, bool wexa = false) {
    leda_list<Path*>* a = args.size() ? list_(args) : nullptr;
    leda_list<Path*>* vs = list_(values);
    MSpec* s = wexa ? new WexaMSpec(method, axis, a, arrow, vs) : new MSpec(method, axis, a, arrow, vs);
    delete a;
    delete vs;
    release_(args);
    release_(values);
    release_({method});
    return s;
  }
  // A molecule over the given host and entries; every node is handed over.
  template <class M = FMolecule>
  M* mol(Path* host, std::initializer_list<Spec*> specs, Path* superclass = nullptr,
         InheritanceType inh = InhNone, bool withList = true) {
    leda_list<Spec*>* l = nullptr;
    if (withList) {
      l = new leda_list<Spec*>;
      for (Spec* s : specs) l->append(s);
    }
    M* m;
    if constexpr (std::is_same_v<M, WexaMolecule>)
      m = new WexaMolecule(host, superclass, l, inh, nullptr);
    else
      m = new FMolecule(host, superclass, l, inh);
    delete l;
    release_(specs);
    release_({host, superclass});
    return m;
  }
  // A path step host.method@(args); every node is handed over.
  template <class R = Reference>
  R* step(Path* host, Path* method, ArrowType arrow, std::initializer_list<Path*> args = {}, Axis axis = NoAxis) {
    auto* appl = new MethAppl(method, args.size() ? list_(args) : nullptr, axis);
    auto* ref = new MethRef(appl, arrow);
    auto* r = new R(host, ref);
    release_(args);
    release_({host, method});
    MemoryManager::release(appl);
    MemoryManager::release(ref);
    return r;
  }

  // The node's source form with the fixture's tables (or raw identifiers).
  std::string text(const ParseTreeNode* node, bool withTables = true) {
    std::ostringstream out;
    {
      OutputChannel ch;
      auto* stream = new FLSysOStreamImpl<std::ostringstream>(out, 0);
      ch.setStream(stream);
      MemoryManager::release(stream);
      node->print(ch, withTables ? symbols : nullptr, withTables ? variables : nullptr);
    }
    return out.str();
  }
  template <class R>
  std::string resultText(const R* result) {
    std::ostringstream out;
    {
      OutputChannel ch;
      auto* stream = new FLSysOStreamImpl<std::ostringstream>(out, 0);
      ch.setStream(stream);
      MemoryManager::release(stream);
      result->print(ch, symbols, variables);
    }
    return out.str();
  }
  // The variable names of a node's giveVars list, comma-separated.
  std::string varNames(const ParseTreeNode* node) {
    leda_list<FSymbol>* vars = node->giveVars();
    std::string s;
    for (const FSymbol& x : *vars) s += (s.empty() ? "" : ",") + variables->getName(x);
    delete vars;
    return s;
  }
  std::string boundNames(const set<FSymbol>& bound) {
    std::string s;
    for (const FSymbol& x : bound) s += (s.empty() ? "" : ",") + variables->getName(x);
    return s;
  }

  SymTab* symbols;
  SymTab* variables;
};

}  // namespace tarno::testing
