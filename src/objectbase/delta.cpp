// The semi-naive evaluator's record of delta predicates.
#include "objectbase/delta.h"

namespace tarno {

delta::delta() : maxArity(0), emptySetDeltas{}, isaFlag(0), subclFlag(0), newObjFlag(0) {}

delta::~delta() {
  for (ArityTable*& table : emptySetDeltas) {
    delete table;
    table = nullptr;
  }
}

}  // namespace tarno
