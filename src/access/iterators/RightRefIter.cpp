// Method facts of a bound method, host free.
#include "access/iterators/RightRefIter.h"

#include "objectbase/Frame.h"
#include "objectbase/OM.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Walks the holders of one bound method and serves the rows each gives. initialize opens the
// holder list, settleOnHolder picks a host together with its frame, and next asks
// accessObjectFrame for rows until that holder is spent. first must succeed before next yields
// anything.
const Error RightRefIter::InvalidMet(6, 7, Error::RealError, "",
                                     "Invalid use of RightRefIter, not allowed to use undefined object for method",
                                     " RightRefIter::initialize() ", "");

RightRefIter::~RightRefIter() { MemoryManager::release(objectIter); }

int RightRefIter::initialize() {
  valid = ready = 0;
  if (!pattern || !om) return 0;
  method = pattern[1];
  if (isFree(method)) {
    CentralErrorHandler.Report(InvalidMet);
    return 0;
  }
  // Selects the belongsTo lookup in accessObjectFrame; this class does not set methodIter.
  methodBound = 1;
  objectIter = om->isImplementedBy(method, type, columns - 3, objectIter);
  if (!objectIter || !objectIter->first()) return 0;
  ready = 1;
  inParams = 0;
  return 1;
}

bool RightRefIter::settleOnHolder(bool advance) {
  // A holder without an object frame is skipped, not the end of the walk.
  for (int more = advance ? objectIter->next() : 1; more; more = objectIter->next()) {
    host = objectIter->atColumn(1);
    objectFrame = om->getObjectFrame(host);
    if (objectFrame) return true;
  }
  return false;
}

int RightRefIter::first() {
  if (!initialize()) return 0;
  if (!settleOnHolder(false)) return valid = 0;
  valid = 1;
  return valid = next();
}

int RightRefIter::next() {
  if (!ready || !valid) return 0;
  valid = 0;
  for (;;) {
    // With all arguments bound a holder gives at most one row, so inParams at 1 goes straight to
    // the next holder.
    if (!(argsBound && inParams == 1) && accessObjectFrame()) return valid = 1;
    if (!settleOnHolder(true)) return 0;
    // Makes accessObjectFrame open the new holder's own parameter table.
    inParams = 0;
  }
}

}  // namespace tarno
