// The semi-naive evaluator's record of delta predicates: which predicate
// receives a second copy of each new fact while an iteration inserts. The
// evaluator builds and owns the record; the object base only reads it.
#pragma once

#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"

namespace tarno {

class delta {
 public:
  // The value categories "->" to "@*->>"; signatures have no delta predicates.
  static constexpr int Categories = 6;
  using ArityTable = leda_dictionary<int, FSymbol>;

  // Empty tables, no empty-set tables, flags and largest arity 0.
  delta();
  // Deletes the empty-set tables too: the record owns them.
  ~delta();
  delta(const delta&) = delete;
  delta& operator=(const delta&) = delete;

  // Largest number of method arguments met by the rewriting; the object base
  // sizes its delta row buffer from it.
  int maxArity;
  // Per category, argument count n -> predicate of (method, host, a1..an, value).
  ArityTable methodDeltas[Categories];
  // Per category, null or argument count n -> predicate of (method, host,
  // a1..an), filled when a host gains a method entry it did not have.
  ArityTable* emptySetDeltas[Categories];
  // Predicate -> its delta predicate, which receives the same tuples.
  leda_dictionary<FSymbol, FSymbol> predDeltas;
  // Receives (object, class) for each new membership when isaFlag is set.
  FSymbol isaDelta;
  // Receives (subclass, superclass) for each new subclass link when
  // subclFlag is set, and (o, o) for each new object when newObjFlag is set.
  FSymbol subclDelta;
  int isaFlag;
  int subclFlag;
  int newObjFlag;
};

}  // namespace tarno
