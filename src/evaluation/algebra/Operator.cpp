// The common part of all operators: name, pattern, mapping, literal flag,
// the process-wide trace switch and the cancel test.
#include "evaluation/algebra/Operator.h"

#include "evaluation/algebra/Operand2.h"
#include "evaluation/algebra/SetOperand.h"
#include "evaluation/algebra/TupleSetOperand.h"
#include "runtime/MemoryBound.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Shared by all operators, so switching it affects every operator in the process at once.
int Operator::debugFlag = 0;

const Error Operator::ToLessMemory(
    6, 10, Error::RealError, "ToLessMemory",
    "To less memory to create result of operation, no guarantee that following results were correct computed ",
    "Operator::initializeResult() ", "");

Operator::Operator() : name("operator"), arity(0), literalFlag(0) {}

Operator::Operator(std::string name, int arity) : name(std::move(name)), arity(arity), literalFlag(0) {}

Operator::Operator(std::string name, int arity, leda_list<FSymbol>& pattern)
    : name(std::move(name)), arity(arity), pattern(pattern), literalFlag(0) {}

Operator::~Operator() = default;

std::string Operator::getOperatorName() const { return name; }

// Returns the operator itself so that the call can be chained onto its construction.
Operator* Operator::enableLiteralFlag() {
  literalFlag = 1;
  return this;
}

Operator* Operator::disableLiteralFlag() {
  literalFlag = 0;
  return this;
}

// Reached through cancelled() on every 1024th row only. The tick count is not reset by
// startWork(), so many small computations also get to the test in time.
bool Operator::breakRequested() { return stopRequested(); }

void Operator::displayInput(Operand* input, int number, OMAccess* access) {
  if (!input) return;
  debugChannel << "contents of op#" << number << "\n";
  input->display(debugChannel, access);
  debugChannel << "\n";
}

// Unlike displayInput(), this needs a relation: null is not tested.
void Operator::displayResultOf(Operand* result, OMAccess* access) {
  debugChannel << "RESULT : " << "\n";
  result->display(debugChannel, access);
}

// The separator is added only once there is text, so X and Y give " X, Y".
std::string Operator::variablesText(const leda_list<FSymbol>& variables, OMAccess* access) {
  std::string text;
  for (const FSymbol& v : variables) {
    if (!text.empty()) text += ",";
    text += " " + identifierText(v, access);
  }
  return text;
}

// Takes over the caller's reference and answers a new relation in its place; null stays null. A
// relation that is neither of the two named classes is replaced by a SetOperand.
Operand* emptiedAfterCancel(Operand* result) {
  if (!result) return nullptr;
  Operand* empty;
  if (result->isA("TupleSetOperand"))
    empty = new TupleSetOperand(result->givePattern(), result->getType());
  else if (result->isA("Operand2"))
    empty = new Operand2();
  else
    empty = new SetOperand(result->givePattern(), result->getType());
  // The old relation goes last, because its pattern and kind are read while the new one is built.
  MemoryManager::release(result);
  return empty;
}

}  // namespace tarno
