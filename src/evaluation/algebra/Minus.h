// Negation in rule bodies: the rows of the left relation (the positive part
// of the body so far) that no row of the right relation (the negated
// literal) agrees with on the right variables, projected onto the result
// pattern. A negated literal without variables is an existence test.
#pragma once

#include <vector>

#include "evaluation/algebra/Operator.h"
#include "evaluation/algebra/RowStore.h"

namespace tarno {

class Minus : public Operator {
 public:
  // left, right: the inputs' patterns; result: the operator's pattern;
  // alwaysEmpty 1 for a negated bare variable, which is always false.
  // Right variables that the left pattern does not bind are reported as
  // NoBinding, and the operator then always answers the empty result.
  Minus(std::string name, leda_list<FSymbol> left, leda_list<FSymbol> right, leda_list<FSymbol> result, int arity,
        int alwaysEmpty);
  ~Minus() override;

  // A new SetOperand, or for an existence test that holds, the left input
  // itself (with one more reference) when its pattern is the result pattern.
  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;

  // Fills the result for the case with right variables.
  virtual void internalCompute(Operand* result);
  // Whether a right row agrees with the current left row on every pair.
  virtual int appearsOnRightSide();

  static const Error NoBinding;

 private:
  struct Pair {
    int left, right;  // 1-based columns
  };

  OMAccess* access;
  leda_list<FSymbol> rightVariables;
  int alwaysEmpty;
  int ok;
  std::vector<InternalName> resultRow;
  std::vector<Pair> pairs;
  std::vector<int> resultColumns;  // per result column, its 1-based left column
  Operand* left;
  Operand* right;
  // The right rows projected onto the pairs' right columns, hashed; and the
  // current left row projected onto the pairs' left columns.
  RowStore rightIndex;
  std::vector<InternalName> probe;
  const InternalName* currentLeftRow;
};

}  // namespace tarno
