// Records of variables passed between literals.
#include "compiler/translation/VarPropagator.h"

namespace tarno {

// Appends without looking for an equal record, so a repeated call leaves a duplicate in the list.
void VarPropagator::propagate(FLiteral* from, FLiteral* to, const FSymbol& variable) {
  passings.append({from, to, variable});
}

// Adds to vars and sources without clearing them, so several calls accumulate; literals are
// matched by pointer.
void VarPropagator::passTo(FLiteral* lit, set<FSymbol>& vars, IdentitySet<FLiteral*>& sources) const {
  for (const VarPassing& passing : passings) {
    if (passing.to != lit) continue;
    vars.insert(passing.variable);
    sources.insert(passing.from);
  }
}

// The mirror of passTo, matching on the source.
void VarPropagator::comesFrom(FLiteral* lit, set<FSymbol>& vars, IdentitySet<FLiteral*>& targets) const {
  for (const VarPassing& passing : passings) {
    if (passing.from != lit) continue;
    vars.insert(passing.variable);
    targets.insert(passing.to);
  }
}

}  // namespace tarno
