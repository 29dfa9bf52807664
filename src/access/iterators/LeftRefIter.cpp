// Method facts of a bound host.
#include "access/iterators/LeftRefIter.h"

#include "objectbase/Frame.h"
#include "objectbase/OM.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

const Error LeftRefIter::InvalidHost(6, 8, Error::RealError, "",
                                     "Invalid use of LeftRefIter, not allowed to use undefined object for host",
                                     " RightRefIter::initialize() ", "");

int LeftRefIter::initialize() {
  valid = ready = 0;
  if (!pattern || !om) return 0;
  host = pattern[0];
  if (isFree(host)) {
    CentralErrorHandler.Report(InvalidHost);
    return 0;
  }
  objectFrame = om->getObjectFrame(host);
  if (!objectFrame) return 0;
  if (!methodBound) {
    // The entries of one arrow and arity, read from the frame's key order.
    methodIter = objectFrame->getIterator(type, columns - 3, methodIter);
    if (!methodIter || !methodIter->first()) return 0;
  }
  ready = 1;
  inParams = 0;
  return 1;
}

int LeftRefIter::first() {
  if (!initialize()) return valid = 0;
  valid = accessObjectFrame();
  if (!valid) {
    valid = 1;
    valid = next();
  }
  return valid;
}

int LeftRefIter::next() {
  if (!ready || !valid) return valid = 0;
  valid = 0;
  if (methodBound && argsBound) return 0;  // such an atom has at most one row
  for (;;) {
    if (!(argsBound && inParams == 1) && accessObjectFrame()) return valid = 1;
    if (methodBound || !methodIter->next()) return 0;
    inParams = 0;
  }
}

}  // namespace tarno
