// The operator of an aggregate term: groups the rows of the aggregate's body
// by the values of its group variables and files each group's row under the
// group's aggregate value ("min", "max", "sum", "avg", "count"); "nest"
// files the distinct group rows under UndefinedObject.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "evaluation/algebra/Operator.h"

namespace tarno {

class Aggregation : public Operator {
 public:
  // The running state of one group of "sum" and "avg": the sum is kept as an
  // integer while every contribution is an integer, else as a double.
  struct agginfo {
    std::int64_t integerSum = 0;
    double sum = 0;
    bool exact = true;
    int count = 0;
  };

  Aggregation(std::string name, int arity, std::string aggregate, FSymbol aggregated, leda_list<FSymbol> grouping);

  // A new SetOperand over the group variables; null without input.
  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;

 private:
  void minMax(Operand* result, bool minimum);
  void sumAvg(Operand* result, bool average);
  void count(Operand* result);
  void nest(Operand* result);
  // Calls visit(row) for every row of the input, key by key, in order.
  template <class Visit>
  void eachRow(Visit&& visit);
  // The aggregated value of a row, as the literal a text node stands for.
  InternalName valueOf(const InternalName* row) const;
  void takeGroupRow(const InternalName* row);

  FSymbol aggregated;
  Operand* input;
  OMAccess* access;
  std::string aggregate;
  int valueColumn;
  std::vector<int> groupColumns;
  std::vector<InternalName> groupRow;
};

}  // namespace tarno
