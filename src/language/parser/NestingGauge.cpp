// The nesting depth of a statement, followed token by token.
#include "language/parser/NestingGauge.h"

namespace tarno {

// Keeps depth at one plus the open brackets plus the steps in chains, which holds one count per
// open level.
void NestingGauge::reset() {
  chains.assign(1, 0);
  depth = 1;
}

void NestingGauge::endChain() {
  depth -= chains.back();
  chains.back() = 0;
}

bool NestingGauge::follow(Kind kind) {
  switch (kind) {
    case Other:
      break;
    case Open:
      chains.push_back(0);
      ++depth;
      break;
    case Close:
      // An unmatched closing bracket is ignored, since chains.back() needs the base level. In
      // a.b(c.d) depth climbs to 4, and the bracket takes off 1 + 1.
      if (chains.size() > 1) {
        depth -= 1 + chains.back();
        chains.pop_back();
      }
      break;
    case Chain:
      ++chains.back();
      ++depth;
      break;
    case Separator:
      endChain();
      break;
    case End:
      reset();
      break;
  }
  return depth <= Limit;
}

}  // namespace tarno
