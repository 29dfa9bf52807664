// Nodes with the same parent as the host.
#include "access/iterators/SiblingIter.h"

#include "access/OMAccess.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Produces rows for a candidate by looking up its parent and matching that parent's child axis. A
// bound host is the sole candidate; with a free host, nextObject tries the objects in turn until
// one opens with a row. next drains inner before changing candidate, and rowCurrent records
// whether a row may be read.
const Error SiblingIter::InvalidInit(6, 9, Error::RealError, "InvalidInit",
                                     "Invalid initalisation of Sibling iterator", "SiblingIter", "");

// host keeps its own copy because openCandidate overwrites working[0]; its initializer needs
// working declared before it. A null atom or a width below 3 gives three undefined entries, hence
// a free host.
SiblingIter::SiblingIter(const InternalName* atom, int n, OMAccess* access)
    : access(access),
      working(atom && n >= 3 ? std::vector<InternalName>(atom, atom + n)
                             : std::vector<InternalName>(3, InternalName::UndefinedObject)),
      host(working[0]) {}

SiblingIter::~SiblingIter() {
  MemoryManager::release(inner);
  MemoryManager::release(objects);
}

void SiblingIter::dropInner() {
  MemoryManager::release(inner);
  inner = nullptr;
}

// Call dropInner first: the assignment to inner would otherwise lose the old iterator.
int SiblingIter::openCandidate() {
  const InternalName parent = access->getMyParent(candidate);
  if (parent == InternalName::UndefinedObject) return 0;
  working[0] = parent;
  inner = access->match(MtSet, ChildAxis, working.data(), 3, nullptr);
  return inner && inner->first();
}

int SiblingIter::first() {
  rowCurrent = 0;
  if (!access) {
    CentralErrorHandler.Report(InvalidInit);
    return 0;
  }
  dropInner();
  MemoryManager::release(objects);
  objects = nullptr;
  if (host != InternalName::UndefinedObject) {
    candidate = host;
  } else {
    objects = access->iterateOverAllObjects(nullptr);
    if (!objects || !objects->first()) return 0;
    candidate = objects->atColumn(1);
  }
  rowCurrent = openCandidate() ? 1 : nextObject();
  return rowCurrent;
}

int SiblingIter::next() {
  if (!rowCurrent) return 0;
  rowCurrent = (inner && inner->next()) ? 1 : nextObject();
  return rowCurrent;
}

int SiblingIter::nextObject() {
  for (;;) {
    dropInner();
    // objects is null for a bound host, which ends the walk after its one candidate.
    if (!objects || !objects->next()) return 0;
    candidate = objects->atColumn(1);
    if (openCandidate()) return 1;
  }
}

InternalName SiblingIter::atColumn(int i) {
  if (!rowCurrent) return InternalName::UndefinedObject;
  // inner was opened on the parent, so column 1 has to come from candidate.
  if (i == 1) return candidate;
  return inner ? inner->atColumn(i) : InternalName::UndefinedObject;
}

}  // namespace tarno
