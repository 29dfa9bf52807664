// Re-keying: the rows of a relation filed under the values of one variable,
// all their columns kept.
#pragma once

#include <vector>

#include "evaluation/algebra/Operator.h"

namespace tarno {

class Sort : public Operator {
 public:
  // pattern: the pattern of the relation to be re-keyed.
  Sort(std::string name, int arity, FSymbol variable, leda_list<FSymbol>& pattern);

  // A new SetOperand over the input's pattern; null without input; empty
  // when the input lacks the variable.
  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;

 private:
  FSymbol variable;
  Operand* input;
  OMAccess* access;
};

}  // namespace tarno
