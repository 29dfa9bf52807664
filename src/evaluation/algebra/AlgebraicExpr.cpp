// Computing an expression tree bottom-up.
#include "evaluation/algebra/AlgebraicExpr.h"

#include <vector>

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
  // The sub-expressions that only this tree holds are taken apart here, in a
  // loop, before they go: a long sum or conjunction nests as deep as it is
  // long, and its destruction then costs no stack.
  std::vector<AlgebraicExpr*> pending(subExpressions.begin(), subExpressions.end());
  subExpressions.clear();
  while (!pending.empty()) {
    AlgebraicExpr* sub = pending.back();
    pending.pop_back();
    if (sub->giveUseCount() == 1) {
      pending.insert(pending.end(), sub->subExpressions.begin(), sub->subExpressions.end());
      sub->subExpressions.clear();
    }
    MemoryManager::release(sub);
  }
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

bool AlgebraicExpr::isProjection() const {
  std::string name = op->getOperatorName();
  return name == "pi" || name == "multipi";
}

Operand* AlgebraicExpr::compute(OMAccess* access, Operand*& current) {
  // Sub-expressions are computed from left to right before their node, with
  // the nodes under way on a stack of their own: a long sum or conjunction
  // nests as deep as it is long, and computing it costs no call stack.
  struct Open {
    AlgebraicExpr* node;
    Operand* atEntry;
    leda_list<AlgebraicExpr*>::item next;  // the next sub-expression to compute
    bool merge;
    bool shortCut;
  };
  std::vector<Open> open;
  Operand* result = nullptr;
  // Computes a node without sub-expressions into result at once, or opens it.
  auto enter = [&](AlgebraicExpr* node) {
    if (!node->op) {
      result = nullptr;
      return false;
    }
    if (node->isProjection()) {
      // A projection takes the relation made before it as its input.
      node->inputs.append(current);
      result = node->op->compute(node->inputs, access);
      node->inputs.clear();
      return false;
    }
    open.push_back({node, current, node->subExpressions.first(), node->op->getOperatorName() == "merge", false});
    return true;
  };
  if (!enter(this)) return result;
  bool computed = false;  // result holds the sub-expression just computed
  while (!open.empty()) {
    Open& top = open.back();
    if (computed) {
      computed = false;
      if (top.merge && (!result || result->empty())) {
        // A join with a missing or empty side is empty: the remaining
        // sub-expressions are not computed.
        MemoryManager::release(result);
        top.shortCut = true;
        top.next = nullptr;
      } else {
        top.node->inputs.append(result);
      }
    }
    if (top.next) {
      AlgebraicExpr* sub = top.node->subExpressions.inf(top.next);
      top.next = top.node->subExpressions.succ(top.next);
      if (!enter(sub)) computed = true;
      continue;
    }
    AlgebraicExpr* node = top.node;
    result = top.shortCut ? new Operand2() : node->op->compute(node->inputs, access);
    node->removeOperands();
    current = node->keepCurrent ? top.atEntry : result;
    open.pop_back();
    computed = true;
  }
  return result;
}

void AlgebraicExpr::display(OutputChannel& channel) {
  // Written in a loop over a stack of the nodes still to write (or of the
  // text between them), so a deep tree costs no call stack.
  std::vector<std::pair<AlgebraicExpr*, const char*>> pending{{this, nullptr}};
  while (!pending.empty()) {
    auto [node, text] = pending.back();
    pending.pop_back();
    if (!node) {
      channel << text;
      continue;
    }
    if (node->op) channel << node->op->getOperatorName();
    if (node->subExpressions.empty()) continue;
    channel << "(";
    pending.emplace_back(nullptr, ")");
    bool last = true;
    for (auto item = node->subExpressions.last(); item; item = node->subExpressions.pred(item)) {
      if (!last) pending.emplace_back(nullptr, ",");
      last = false;
      pending.emplace_back(node->subExpressions.inf(item), nullptr);
    }
  }
}

}  // namespace tarno
