// Class-membership and subclass atoms.
#include "evaluation/algebra/Isa.h"

#include "access/OMAccess.h"
#include "evaluation/algebra/SetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Answers an atom over the class hierarchy by asking the access layer for matching pairs and
// filing the surviving rows under the object. The constructor decides which operands are written
// into the arguments before a match and which only filter its rows; compute then runs
// internalCompute once per combination of the bound keys. The arguments, the row buffer and the
// result are members shared by these steps, so computations on one operator must not overlap.
Isa::Isa(std::string name, int arity, InheritanceType kind, int n, leda_list<int*>& variableEqualities,
         leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
         leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
         leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
         leda_list<int*>& bindings, leda_list<int>& piFlags)
    : BaseOperator(std::move(name), arity, n, variableEqualities, atomEqualities, joins, matchVariables,
                   operandVariables, constantPositions, constants, keyPositions, resultPattern, dontCare, keyOnly,
                   bindings, piFlags),
      kind(kind),
      result(nullptr) {
  arguments.assign(arity > 0 ? arity : 0, InternalName::UndefinedObject);
  row.assign(resultRowWidth(), InternalName::UndefinedObject);
  hostVariable = hostVariableOf(1);
  for (int i = 0; i < this->n; ++i) {
    // An operand that keys the object or has its pi flag set stays bound. A subclass atom with one
    // operand at position 2 and no constant there also keeps it bound, which gives one match per
    // class key.
    if (keyPosition(i) == 1 || this->piFlags[i]) continue;
    // The class of a subclass atom with one operand is bound before the
    // match; otherwise the operand filters the match rows by its keys.
    if (kind == InhMember || this->n == 2 || hasConstantAt(2)) addSetSelection(i);
  }
}

Isa::Isa() : kind(InhNone), result(nullptr) { ok = 0; }

Isa::~Isa() = default;

int Isa::representsHost(FSymbol& variable, int& column) const {
  column = 0;
  return hostVariable != FSymbol() && hostVariable == variable ? 1 : 0;
}

Operand* Isa::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  if (!ok) return nullptr;
  beginCompute(om, inputs);
  result = new SetOperand(pattern, Operand::RowSet);
  matchAll(mapConstants(arguments.data()), inputs, arguments.data(), arity, result, [this] { internalCompute(); });
  // The caller takes the relation over. If a constant or an input ruled out matching, it is the
  // empty relation rather than null.
  SetOperand* answer = result;
  result = nullptr;
  return answer;
}

void Isa::internalCompute() {
  InternalName object = arity > 0 ? arguments[0] : InternalName::UndefinedObject;
  InternalName cls = arity > 1 ? arguments[1] : InternalName::UndefinedObject;
  Iterator* match = access->match(object, cls, kind, nullptr);
  if (!match) return;
  for (int more = match->first(); more && !cancelled(); more = match->next()) {
    // With literalFlag set, all rows share one key instead of being split by object.
    InternalName key = literalFlag ? InternalName::UndefinedObject : match->atColumn(1);
    if (selectionFlag && !checkSelCond(match)) continue;
    fillResultRow(match, row.data());
    emitRow(result, key, match, row.data());
  }
  MemoryManager::release(match);
}

void Isa::display() const {
  debugChannel << "\n" << "Isa-Relationship : ";
  for (int i = 1; i <= arity; ++i) {
    if (i > 1) debugChannel << (kind == InhMember ? " : " : " :: ");
    debugChannel << atomPositionText(i);
  }
  debugChannel << "\n";
  BaseOperator::display();
  displayOperandContents();
}

}  // namespace tarno
