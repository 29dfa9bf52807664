// The common base of every node of the program representation. A node prints
// itself in source syntax, copies itself deeply, lists its variables, orders
// itself against other nodes (first by class name, then by its class's comp)
// and answers whether it can be evaluated once a set of variables is bound.
#pragma once

#include <string>

#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"
#include "runtime/Error.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class OutputChannel;
class SymTab;

class ParseTreeNode : public FLSysObject {
 public:
  static const std::string ParseTreeNodeString;

  ParseTreeNode();
  ParseTreeNode(const ParseTreeNode&);
  ~ParseTreeNode() override;

  // Prints the node in source syntax with both tables null.
  void display(OutputChannel&) override;
  // Writes "a" and the class name ("aFRule").
  void print(OutputChannel&) const override;
  int isA(const std::string& className) const override;

  // Writes the node in source syntax: constants from symbols, variables from
  // variables; a null table writes raw identifiers.
  virtual void print(OutputChannel&, SymTab* symbols, SymTab* variables) const = 0;
  // A new node of the same class with copies of all children (one reference
  // for the caller); null when a copy failed.
  virtual ParseTreeNode* deepCopy() const = 0;
  // A new list of the node's variables, each once, in order of occurrence.
  virtual leda_list<FSymbol>* giveVars() const;
  virtual bool operator==(const ParseTreeNode&) const;
  virtual bool operator!=(const ParseTreeNode&) const;
  virtual bool operator<(const ParseTreeNode&) const;
  virtual bool operator>(const ParseTreeNode&) const;
  virtual bool operator<=(const ParseTreeNode&) const;
  virtual bool operator>=(const ParseTreeNode&) const;
  virtual int deepEqual(ParseTreeNode&);
  virtual void appendVars(leda_list<FSymbol>&) const = 0;
  // The total order of nodes: class name, then comp.
  virtual int preComp(const ParseTreeNode&) const;
  // -1, 0 or 1 against a node of the same class (-2: no order).
  virtual int comp(const ParseTreeNode&) const = 0;
  // 1 when the node can be evaluated with bound already bound; then adds the
  // variables it binds. 0 when not yet evaluable.
  virtual int calcSafeVars(set<FSymbol>& bound, SymTab* symbols);
  virtual void addVariables(set<FSymbol>&);
  virtual int allVarsBounded(set<FSymbol>&);
  // The node without empty molecule brackets (borrowed).
  virtual ParseTreeNode* stripEmptyBrackets();

  static int compInts(long a, long b);
  // The order of two lists of nodes: a missing list first, then by length,
  // then node by node (preComp; a missing node before any node).
  template <class Node>
  static int compLists(const leda_list<Node*>* a, const leda_list<Node*>* b);

  const std::string* giveClassName() const { return className; }

  static const Error OutOfMemory;
  static const Error FProgramGiveVarsCalled;
  static const Error NoOrderPossible;
  static const Error FTermPrintCalled;
  static const Error NotOnlyFacts;
  static const Error NoQuery;

 protected:
  const std::string* className;
};

template <class Node>
int ParseTreeNode::compLists(const leda_list<Node*>* a, const leda_list<Node*>* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  int byLength = compInts(a->length(), b->length());
  if (byLength != 0) return byLength;
  for (auto i = a->first(), j = b->first(); i; i = a->succ(i), j = b->succ(j)) {
    Node* x = a->inf(i);
    Node* y = b->inf(j);
    if (x == y) continue;
    if (!x || !y) return x ? 1 : -1;
    int r = x->preComp(*y);
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace tarno
