// The projection of the current relation on one variable: the set of that
// variable's values, as single objects.
#pragma once

#include "evaluation/algebra/Operator.h"

namespace tarno {

class Pi : public Operator {
 public:
  Pi(std::string name, int arity, FSymbol variable);

  // A new Operand2; empty without input or when the input lacks the variable.
  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;

 private:
  FSymbol variable;
  Operand* input;
  OMAccess* access;
};

}  // namespace tarno
