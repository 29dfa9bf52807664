// An aggregate term: "count{X [G] ; p(X, G)}". The operator names the
// aggregation, X is the aggregated variable, G the grouping variables and the
// body's answers are aggregated. The aggregated variable and the body's
// variables stay local to the term.
#pragma once

#include <string>

#include "language/Path.h"

namespace tarno {

class FLiteralList;

class AggExpr : public Path {
 public:
  static const std::string AggExprString;

  // No body, operator " ".
  AggExpr();
  // References the body; copies the symbol, the text and the grouping list.
  AggExpr(FLiteralList* body, FSymbol aggregated, std::string op, leda_list<FSymbol> groups);
  AggExpr(const AggExpr&);
  ~AggExpr() override;

  using Path::print;

  int isA(const std::string& className) const override;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  AggExpr* deepCopy() const override;
  // The operator and the aggregated variable; body and groups take no part.
  int deepEqual(ParseTreeNode&) override;
  // Only the grouping variables.
  void appendVars(leda_list<FSymbol>&) const override;
  // Two aggregates never compare as equal: always 1.
  int comp(const ParseTreeNode&) const override;
  // Binds the grouping variables.
  int calcSafeVars(set<FSymbol>& bound, SymTab* symbols) override;
  // -1: not a step path.
  int giveLength() const override;
  // Always absolute.
  Relative giveRelative() const override;

  virtual std::string giveOperator() const;
  virtual FLiteralList* giveOperand() const;
  virtual FSymbol giveSymbol() const;
  virtual leda_list<FSymbol> giveGroupVar() const;

 private:
  FLiteralList* body;
  FSymbol symbol;
  std::string op;
  leda_list<FSymbol> groupVar;
};

}  // namespace tarno
