// The sideways passing of variables between the literals of one body: a
// record says that a variable bound by one literal is handed to a later one,
// which then reads it from the relation built so far instead of binding it.
#pragma once

#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class FLiteral;

class VarPropagator : public ManagedObject {
 public:
  struct VarPassing {
    FLiteral* from;
    FLiteral* to;
    FSymbol variable;
  };

  void propagate(FLiteral* from, FLiteral* to, const FSymbol& variable);
  // The variables passed to lit, and the literals they come from.
  void passTo(FLiteral* lit, set<FSymbol>& vars, IdentitySet<FLiteral*>& sources) const;
  // The variables lit passes on, and the literals they go to.
  void comesFrom(FLiteral* lit, set<FSymbol>& vars, IdentitySet<FLiteral*>& targets) const;

  const leda_list<VarPassing>& givePassings() const { return passings; }

 private:
  leda_list<VarPassing> passings;
};

}  // namespace tarno
