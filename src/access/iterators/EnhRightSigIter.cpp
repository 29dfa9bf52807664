// Signature rows with the host free.
#include "access/iterators/EnhRightSigIter.h"

#include "access/OMAccess.h"
#include "access/iterators/EnhLeftSigIter.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Covers a free host by running one bound-host walk after another. nextHost() supplies the hosts,
// settle() builds an inner iterator for each until one has a row, and next() drains that inner
// iterator before asking for another host. initialize() decides whether the atom is usable at all;
// if it is not, first() returns 0 and next() does nothing.
EnhRightSigIter::EnhRightSigIter(MethodType type, const InternalName* pattern, int width, OMAccess* access)
    : EnhSigIter(type, pattern, width, access) {
  initialize();
}

EnhRightSigIter::~EnhRightSigIter() { cleanUp(); }

void EnhRightSigIter::initialize() {
  usable = 0;
  if (columns < 3 || bound(0)) {
    reportSigFault(SigFault::IllegalArgument, "EnhRightSigIter::EnhRightSigIter");
    return;
  }
  usable = 1;
  if (bound(1)) return;  // candidates are found when the walk starts
  objects = access->iterateOverAllObjects(objects);
  if (!objects) reportSigFault(SigFault::NoIterator);
}

void EnhRightSigIter::cleanUp() {
  MemoryManager::release(objects);
  objects = nullptr;
  MemoryManager::release(inner);
  inner = nullptr;
  candidates.clear();
  candidate = nullptr;
}

void EnhRightSigIter::reinitialize(MethodType type, const InternalName* newPattern, int width, OMAccess* newAccess) {
  // The old iterators go first, while this object still holds its reference to the access layer
  // they came from.
  cleanUp();
  replaceAccess(newAccess);
  replacePattern(type, newPattern, width);
  rowCurrent = more = 0;
  initialize();
}

bool EnhRightSigIter::nextHost(bool restart, InternalName& host) {
  if (!bound(1)) {
    if (!objects || !(restart ? objects->first() : objects->next())) return false;
    host = objects->atColumn(1);
    return true;
  }
  if (restart) {
    // Only a host below a class that stores the signature can have it.
    candidates.clear();
    // columns - 3 is the number of arguments, since host, method and result take three columns: a
    // width of 5 means two arguments.
    Iterator* holders = access->isImplementedBy(pattern[1], methodType, columns - 3, nullptr);
    Iterator* below = nullptr;
    if (holders) {
      for (int h = holders->first(); h; h = holders->next()) {
        // below is handed back for reuse with each holder, so one release after the loop is
        // enough. A class lying below several holders is still one candidate, because candidates
        // is a set.
        below = access->match(InternalName::UndefinedObject, holders->atColumn(1), InhSubclass, below);
        if (!below) break;
        for (int row = below->first(); row; row = below->next()) candidates.insert(below->atColumn(1));
      }
    }
    MemoryManager::release(below);
    MemoryManager::release(holders);
    candidate = candidates.first_item();
  } else if (candidate) {
    candidate = candidates.next_item(candidate);
  }
  if (!candidate) return false;
  host = candidates.inf(candidate);
  return true;
}

int EnhRightSigIter::settle(bool advance) {
  InternalName host;
  for (bool found = nextHost(!advance, host); found; found = nextHost(false, host)) {
    MemoryManager::release(inner);
    // The inner iterator copies the pattern in its constructor, so the host is needed there only
    // for that call. It is freed again at once because this iterator's own atom must keep a free
    // host.
    pattern[0] = host;
    inner = new EnhLeftSigIter(methodType, pattern, columns, access);
    pattern[0] = InternalName::UndefinedObject;
    if (inner->first()) return 1;
  }
  return 0;
}

int EnhRightSigIter::first() {
  rowCurrent = more = 0;
  if (!usable) return 0;
  rowCurrent = more = settle(false);
  return rowCurrent;
}

int EnhRightSigIter::next() {
  if (!more) return 0;
  rowCurrent = 0;
  // The current host's remaining rows come first; settle(true) then moves to a later host.
  if (inner && inner->next()) return rowCurrent = 1;
  rowCurrent = settle(true);
  return rowCurrent;
}

InternalName EnhRightSigIter::atColumn(int i) {
  if (!rowCurrent || i < 1 || i > columns) return invalidSigColumn();
  return inner->atColumn(i);
}

}  // namespace tarno
