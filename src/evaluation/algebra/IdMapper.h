// The operator of an id-term f(t1, ..., tn): the stored terms of f that fit
// the argument pattern, filed under the identifiers they name, with rows
// binding the term's variables.
#pragma once

#include <vector>

#include "evaluation/algebra/BaseOperator.h"

namespace tarno {

class SetOperand;

class IdMapper : public BaseOperator {
 public:
  // The lists after f are those of BaseOperator from n on.
  IdMapper(std::string name, int arity, FSymbol f, int n, leda_list<int*>& variableEqualities,
           leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
           leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
           leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
           leda_list<int*>& bindings, leda_list<int>& piFlags);
  // An unusable operator: its compute answers null.
  IdMapper();
  ~IdMapper() override;

  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  // An id-term stands for no host variable.
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;
  // One match with the current arguments; its rows go into the result.
  virtual void internalCompute();

 private:
  FSymbol function;
  SetOperand* result;
  std::vector<InternalName> row;
  std::vector<InternalName> arguments;
};

}  // namespace tarno
