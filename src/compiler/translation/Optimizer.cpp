// The optimized translation of atomized rules: the records it keeps per
// rule, the translation in the chosen order, and the sort and projection
// nodes that connect a literal to the result before it. The choice of the
// order is in SubgoalOrdering.cpp.
#include "compiler/translation/Optimizer.h"

#include <algorithm>

#include "evaluation/algebra/AlgebraicExpr.h"
#include "evaluation/algebra/Operator.h"
#include "evaluation/algebra/Pi.h"
#include "evaluation/algebra/Sort.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Turns an atomized rule into one algebra expression, with the literals placed in an order of its
// own. optimize obtains a safe goal order, lets reorderSubGoals fill chosen and pairs, and then
// calls translate, which hands the chosen literals to the inherited completeRule. That calls back
// into the list version of translate here, whose scan of a literal reaches the variable hook. The
// hook reads the pair record of the current place to decide between a sort node, a projection node
// and a bare symbol. Literals inside an aggregate bypass this and take the base class's path.
Optimizer::Optimizer() = default;

Optimizer::~Optimizer() {
  releaseRecords();
  clearHostGroups();
  MemoryManager::release(orderedBody);
}

void Optimizer::print(OutputChannel& channel) const { channel << "anOptimizer"; }

int Optimizer::isA(const std::string& className) const {
  return className == "Optimizer" ? 1 : FLSysObject::isA(className);
}

std::span<const Command<FLSysObject>> Optimizer::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args(), [](FLSysObject&, CommandCall&) -> FLSysObject* { return new Optimizer(); }},
  };
  return table;
}

// The dictionary owns its sets, so they are deleted here; the literals in them and the paths used
// as keys are borrowed from the body.
void Optimizer::clearHostGroups() {
  for (auto it : hostGroups.items()) delete hostGroups.inf(it);
  hostGroups.clear();
}

AlgebraicExpr* Optimizer::optimize(FRule* candidate, SymTab* symtab) {
  if (!candidate || !symtab || !candidate->isAtomized() || !candidate->giveBody()) return nullptr;
  rule = candidate;
  symbolTable = symtab;
  ruleVariables = candidate->giveVariables();
  MemoryManager::release(orderedBody);
  set<FSymbol> bound;
  orderedBody = candidate->giveBody()->reorderGoals(bound, symtab);
  head = candidate->giveHead();
  // A goal order that lost a literal cannot be translated. The shortened body stays in orderedBody
  // until a later call or the destructor releases it.
  if (!orderedBody || orderedBody->size() < candidate->giveBody()->size()) return nullptr;

  dontCareVariables.clear();
  clearHostGroups();
  getDontCareVars();
  hostGrouping();
  reorderSubGoals();
  return translate(candidate, symtab);
}

void Optimizer::getDontCareVars() {
  leda_list<FSymbol>* bodyVars = orderedBody->giveVars();
  // Without a head an empty list stands in, so every body variable becomes a don't-care.
  leda_list<FSymbol>* headVars = head ? head->giveVars() : new leda_list<FSymbol>();
  for (const FSymbol& v : *bodyVars)
    if (!headVars->search(v)) dontCareVariables.insert(v);
  delete bodyVars;
  delete headVars;
}

void Optimizer::hostGrouping() {
  for (FLiteral* literal : *orderedBody->giveValue()) {
    if (literal->giveNegation()) continue;
    auto* molecule = dynamic_cast<FMolecule*>(literal->giveBody());
    Path* host = molecule ? molecule->giveLeftPath() : nullptr;
    if (!host) continue;
    IdentitySet<FLiteral*>* group = nullptr;
    for (auto it : hostGroups.items()) {
      // Hosts are compared by deepEqual and not by address, hence the walk over the keys; the path
      // met first stays the key of its group.
      if (hostGroups.key(it)->deepEqual(*host)) {
        group = hostGroups.inf(it);
        break;
      }
    }
    if (!group) {
      group = new IdentitySet<FLiteral*>();
      hostGroups.insert(host, group);
    }
    group->insert(literal);
  }
}

AlgebraicExpr* Optimizer::translate(FRule* candidate, SymTab* symtab) {
  if (!candidate || !candidate->giveBody()) return nullptr;
  startRule(candidate, symtab);
  orderedLiterals.clear();
  for (const LiteralInfo& info : chosen) orderedLiterals.push_back(info.literal);
  // chosen is filled during reorderSubGoals, so a call that did not come through optimize can find
  // too few literals here and gets null.
  if (static_cast<int>(orderedLiterals.size()) < candidate->giveBody()->size()) {
    clear();
    return nullptr;
  }
  return completeRule(candidate, candidate->giveBody(), {"Translator : rule body of", "translated to "}, false);
}

void Optimizer::translate(FLiteralList* list) {
  // An aggregate's own literal list is translated as the translator does.
  if (aggregateDepth > 0) {
    Translator::translate(list);
    return;
  }
  passed.clear();
  passedCount = 0;
  regroupedPlace = -1;
  int n = list->size();
  for (literalIndex = 0; literalIndex < n && !stopped(); ++literalIndex) {
    FLiteral* literal = orderedLiterals[literalIndex];
    currentLiteralBody = literal->giveBody();
    currentBodyMolecule = currentLiteralBody && kindOf(currentLiteralBody) == NodeKind::Molecule
                              ? static_cast<FMolecule*>(currentLiteralBody)
                              : nullptr;
    // Marks where this literal's own entries begin, so it must be taken before the scan pushes
    // anything.
    literalBase = static_cast<int>(expressions.size());
    PtnScanner::scan(literal);
    Translator::transpose();
  }
}

void Optimizer::scan(AggExpr* aggregate) {
  // A counter keeps the base class's path active until the outermost of nested aggregates is done.
  ++aggregateDepth;
  Translator::scan(aggregate);
  --aggregateDepth;
}

void Optimizer::transpose(FVar* variable) {
  if (stopped()) return;
  if (aggregateDepth > 0 || literalIndex == 0 || literalIndex > static_cast<int>(pairs.size())) {
    Translator::transpose(variable);
    return;
  }
  FSymbol s = variable->giveRepresentation();
  // pairs begins with the second place: place 2 reads pairs[1], and place 0 has no record, so it
  // went to the base class above.
  const PropInfo& pair = pairs[literalIndex - 1];
  if (regroupedPlace != literalIndex && ((pair.forward && s == pair.forwardSymbol) || pair.sortVariables.search(s))) {
    regroupedPlace = literalIndex;
    // The result so far, regrouped by s, becomes an input of this literal;
    // it lies below what this literal's own terms (f(a)) have pushed.
    for (int j = std::min(literalBase, static_cast<int>(expressions.size())) - 1; j >= 0; --j) {
      AlgebraicExpr* before = expressions[j];
      if (!before) continue;
      expressions.erase(expressions.begin() + j);
      // With the earlier result at index 0 and f(a) at index 1, literalBase is 1. Erasing the
      // result moves f(a) to 0, so the base drops to 0 and the sort node pushed below counts as
      // the literal's second own entry.
      if (j < literalBase) --literalBase;
      leda_list<FSymbol> pattern = before->getOperator()->getPattern();
      auto* sort = new Sort("sort", 1, s, pattern);
      auto* regrouped = new AlgebraicExpr(sort, 0, duplicateElimination);
      MemoryManager::release(sort);
      regrouped->linkSubExpr(before);
      MemoryManager::release(before);
      push(regrouped);
      return;
    }
  } else if (pair.piVariables.search(s)) {
    auto* pi = new Pi("pi", 1, s);
    push(new AlgebraicExpr(pi, 0, duplicateElimination));
    MemoryManager::release(pi);
    return;
  }
  // Also reached when s should have regrouped the result but no expression lay below this
  // literal's entries.
  pushSymbol(s);
}

}  // namespace tarno
