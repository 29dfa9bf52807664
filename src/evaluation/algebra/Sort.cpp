// Re-keying by one variable.
#include "evaluation/algebra/Sort.h"

#include "evaluation/algebra/SetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

Sort::Sort(std::string name, int arity, FSymbol variable, leda_list<FSymbol>& pattern)
    : Operator(std::move(name), arity, pattern), variable(variable), input(nullptr), access(nullptr) {}

Operand* Sort::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  startWork();
  access = om;
  input = inputs.empty() ? nullptr : inputs.head();
  if (!input) return nullptr;
  if (debugFlag) display();
  leda_list<FSymbol>* inputPattern = input->getContextPattern();
  Operand* result = new SetOperand(*inputPattern, Operand::RowSet);
  // rank counts from 1 and answers 0 for a variable not in the pattern, which becomes -1 here. For
  // pattern (X, Y, Z) and variable Y the rank is 2 and the column 1, so row (a, b, c) is filed
  // whole under b.
  int column = inputPattern->rank(variable) - 1;
  if (column < 0) return result;
  forEachRow(input, [&](const InternalName* row, std::uint32_t) { result->insert(row[column], row); });
  // The pointer must be replaced, since a cancelled run has filed only some of the rows.
  if (wasCancelled()) result = emptiedAfterCancel(result);
  if (debugFlag) displayResultOf(result, access);
  return result;
}

// The new keys have a single column, so the column is 0 whatever the answer.
int Sort::representsHost(FSymbol& other, int& column) const {
  column = 0;
  return other == variable ? 1 : 0;
}

void Sort::display() const {
  debugChannel << "\n" << "Sort(" << variable << ",op#1) " << "\n";
  displayInput(input, 1, access);
}

}  // namespace tarno
