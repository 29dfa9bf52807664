// The optimizer's subgoal ordering: which literal of an atomized body takes
// each place, and how its variables meet the result of the places before it
// (regrouped by a sort variable, handed in as projections, or worked on the
// same host as its predecessor). The choice scans every literal for every
// place, so it is quadratic in the body length.
#include <iostream>

#include "compiler/translation/Optimizer.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FVar.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// Whether a literal can run once the variables bound is bound: its needed
// variables are, or it binds the rest itself (an "=" binds its unbound side
// once every variable of the other side, arithmetic included, is bound).
bool runsAfter(FLiteral* literal, const set<FSymbol>& needed, const set<FSymbol>& bound, SymTab* symbols) {
  if (needed.empty()) return true;
  set<FSymbol> binds = bound;
  return literal->calcSafeVars(binds, symbols) != 0;
}

// Standard output and the system channel may share one terminal or pipe:
// each side is flushed before the other writes.
void toStandardOutput(const char* text) { std::cout << text << std::flush; }

}  // namespace

void Optimizer::releaseRecords() {
  for (LiteralInfo& info : inBodyOrder) {
    delete info.variables;
    delete info.needed;
    delete info.bound;
  }
  inBodyOrder.clear();
  chosen.clear();
  pairs.clear();
}

void Optimizer::reorderSubGoals() {
  releaseRecords();
  for (FLiteral* literal : *orderedBody->giveValue()) {
    LiteralInfo info;
    info.literal = literal;
    info.variables = literal->giveVars();
    set<FSymbol> binds;
    literal->calcSafeVars(binds, symbolTable);
    info.needed = new set<FSymbol>();
    for (const FSymbol& v : *info.variables)
      if (!binds.member(v)) info.needed->insert(v);
    info.bound = new set<FSymbol>();
    info.filter = literal->filterExpr() ? 1 : 0;
    auto* molecule = dynamic_cast<FMolecule*>(literal->giveBody());
    auto* host = molecule ? dynamic_cast<FVar*>(molecule->giveLeftPath()) : nullptr;
    if (host) {
      info.variableHost = 1;
      info.hostVariable = host->giveRepresentation();
    }
    inBodyOrder.push_back(info);
  }

  const int n = static_cast<int>(inBodyOrder.size());
  const set<FSymbol> nothingBound;
  for (int k = 0; k < n; ++k) {
    const set<FSymbol>& boundBefore = k == 0 ? nothingBound : *chosen[k - 1].bound;
    int best = -1;
    int choice = -1;
    for (int i = 0; i < n && choice < 0; ++i) {
      const LiteralInfo& candidate = inBodyOrder[i];
      // Only a literal that can run on what is bound by now may be placed.
      if (candidate.taken || !runsAfter(candidate.literal, *candidate.needed, boundBefore, symbolTable)) continue;
      if (best < 0) best = i;
      if (candidate.filter) {
        choice = i;
      } else if (k == 0 || !candidate.variableHost) {
        if (candidate.variables->length() > inBodyOrder[best].variables->length()) best = i;
      } else if (boundBefore.member(candidate.hostVariable)) {
        choice = i;
      }
    }
    if (choice < 0) choice = best;
    // The safe goal order guarantees a candidate; keep every literal anyway.
    for (int i = 0; choice < 0 && i < n; ++i)
      if (!inBodyOrder[i].taken) choice = i;
    place(k, choice);
  }
  writeTrace();
}

void Optimizer::place(int k, int chosenIndex) {
  inBodyOrder[chosenIndex].taken = 1;
  chosen.push_back(inBodyOrder[chosenIndex]);
  LiteralInfo& placed = chosen.back();
  if (k == 0) {
    for (const FSymbol& v : *placed.variables) placed.bound->insert(v);
    return;
  }
  const LiteralInfo& before = chosen[k - 1];
  PropInfo pair;
  if (!placed.needed->empty()) {
    // Only what is bound can be handed in; an "=" binds its other side.
    for (const FSymbol& v : *placed.needed)
      if (before.bound->member(v)) pair.piVariables.append(v);
  } else if (before.variableHost) {
    if (placed.variableHost && placed.hostVariable == before.hostVariable) {
      pair.forward = 1;
      pair.forwardSymbol = placed.hostVariable;
    }
  } else if (placed.variableHost && before.bound->member(placed.hostVariable)) {
    pair.sortVariables.append(placed.hostVariable);
  } else {
    for (const FSymbol& v : *before.bound) {
      if (!placed.variables->search(v)) continue;
      pair.sortVariables.append(v);
      break;
    }
  }
  for (const FSymbol& v : *before.bound) placed.bound->insert(v);
  for (const FSymbol& v : *placed.variables) placed.bound->insert(v);
  pairs.push_back(pair);
}

void Optimizer::writeTrace() const {
  toStandardOutput("final literal order :\n");
  for (const LiteralInfo& info : chosen) {
    info.literal->print(systemChannel, symbolTable, nullptr);
    systemChannel << std::flush;
    toStandardOutput(" ");
  }
  toStandardOutput("propagation :\n");
  for (const PropInfo& pair : pairs) {
    std::cout << "sort : ";
    for (const FSymbol& v : pair.sortVariables) std::cout << v << "  ";
    std::cout << "\npi : ";
    for (const FSymbol& v : pair.piVariables) std::cout << v << "  ";
    std::cout << "\n";
    if (pair.forward) std::cout << "foreward sym : " << pair.forwardSymbol << "\n";
    std::cout << "\n";
  }
  std::cout << std::flush;
}

}  // namespace tarno
