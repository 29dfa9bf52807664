// The projection of the current relation on several variables: the flat set
// of rows a query answers with.
#pragma once

#include <vector>

#include "evaluation/algebra/Operator.h"

namespace tarno {

class MultiPi : public Operator {
 public:
  MultiPi(std::string name, int arity, leda_list<FSymbol> variables);

  // A new TupleSetOperand; empty without input or when the input lacks one
  // of the variables.
  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  // True for a variable of the pattern; the column comes from the mapping
  // list, when it has an entry at the variable's position.
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;

 private:
  Operand* input;
  std::vector<int> columns;  // per result variable, its 1-based column in the input
  std::vector<InternalName> resultRow;
  OMAccess* access;
};

}  // namespace tarno
