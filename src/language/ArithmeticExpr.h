// A two-operand arithmetic term ("X + 1", "(A - B) * C", "N div 2"). It is a
// path, so it may stand wherever a path may; the translator turns it into an
// arithmetic step of the algebra.
#pragma once

#include <string>
#include <vector>

#include "language/Path.h"

namespace tarno {

class ArithmeticExpr : public Path {
 public:
  static const std::string ArithmeticExprString;

  // No operands, operator " ".
  ArithmeticExpr();
  // References both operands; op is "+", "-", "*", "div" or "/".
  ArithmeticExpr(Path* first, Path* second, std::string op);
  ArithmeticExpr(const ArithmeticExpr&);
  ~ArithmeticExpr() override;

  using Path::print;

  int isA(const std::string& className) const override;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  ArithmeticExpr* deepCopy() const override;
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  // Two arithmetic terms never compare as equal: always 1.
  int comp(const ParseTreeNode&) const override;
  // Operands that are variables or arithmetic terms must be safe; the term
  // binds nothing itself.
  int calcSafeVars(set<FSymbol>& bound, SymTab* symbols) override;
  // -1: not a step path.
  int giveLength() const override;
  Relative giveRelative() const override;
  // Passes the base to each relative operand, the first one first.
  void setBase(Path*) override;

  virtual std::string giveOperator() const;
  virtual Path* firstOperand() const;
  virtual Path* secondOperand() const;
  virtual void setFirstOperand(Path*);
  virtual void setSecondOperand(Path*);

 private:
  // A copy of other over the given first operand, which it takes over.
  ArithmeticExpr(const ArithmeticExpr& other, Path* first);
  // This term and the arithmetic terms nested in its first operands,
  // outermost first.
  std::vector<ArithmeticExpr*> chain() const;

  Path* first;
  Path* second;
  std::string op;
};

}  // namespace tarno
