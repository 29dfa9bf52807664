// Key counters of one object base.
#include "objectbase/NameHandler.h"

namespace tarno {

NameHandler::NameHandler() : oCount(100), sCount(0), pCount(0) {}

void NameHandler::reset() {
  oCount = 100;
  sCount = 0;
  pCount = 0;
}

}  // namespace tarno
