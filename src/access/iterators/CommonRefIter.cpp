// Method facts with host and method free.
#include "access/iterators/CommonRefIter.h"

#include "objectbase/Frame.h"
#include "objectbase/OM.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Walks all objects and, within each object's frame, the method entries of the wanted arrow and
// arity. first prepares the object walk, settles on a host and hands over to next, which reads on
// in that host until methodIter runs out and settleOnHost moves to the following one.
CommonRefIter::~CommonRefIter() { MemoryManager::release(objectIter); }

int CommonRefIter::initialize() {
  valid = ready = 0;
  if (!pattern || !om) return 0;
  objectIter = om->iterateOverAllObjects(objectIter);
  if (!objectIter || !objectIter->first()) return 0;
  ready = 1;
  inParams = 0;
  return 1;
}

bool CommonRefIter::settleOnHost(bool advance) {
  for (int more = advance ? objectIter->next() : 1; more; more = objectIter->next()) {
    host = objectIter->atColumn(1);
    objectFrame = om->getObjectFrame(host);
    if (!objectFrame) continue;
    methodIter = objectFrame->getIterator(type, columns - 3, methodIter);
    if (methodIter && methodIter->first()) return true;
  }
  return false;
}

int CommonRefIter::first() {
  if (!initialize()) return 0;
  if (!settleOnHost(false)) return valid = 0;
  valid = 1;
  return valid = next();
}

int CommonRefIter::next() {
  if (!ready || !valid) return 0;
  for (;;) {
    if ((inParams == 0 || hasArguments()) && accessObjectFrame()) return valid = 1;
    if (methodIter->next()) {
      if (accessObjectFrame()) {
        inParams = 1;
        return valid = 1;
      }
      continue;
    }
    valid = 0;
    if (!settleOnHost(true)) return 0;
    // The new host's methodIter already stands on its first entry; with inParams at 0 the loop
    // examines that entry before stepping, otherwise it would be skipped.
    inParams = 0;
  }
}

}  // namespace tarno
