// The operator of a class-membership or subclass atom, object : class or
// object :: class, answered over the transitive hierarchy; rows are filed
// under the object.
#pragma once

#include <vector>

#include "evaluation/algebra/BaseOperator.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class SetOperand;

class Isa : public BaseOperator {
 public:
  Isa(std::string name, int arity, InheritanceType kind, int n, leda_list<int*>& variableEqualities,
      leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
      leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
      leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
      leda_list<int*>& bindings, leda_list<int>& piFlags);
  // An unusable operator: its compute answers null.
  Isa();
  ~Isa() override;

  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  // True for the variable of the object.
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;
  virtual void internalCompute();

 private:
  InheritanceType kind;
  SetOperand* result;
  std::vector<InternalName> row;
  FSymbol hostVariable;
  std::vector<InternalName> arguments;
};

}  // namespace tarno
