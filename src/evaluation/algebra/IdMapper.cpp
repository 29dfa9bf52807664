// Id-terms.
#include "evaluation/algebra/IdMapper.h"

#include <vector>

#include "access/OMAccess.h"
#include "evaluation/algebra/SetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

IdMapper::IdMapper(std::string name, int arity, FSymbol f, int n, leda_list<int*>& variableEqualities,
                   leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
                   leda_list<int*>& operandVariables, leda_list<int>& constantPositions,
                   leda_list<FSymbol>& constants, leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern,
                   set<int>& dontCare, set<int>& keyOnly, leda_list<int*>& bindings, leda_list<int>& piFlags)
    : BaseOperator(std::move(name), arity, n, variableEqualities, atomEqualities, joins, matchVariables,
                   operandVariables, constantPositions, constants, keyPositions, resultPattern, dontCare, keyOnly,
                   bindings, piFlags),
      function(f),
      result(nullptr) {
  arguments.assign(arity > 0 ? arity : 0, InternalName::UndefinedObject);
  row.assign(resultRowWidth(), InternalName::UndefinedObject);
  // The match rows carry the function symbol in column 1: argument i is in
  // column i + 1.
  for (VariableEquality& e : this->variableEqualities) ++e.a, ++e.b;
  for (AtomEquality& e : existenceAtomEqualities) ++e.a;
  for (AtomEquality& e : iteratedAtomEqualities) ++e.a;
  for (MatchVariable& v : this->matchVariables) ++v.a;
  keyColumnOffset = 2;
  for (int i = 0; i < this->n; ++i)
    if (!this->piFlags[i]) addSetSelection(i);
}

IdMapper::IdMapper() : result(nullptr) { ok = 0; }

IdMapper::~IdMapper() = default;

int IdMapper::representsHost(FSymbol&, int& column) const {
  column = 0;
  return 0;
}

Operand* IdMapper::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  if (!ok) return nullptr;
  beginCompute(om, inputs);
  result = new SetOperand(pattern, Operand::RowSet);
  if (arity == 0) {
    InternalName object;
    if (access && access->mapToInternalName(function, object)) result->insert(object, row.data());
    if (debugFlag) result->display(debugChannel, access);
  } else {
    matchAll(mapConstants(arguments.data()), inputs, arguments.data(), arity, result, [this] { internalCompute(); });
  }
  SetOperand* answer = result;
  result = nullptr;
  return answer;
}

void IdMapper::internalCompute() {
  // An argument tested against an operand of one object can only be that
  // object: it is looked up bound rather than tested row by row. The cells
  // of a ground list in a rule body are found so one by one, however many
  // cells share their element.
  std::vector<int> narrowed;
  for (const SetSelection& s : setSelections)
    if (s.k >= 0 && s.k < arity && arguments[s.k] == InternalName::UndefinedObject && inputOperands[s.op]->size() == 1) {
      arguments[s.k] = keyIterators[s.op]->atColumn(1);
      narrowed.push_back(s.k);
    }
  Iterator* match = access->match(function, arguments.data(), arity, InternalName::UndefinedObject, nullptr);
  for (int k : narrowed) arguments[k] = InternalName::UndefinedObject;
  if (!match) return;
  for (int more = match->first(); more && !cancelled(); more = match->next()) {
    InternalName key = match->atColumn(arity + 2);
    if (selectionFlag && !checkSelCond(match)) continue;
    fillResultRow(match, row.data());
    emitRow(result, key, match, row.data());
  }
  MemoryManager::release(match);
}

void IdMapper::display() const {
  debugChannel << "\n" << "Id-Term : " << textOf(function) << argumentsText() << "\n";
  BaseOperator::display();
  displayOperandContents();
}

}  // namespace tarno
