// The operator of a path step host.method@(arguments) and of an arithmetic
// expression: both denote an object, the method's value (each member of a
// set value) or the arithmetic result, under which the rows are filed.
#pragma once

#include <vector>

#include "evaluation/algebra/BaseOperator.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class SetOperand;

class Apply : public BaseOperator {
 public:
  Apply(std::string name, int arity, MethodType type, Axis axis, int n, leda_list<int*>& variableEqualities,
        leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
        leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
        leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
        leda_list<int*>& bindings, leda_list<int>& piFlags);
  // An unusable operator: its compute answers null.
  Apply();
  ~Apply() override;

  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;
  virtual void internalCompute();

 private:
  SetOperand* result;
  MethodType type;
  Axis axis;
  std::vector<InternalName> row;
  std::vector<InternalName> arguments;  // the atom positions and the free result position
};

}  // namespace tarno
