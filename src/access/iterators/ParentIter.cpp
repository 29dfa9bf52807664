// Document nodes with their parents.
#include "access/iterators/ParentIter.h"

#include "access/OMAccess.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Walks the access layer's object listing and keeps the objects whose parent is defined and has a
// defined tag. first() and next() both test candidates through matchIsOk(), which leaves the row's
// values in members for atColumn() to read.
const Error ParentIter::InvalidInit(6, 9, Error::RealError, "InvalidInit", "Invalid initalisation of Parent iterator",
                                    "ParentIter", "");

ParentIter::ParentIter(const InternalName* atom, int n, OMAccess* access)
    : access(access), pattern(atom && n > 0 ? std::vector<InternalName>(atom, atom + n) : std::vector<InternalName>()) {}

ParentIter::~ParentIter() { MemoryManager::release(objects); }

int ParentIter::first() {
  rowCurrent = 0;
  if (!access) {
    CentralErrorHandler.Report(InvalidInit);
    return 0;
  }
  MemoryManager::release(objects);
  objects = access->iterateOverAllObjects(nullptr);
  if (!objects || !objects->first()) return 0;
  // The listing already stands on its first object, so that one is tested before nextMatch(),
  // which advances before it tests.
  rowCurrent = matchIsOk() ? 1 : nextMatch();
  return rowCurrent;
}

int ParentIter::next() {
  // Also covers a call before first(), when `objects` is still null.
  if (!rowCurrent) return 0;
  rowCurrent = nextMatch();
  return rowCurrent;
}

int ParentIter::matchIsOk() {
  node = objects->atColumn(1);
  parent = access->getMyParent(node);
  if (parent == InternalName::UndefinedObject) return 0;
  parentTag = access->getMyTag(parent);
  return parentTag != InternalName::UndefinedObject;
}

int ParentIter::nextMatch() {
  while (objects->next())
    if (matchIsOk()) return 1;
  return 0;
}

InternalName ParentIter::atColumn(int i) {
  // Rejected candidates overwrite the members too, so after the last row they hold leftovers that
  // must not be returned.
  if (!rowCurrent) return InternalName::UndefinedObject;
  switch (i) {
    case 1: return node;
    case 2: return parentTag;
    case 3: return parent;
    default: return InternalName::UndefinedObject;
  }
}

}  // namespace tarno
