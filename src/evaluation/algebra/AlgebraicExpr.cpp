// Computing an expression tree bottom-up.
#include "evaluation/algebra/AlgebraicExpr.h"

#include "evaluation/algebra/Operand2.h"
#include "evaluation/algebra/Operator.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

AlgebraicExpr::AlgebraicExpr() : op(nullptr), keepCurrent(0), duplicateEliminationFlag(0) {}

AlgebraicExpr::AlgebraicExpr(Operator* op, int keepCurrent, int duplicateElimination)
    : op(op ? MemoryManager::lock(op) : nullptr),
      keepCurrent(keepCurrent),
      duplicateEliminationFlag(duplicateElimination) {}

AlgebraicExpr::~AlgebraicExpr() {
  for (AlgebraicExpr* sub : subExpressions) MemoryManager::release(sub);
  MemoryManager::release(op);
  removeOperands();
}

void AlgebraicExpr::removeOperands() {
  for (Operand* input : inputs) MemoryManager::release(input);
  inputs.clear();
}

void AlgebraicExpr::linkSubExpr(AlgebraicExpr* sub) {
  if (sub) subExpressions.append(MemoryManager::lock(sub));
}

leda_list<AlgebraicExpr*>& AlgebraicExpr::getSubExpressions() { return subExpressions; }

Operator* AlgebraicExpr::getOperator() { return op; }

int AlgebraicExpr::duplicateElimination() { return duplicateEliminationFlag; }

Operand* AlgebraicExpr::compute(OMAccess* access, Operand*& current) {
  if (!op) return nullptr;
  Operand* atEntry = current;
  std::string name = op->getOperatorName();
  if (name == "pi" || name == "multipi") {
    inputs.append(current);
    Operand* result = op->compute(inputs, access);
    inputs.clear();
    return result;
  }
  bool merge = name == "merge";
  Operand* result = nullptr;
  bool shortCut = false;
  for (AlgebraicExpr* sub : subExpressions) {
    Operand* part = sub->compute(access, current);
    if (merge && (!part || part->empty())) {
      // A join with a missing or empty side is empty: the remaining
      // sub-expressions are not computed.
      MemoryManager::release(part);
      result = new Operand2();
      shortCut = true;
      break;
    }
    inputs.append(part);
  }
  if (!shortCut) result = op->compute(inputs, access);
  removeOperands();
  current = keepCurrent ? atEntry : result;
  return result;
}

void AlgebraicExpr::display(OutputChannel& channel) {
  if (op) channel << op->getOperatorName();
  if (subExpressions.empty()) return;
  channel << "(";
  bool first = true;
  for (AlgebraicExpr* sub : subExpressions) {
    if (!first) channel << ",";
    first = false;
    sub->display(channel);
  }
  channel << ")";
}

}  // namespace tarno
