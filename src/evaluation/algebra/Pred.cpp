// Predicate literals.
#include "evaluation/algebra/Pred.h"

#include "access/OMAccess.h"
#include "evaluation/algebra/SetOperand.h"
#include "shell/runtime/OutputChannel.h"

namespace tarno {

Pred::Pred(std::string name, int arity, FSymbol p, int n, leda_list<int*>& variableEqualities,
           leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
           leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
           leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
           int, int k, leda_list<int*>& bindings, leda_list<int>& piFlags)
    : BaseOperator(std::move(name), arity, n, variableEqualities, atomEqualities, joins, matchVariables,
                   operandVariables, constantPositions, constants, keyPositions, resultPattern, dontCare, keyOnly,
                   bindings, piFlags),
      predicate(p),
      result(nullptr),
      k(k) {
  arguments.assign(arity > 0 ? arity : 0, InternalName::UndefinedObject);
  row.assign(resultRowWidth(), InternalName::UndefinedObject);
  // A stored predicate is matched with the operand's position free and
  // filtered by its keys; a built-in sees every operand's value bound.
  if (p.getType() == InternalName::PredicateSym)
    for (int i = 0; i < this->n; ++i)
      if (!this->piFlags[i]) addSetSelection(i);
}

Pred::Pred() : result(nullptr), k(0) { ok = 0; }

Pred::~Pred() = default;

int Pred::representsHost(FSymbol&, int& column) const {
  column = 0;
  return 0;
}

Operand* Pred::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  if (!ok) return nullptr;
  beginCompute(om, inputs);
  result = new SetOperand(pattern, Operand::RowSet);
  predicateName.clear();
  access->makeString(predicate, predicateName, 0, 0);
  if (predicate.getType() != InternalName::BuiltInSym && arity > 0 && access->predIsEmpty(predicate)) {
    // No tuple of the predicate: nothing to match.
  } else if (arity == 0) {
    if (debugFlag) display();
    if (access->isPredicate(predicate)) result->insert(InternalName::UndefinedObject, row.data());
    if (debugFlag) result->display(debugChannel, access);
  } else {
    matchAll(mapConstants(arguments.data()), inputs, arguments.data(), arity, result, [this] { internalCompute(); });
  }
  SetOperand* answer = result;
  result = nullptr;
  return answer;
}

void Pred::internalCompute() {
  Iterator* match = predicateName == "perl" ? handlePerl(arguments.data(), arity)
                                            : access->match(predicate, arguments.data(), arity, nullptr);
  if (!match) return;
  for (int more = match->first(); more && !cancelled(); more = match->next()) {
    if (selectionFlag && !checkSelCond(match)) continue;
    fillResultRow(match, row.data());
    emitRow(result, InternalName::UndefinedObject, match, row.data());
  }
  MemoryManager::release(match);
}

Iterator* Pred::handlePerl(InternalName*, int) {
  // The embedded interpreter is not part of this build yet: no rows.
  return nullptr;
}

void Pred::display() const {
  debugChannel << "\n" << "Predicate : " << predicateName << argumentsText() << "\n";
  BaseOperator::display();
  displayOperandContents();
}

}  // namespace tarno
