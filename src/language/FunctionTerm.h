// A constant, string, number, function term or list cell: an identifier term
// over a symbol and an optional argument list.
#pragma once

#include "language/FunctionOrPredicateBase.h"
#include "language/IdTerm.h"

namespace tarno {

class FunctionTerm : public IdTerm {
 public:
  static const std::string FunctionTermString;

  // The body is built from both; the list is taken over.
  FunctionTerm(const FSymbol& symbol, leda_list<Path*>* arguments);
  FunctionTerm(const FunctionTerm&);
  // A copy of the term over the given body, which it takes over.
  FunctionTerm(const FunctionTerm&, FunctionOrPredicateBase* body);
  ~FunctionTerm() override;

  using ParseTreeNode::print;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FunctionTerm* deepCopy() const override;
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int subsume(IdTerm* other, leda_dictionary<FSymbol, IdTerm*>& bindings) override;
  int isA(const std::string& className) const override;

  virtual FSymbol giveValue() const;
  virtual leda_list<Path*>* giveArguments() const;
  virtual void printListEnd(OutputChannel&, SymTab* symbols, SymTab* variables) const;

  const FunctionOrPredicateBase* giveBody() const { return body; }

 private:
  FunctionOrPredicateBase* body;
};

}  // namespace tarno
