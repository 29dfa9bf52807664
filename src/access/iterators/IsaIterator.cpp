// The direct isa iterators.
#include "access/iterators/IsaIterator.h"

#include "objectbase/Frame.h"
#include "objectbase/OM.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Reads direct links from the object base, with one class for each binding of object and class.
// Each first() checks through fits() that its inputs have the binding it serves, then fills
// rowObject and rowClass, which atColumn() reads while valid is 1. With the object known, the
// links come from its frame through directLinks(); with only the class known, the object base is
// asked from the class side. No link is followed further, so inherited classes do not appear.
const Error IsaIterator::InvalidInit(6, 9, Error::RealError, "InvalidInit", "Invalid initalisation of isa iterator",
                                     "Subclass of IsaIterator", "");

IsaIterator::IsaIterator(const InternalName& object, const InternalName& cls, InheritanceType kind, OM* om)
    : MatchIterator(2, om), object(object), cls(cls), kind(kind), objectFrame(nullptr), setFrame(nullptr) {}

// Without an object base fits() fails, so first() reports InvalidInit until reinitialize()
// supplies one.
IsaIterator::IsaIterator() : MatchIterator(2, nullptr), kind(InhNone), objectFrame(nullptr), setFrame(nullptr) {}

void IsaIterator::reinitialize(const InternalName& newObject, const InternalName& newClass, InheritanceType newKind,
                               OM* newOm) {
  object = newObject;
  cls = newClass;
  kind = newKind;
  om = newOm;
  valid = 0;
}

bool IsaIterator::fits(bool objectBound, bool classBound) const {
  // Each comparison holds when the actual binding equals the wanted one: for a bound object
  // isFree() is false, which differs from objectBound = true. A free object gives true twice and
  // is reported.
  if (om && isFree(object) != objectBound && isFree(cls) != classBound) return true;
  CentralErrorHandler.Report(InvalidInit);
  return false;
}

SetFrame* IsaIterator::directLinks(const InternalName& x) {
  objectFrame = om->getObjectFrame(x);
  if (!objectFrame) return nullptr;
  InternalName links;
  switch (kind) {
    case InhMember: links = objectFrame->getClassInfo(); break;
    case InhSubclass: links = objectFrame->getSuperClassInfo(); break;
    // Every kind other than membership and subclass reads the parent links.
    default: links = objectFrame->getParentInfo(); break;
  }
  return om->getSetFrame(links);
}

InternalName IsaIterator::atColumn(int i) {
  if (!valid || i < 1 || i > 2) return invalidUse();
  return i == 1 ? rowObject : rowClass;
}

int FullySpecIsaIter::first() {
  valid = 0;
  if (!fits(true, true)) return 0;
  setFrame = directLinks(object);
  if (!setFrame || !setFrame->appears(cls)) return 0;
  rowObject = object;
  rowClass = cls;
  return valid = 1;
}

int FullySpecIsaIter::next() { return valid = 0; }

LeftSpecIsaIter::~LeftSpecIsaIter() { MemoryManager::release(setIter); }

int LeftSpecIsaIter::first() {
  valid = 0;
  if (!fits(true, false)) return 0;
  setFrame = directLinks(object);
  if (!setFrame) return 0;
  // The previous iterator is passed back in for reuse, so repeated walks keep a single setIter,
  // which the destructor releases.
  setIter = setFrame->getIterator(setIter);
  if (!setIter || !setIter->first()) return 0;
  rowObject = object;
  rowClass = setIter->atColumn(1);
  return valid = 1;
}

int LeftSpecIsaIter::next() {
  if (!valid) return 0;
  if (!setIter->next()) return valid = 0;
  rowClass = setIter->atColumn(1);
  return 1;
}

RightSpecIsaIter::~RightSpecIsaIter() { MemoryManager::release(setIter); }

int RightSpecIsaIter::first() {
  valid = 0;
  if (!fits(false, true)) return 0;
  // The set of objects is fetched anew on each first(), and only rowObject changes from row to
  // row.
  setIter = om->subclOrMember(cls, kind, setIter);
  if (!setIter || !setIter->first()) return 0;
  rowObject = setIter->atColumn(1);
  rowClass = cls;
  return valid = 1;
}

int RightSpecIsaIter::next() {
  if (!valid) return 0;
  if (!setIter->next()) return valid = 0;
  rowObject = setIter->atColumn(1);
  return 1;
}

UnspecIsaIter::~UnspecIsaIter() {
  MemoryManager::release(objectIter);
  MemoryManager::release(setIter);
}

bool UnspecIsaIter::settle(bool advance) {
  // Without advance the object already under objectIter is tried first. Objects with no frame, no
  // link set or an empty one are passed over: if a has no links and b links to c and d, the rows
  // are (b,c) and (b,d).
  for (int more = advance ? objectIter->next() : 1; more; more = objectIter->next()) {
    rowObject = objectIter->atColumn(1);
    setFrame = directLinks(rowObject);
    if (!setFrame) continue;
    setIter = setFrame->getIterator(setIter);
    if (setIter && setIter->first()) {
      rowClass = setIter->atColumn(1);
      return true;
    }
  }
  return false;
}

int UnspecIsaIter::first() {
  valid = 0;
  if (!fits(false, false)) return 0;
  objectIter = om->iterateOverAllObjects(objectIter);
  if (!objectIter || !objectIter->first()) return 0;
  return valid = settle(false) ? 1 : 0;
}

int UnspecIsaIter::next() {
  if (!valid) return 0;
  // The remaining classes of the current object come before the next object.
  if (setIter->next()) {
    rowClass = setIter->atColumn(1);
    return 1;
  }
  return valid = settle(true) ? 1 : 0;
}

}  // namespace tarno
