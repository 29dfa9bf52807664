// Projection on one variable.
#include "evaluation/algebra/Pi.h"

#include "evaluation/algebra/Operand2.h"
#include "runtime/OutputChannel.h"

namespace tarno {

Pi::Pi(std::string name, int arity, FSymbol variable)
    : Operator(std::move(name), arity), variable(variable), input(nullptr), access(nullptr) {
  pattern.append(variable);
}

Operand* Pi::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  startWork();
  access = om;
  Operand* result = new Operand2();
  // Only the first operand is read; any further inputs are ignored.
  input = inputs.empty() ? nullptr : inputs.head();
  if (!input) return result;
  if (debugFlag) display();
  // The pattern counts its variables from 1, so rank 2 becomes row index 1. A rank of 0 becomes -1
  // and leaves the result empty.
  int column = input->getContextPattern()->rank(variable) - 1;
  if (column < 0) return result;
  // The value itself becomes the key, with no row beside it.
  forEachRow(input, [&](const InternalName* row, std::uint32_t) { result->insert(row[column], nullptr); });
  // The call may answer another operand, so its return value must replace result.
  if (wasCancelled()) result = emptiedAfterCancel(result);
  if (debugFlag) displayResultOf(result, access);
  return result;
}

int Pi::representsHost(FSymbol& other, int& column) const {
  column = 0;
  return other == variable ? 1 : 0;
}

void Pi::display() const {
  debugChannel << "\n" << "Pi(" << variable << ",op#1) " << "\n";
  displayInput(input, 1, access);
}

}  // namespace tarno
