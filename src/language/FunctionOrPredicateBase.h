// A symbol with an optional argument list: the shared inner part of function
// terms and predicate terms. It prints lists built from cons and nil in list
// syntax ("[a,b]", "[a|X]").
#pragma once

#include "language/ParseTreeNode.h"

namespace tarno {

class Path;

class FunctionOrPredicateBase : public ParseTreeNode {
 public:
  static const std::string FunctionOrPredicateBaseString;

  // Takes over the list object and references each non-null element.
  FunctionOrPredicateBase(const FSymbol& symbol, leda_list<Path*>* arguments);
  // Deep copies of the non-null arguments; on failure the copy has no list.
  FunctionOrPredicateBase(const FunctionOrPredicateBase&);
  // Another symbol over the same argument nodes (a new list, one new
  // reference per element).
  FunctionOrPredicateBase(const FSymbol& symbol, const FunctionOrPredicateBase& other);
  ~FunctionOrPredicateBase() override;

  using ParseTreeNode::print;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FunctionOrPredicateBase* deepCopy() const override;
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int isA(const std::string& className) const override;

  virtual FSymbol giveSymbol() const;
  virtual void changeSymbol(FSymbol);
  // The list itself, not a copy; null without an argument list.
  virtual leda_list<Path*>* giveArguments() const;
  // The rest of a list from this cell on; first writes the opening "[".
  virtual void printListEnd(OutputChannel&, SymTab* symbols, SymTab* variables, int first) const;

 private:
  // A copy of other with deep copies of its arguments, the last one only
  // when withLast.
  FunctionOrPredicateBase(const FunctionOrPredicateBase& other, bool withLast);
  // The body of the last argument when that is a function term, else null.
  static const FunctionOrPredicateBase* lastBody(const leda_list<Path*>* arguments);
  // Releases the arguments and goes without a list.
  void dropArguments();

  FSymbol symbol;
  leda_list<Path*>* arguments;
};

}  // namespace tarno
