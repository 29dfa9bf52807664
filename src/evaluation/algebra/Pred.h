// The operator of a predicate literal p(t1, ..., tn): a stored predicate, a
// built-in, or "perl". Every row is filed under UndefinedObject, since a
// predicate has no host.
#pragma once

#include <string>
#include <vector>

#include "evaluation/algebra/BaseOperator.h"

namespace tarno {

class SetOperand;
class wPerl;

class Pred : public BaseOperator {
 public:
  // The lists are those of BaseOperator from n on; first and k are the
  // parser's two separators of a "perl" term (k: the number of leading code
  // and input arguments; both 0 for other predicates).
  Pred(std::string name, int arity, FSymbol p, int n, leda_list<int*>& variableEqualities,
       leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
       leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
       leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
       int first, int k, leda_list<int*>& bindings, leda_list<int>& piFlags);
  // An unusable operator: its compute answers null.
  Pred();
  ~Pred() override;

  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  // A predicate has no host.
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;
  // One match (or Perl call) with the current arguments.
  virtual void internalCompute();
  // Runs the Perl code of a "perl" literal; an iterator over the rows it
  // yields, or null.
  Iterator* handlePerl(InternalName* arguments, int arity);
  // The same for any access layer: arguments are the code, the inputs (up
  // to position k) and the outputs (up to arity).
  static Iterator* handlePerl(OMAccess& access, const InternalName* arguments, int arity, int k);
  // The interpreter every "perl" literal runs in, built at first use; null
  // when it cannot be built.
  static wPerl* perl();

 private:
  FSymbol predicate;
  SetOperand* result;
  std::vector<InternalName> row;
  std::vector<InternalName> arguments;
  int k;
  std::string predicateName;
  // A stored predicate matched without inputs whose every position is a
  // constant or a column of the result: its rows, distinct in the object
  // base, stay distinct, and are filed without the duplicate test.
  bool distinctRows = false;
};

}  // namespace tarno
