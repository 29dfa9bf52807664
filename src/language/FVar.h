// A variable of a rule (symbol type 5, or 6 for a don't-care variable).
// Anonymous variables ("_#" names) print as "_".
#pragma once

#include "language/IdTerm.h"

namespace tarno {

class FVar : public IdTerm {
 public:
  static const std::string FVarString;

  explicit FVar(const FSymbol& symbol);
  FVar(const FVar&);
  ~FVar() override;

  using ParseTreeNode::print;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FVar* deepCopy() const override;
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int calcSafeVars(set<FSymbol>& bound, SymTab* symbols) override;
  int subsume(IdTerm* other, leda_dictionary<FSymbol, IdTerm*>& bindings) override;
  int isA(const std::string& className) const override;

  virtual FSymbol giveRepresentation() const;
  // With parenthesizeValue set, a value name holding "." or "!" is written in
  // parentheses (the answer printer's table names variables by their values).
  virtual void print(OutputChannel&, SymTab* symbols, SymTab* variables, int parenthesizeValue) const;

 private:
  FSymbol symbol;
};

}  // namespace tarno
