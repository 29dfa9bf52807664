// Path steps and arithmetic.
#include "evaluation/algebra/Apply.h"

#include "access/OMAccess.h"
#include "evaluation/algebra/SetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

bool isArithmetic(MethodType type) { return type >= MtPlus && type <= MtDivide; }

const char* methodTypeText(MethodType type) {
  switch (type) {
    case MtFunc: return ".";
    case MtSet: return "..";
    case MtAttr: return "/@";
    case MtFuncInherit: return "!";
    case MtSetInherit: return "!!";
    case MtAttrInherit: return "!!@";
    case MtPlus: return " + ";
    case MtMinus: return " - ";
    case MtTimes: return " * ";
    case MtIntDiv: return " div ";
    case MtDivide: return " / ";
    default: return "";
  }
}

}  // namespace

Apply::Apply(std::string name, int arity, MethodType type, Axis axis, int n, leda_list<int*>& variableEqualities,
             leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
             leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
             leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
             leda_list<int*>& bindings, leda_list<int>& piFlags)
    : BaseOperator(std::move(name), arity, n, variableEqualities, atomEqualities, joins, matchVariables,
                   operandVariables, constantPositions, constants, keyPositions, resultPattern, dontCare, keyOnly,
                   bindings, piFlags),
      result(nullptr),
      type(type),
      axis(axis) {
  argumentCount = (arity > 0 ? arity : 0) + 1;
  arguments.assign(argumentCount, InternalName::UndefinedObject);
  row.assign(resultRowWidth(), InternalName::UndefinedObject);
  // Arithmetic needs both operands bound; a path step is driven by its host
  // and filters the other positions by the operands' keys.
  if (!isArithmetic(type))
    for (int i = 0; i < this->n; ++i)
      if (keyPosition(i) != 1 && !this->piFlags[i]) addSetSelection(i);
}

Apply::Apply() : result(nullptr), type(MtAny), axis(NoAxis) { ok = 0; }

Apply::~Apply() = default;

int Apply::representsHost(FSymbol&, int& column) const {
  column = 0;
  return 0;
}

Operand* Apply::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  if (!ok) return nullptr;
  beginCompute(om, inputs);
  result = new SetOperand(pattern, Operand::RowSet);
  matchAll(mapConstants(arguments.data()), inputs, arguments.data(), argumentCount, result,
           [this] { internalCompute(); });
  SetOperand* answer = result;
  result = nullptr;
  return answer;
}

void Apply::internalCompute() {
  arguments[arity] = InternalName::UndefinedObject;
  Iterator* match = access->match(type, axis, arguments.data(), arity + 1, nullptr);
  if (!match) return;
  Iterator* members = nullptr;
  for (int more = match->first(); more && !cancelled(); more = match->next()) {
    InternalName denoted = match->atColumn(arity + 1);
    if (denoted.getType() == InternalName::SetFrameName) {
      // A set value: the row is filed under each member. A set without
      // members' iterator skips this row only.
      members = access->getSetIterator(denoted, members);
      if (!members) continue;
      if (selectionFlag && !checkSelCond(match)) continue;
      fillResultRow(match, row.data());
      for (int member = members->first(); member; member = members->next())
        emitRow(result, literalFlag ? InternalName::UndefinedObject : members->atColumn(1), match, row.data());
    } else {
      if (selectionFlag && !checkSelCond(match)) continue;
      fillResultRow(match, row.data());
      emitRow(result, literalFlag ? InternalName::UndefinedObject : denoted, match, row.data());
    }
  }
  MemoryManager::release(match);
  MemoryManager::release(members);
}

void Apply::display() const {
  int k = arity - 2;
  debugChannel << "\n" << "Apply : ";
  for (int i = 1; i <= arity; ++i) {
    if (i == 2) debugChannel << methodTypeText(type);
    if (i == 3 && k >= 1) debugChannel << "@(";
    debugChannel << atomPositionText(i);
    if (i >= 3) debugChannel << (i == arity ? ")" : ",");
  }
  debugChannel << "\n";
  BaseOperator::display();
  displayOperandContents();
}

}  // namespace tarno
