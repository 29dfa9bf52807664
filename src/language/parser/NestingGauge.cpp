// The nesting depth of a statement, followed token by token.
#include "language/parser/NestingGauge.h"

namespace tarno {

void NestingGauge::reset() {
  levels.assign(1, Level{0, false});
  depth = 1;
  afterTerm = false;
}

void NestingGauge::endChain() {
  depth -= levels.back().chain;
  levels.back().chain = 0;
}

bool NestingGauge::follow(Kind kind) {
  bool endsTerm = false;
  switch (kind) {
    case Other:
      break;
    case Term:
      endsTerm = true;
      break;
    case Open:
    case OpenBracket:
      levels.push_back(Level{0, kind == OpenBracket && !afterTerm});
      ++depth;
      break;
    case Close:
      if (levels.size() > 1) {
        depth -= 1 + levels.back().chain;
        levels.pop_back();
      }
      endsTerm = true;
      break;
    case Chain:
      ++levels.back().chain;
      ++depth;
      break;
    case Comma:
      if (levels.back().list) {
        ++levels.back().chain;
        ++depth;
      } else {
        endChain();
      }
      break;
    case Separator:
      endChain();
      break;
    case End:
      reset();
      break;
  }
  afterTerm = endsTerm;
  return depth <= Limit;
}

}  // namespace tarno
