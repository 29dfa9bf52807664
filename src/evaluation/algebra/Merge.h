// The join of two relations into the rows a rule body has found so far. One
// of four strategies runs per computation, in this order: a test without
// result columns, a hash join on a variable both inputs share, a projection
// of the one input that carries result variables, and nested loops over all
// key and row combinations. Every row is filed under UndefinedObject; input
// keys never reach the result.
#pragma once

#include <cstdint>
#include <vector>

#include "evaluation/algebra/BaseOperator.h"

namespace tarno {

class RowStore;
class SetOperand;

class Merge : public BaseOperator {
 public:
  // The lists of BaseOperator, with the total width of both inputs after
  // the two sets (it takes part in no computation).
  Merge(std::string name, int arity, int n, leda_list<int*>& variableEqualities, leda_list<int*>& atomEqualities,
        leda_list<int*>& joins, leda_list<int*>& matchVariables, leda_list<int*>& operandVariables,
        leda_list<int>& constantPositions, leda_list<FSymbol>& constants, leda_list<int>& keyPositions,
        leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly, int total,
        leda_list<int*>& bindings, leda_list<int>& piFlags);
  ~Merge() override;

  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  // A join result is never keyed by a host variable.
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;

  // The nested loops over the context rows for the current keys.
  virtual void internalCompute();
  // The variables of the first input's pattern that the last input's pattern has too.
  virtual void varsIntersection(leda_list<Operand*>& inputs, set<FSymbol>& shared);
  // The test without result columns for the current keys.
  virtual int checkEquality();
  // The hash join of the first and the second input on one shared variable.
  virtual void sortMerge(Operand* first, Operand* second, FSymbol variable);
  // Whether the input's pattern holds a variable of the result pattern.
  virtual int isrelevant(Operand* input);
  // Every row of one input projected onto the result pattern.
  virtual void copy(Operand* input);

 private:
  // Whether the compiled columns fit the inputs' widths.
  bool tablesFitInputs() const;
  // The row numbers of the contexts' groups under the current keys; false
  // when some context has no group there.
  bool contextGroups();
  // Tests the join conditions on the current context rows.
  bool joinHolds() const;
  void insertOutputRow();
  // Whether some combination of context rows satisfies every join condition.
  bool someContextCombination();
  // Calls visit() for every combination of the context rows under the
  // current keys until it answers true.
  template <class Visit>
  void forEachContextCombination(Visit&& visit);

  SetOperand* result;
  int inputWidth;
  std::vector<InternalName> resultRow;
  // Per context input: its store, its current group and row.
  std::vector<RowStore*> contextStores;
  std::vector<std::uint32_t> contextGroup;
  std::vector<const InternalName*> contextRow;
  std::vector<std::uint32_t> contextAt;
  // The hash index of the join: open addressing over rows of the second
  // input, each slot the first of a chain of rows with one value.
  std::vector<std::uint32_t> indexTable;
  std::vector<std::uint32_t> indexNext;
};

}  // namespace tarno
