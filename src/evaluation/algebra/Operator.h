// A node's operation in the algebra: takes the input relations of an
// expression node and the access layer and answers a new relation that
// belongs to the caller. Operators are built once per compiled rule body and
// computed once per evaluation of it; their kind is told by their name
// ("pred", "prop", "isa", "apply", "idmapper", "aggregation", "pi",
// "multipi", "minus", "merge", "sort").
#pragma once

#include <string>

#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"
#include "runtime/Error.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class OMAccess;
class Operand;

class Operator : public ManagedObject {
 public:
  Operator();
  Operator(std::string name, int arity);
  Operator(std::string name, int arity, leda_list<FSymbol>& pattern);
  ~Operator() override;

  // The operator's listing on debugChannel.
  virtual void display() const = 0;
  // A new relation owned by the caller, or null when the operator is unusable.
  virtual Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) = 0;
  virtual std::string getOperatorName() const;
  // Whether the operator's result is keyed by `variable`; `column` tells the
  // consumer where to find it (0 when nowhere else).
  virtual int representsHost(FSymbol& variable, int& column) const = 0;
  virtual Operator* enableLiteralFlag();
  virtual Operator* disableLiteralFlag();

  // The variables naming the result columns (the list itself).
  leda_list<FSymbol>& getPattern() { return pattern; }
  void setPattern(leda_list<FSymbol>& newPattern) { pattern = newPattern; }
  // Binding records for the consumer of this operator's result; the records
  // are shared, not copied, and belong to the operator that consumes them.
  leda_list<int*> getMapping() const { return mapping; }
  void setMapping(leda_list<int*>& records) { mapping = records; }
  int giveArity() const { return arity; }
  int giveLiteralFlag() const { return literalFlag; }

  // The process-wide trace: each operator lists itself and its result on
  // debugChannel while it is on.
  static void debugOn() { debugFlag = 1; }
  static void debugOff() { debugFlag = 0; }
  static int debugFlag;

  static const Error ToLessMemory;

 protected:
  // Counts one row of work; every thousand rows or so it looks at the cancel
  // request and the memory bound and answers true (and keeps answering true)
  // once either stops the statement.
  bool cancelled() {
    if (stopped) return true;
    if ((++ticks & 1023u) == 0 && breakRequested()) stopped = 1;
    return stopped != 0;
  }
  // Starts a computation: no cancel seen yet.
  void startWork() { stopped = 0; }
  // True when the computation stopped on a cancel request; its result must
  // then be left empty.
  bool wasCancelled() const { return stopped != 0; }
  static bool breakRequested();
  // Calls visit(row) for every row under every key of the input (in no
  // particular order) until a cancel request.
  template <class Visit>
  void forEachRow(Operand* input, Visit&& visit);
  // "contents of op#" number and the input's listing, on debugChannel.
  static void displayInput(Operand* input, int number, OMAccess* access);
  // "RESULT : " and the result's listing, on debugChannel.
  static void displayResultOf(Operand* result, OMAccess* access);
  // The texts of the variables, each after a blank and separated by ",".
  static std::string variablesText(const leda_list<FSymbol>& variables, OMAccess* access);

  std::string name;
  int arity;
  leda_list<Operand*> operands;  // the inputs of the latest computation, not locked
  leda_list<FSymbol> pattern;
  int literalFlag;
  leda_list<int*> mapping;

 private:
  unsigned ticks = 0;
  int stopped = 0;
};

// Replaces a relation filled before a cancel by an empty one of the same kind.
Operand* emptiedAfterCancel(Operand* result);

}  // namespace tarno

#include "evaluation/algebra/Operand.h"
#include "evaluation/algebra/RowStore.h"

namespace tarno {

template <class Visit>
void Operator::forEachRow(Operand* input, Visit&& visit) {
  RowStore* rows = input ? input->giveContextRows() : nullptr;
  if (!rows) return;
  for (std::uint32_t r = 0; r < rows->rowCount() && !cancelled(); ++r) visit(rows->row(r), r);
}

}  // namespace tarno
