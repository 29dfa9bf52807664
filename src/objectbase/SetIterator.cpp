// Rows of a set of identifiers.
#include "objectbase/SetIterator.h"

#include "objectbase/FrameManager.h"

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

// Steps through a set in one of two ways, chosen by whether manager is set: by an item kept in the
// NameSet itself, or by looking the named set up at every step and remembering only the last
// element. The field current is 1 while the iterator stands on a row and 0 otherwise, so first
// must succeed before next or atColumn can deliver anything.
const Error SetIterator::InvalidUse(6, 7, Error::RealError, "InvalidUse",
                                    "Invalid use of SetIterator::atColumn(int), the result is an \nundefined object ",
                                    "::atColumn(int) ", "");

SetIterator::SetIterator(NameSet* elements) : elements(elements), current(0), position() {}

SetIterator::SetIterator(const FrameManager* manager, const InternalName& name)
    : elements(nullptr), current(0), position(), manager(manager), name(name) {}

void SetIterator::reinitialize(NameSet* newElements) {
  elements = newElements;
  manager = nullptr;
  current = 0;
  position = nullptr;
}

void SetIterator::reinitialize(const FrameManager* newManager, const InternalName& newName) {
  elements = nullptr;
  manager = newManager;
  name = newName;
  current = 0;
  position = nullptr;
}

int SetIterator::stepByName(bool fromStart) {
  // The scratch set ends with this call, so no item is kept, only a copy of the element in at.
  NameSet scratch;
  const NameSet* set = manager->readSet(name, scratch);
  NameSet::item next;
  if (set) {
    next = fromStart ? set->first_item() : set->locate_succ(at);
    // With 3 read from {3, 5}, locate_succ finds 3 again and one more step gives 5; had 3 been
    // deleted, it would find 5, which must not be skipped.
    if (!fromStart && next && set->inf(next) == at) next = set->next_item(next);
  }
  current = next ? 1 : 0;
  if (current) at = set->inf(next);
  return current;
}

int SetIterator::first() {
  if (manager) return stepByName(true);
  position = elements ? elements->first_item() : nullptr;
  current = position ? 1 : 0;
  return current;
}

int SetIterator::next() {
  if (!current) return 0;
  if (manager) return stepByName(false);
  position = elements->next_item(position);
  current = position ? 1 : 0;
  return current;
}

InternalName SetIterator::atColumn(int i) {
  if (!current || i != 1) {
    CentralErrorHandler.Report(InvalidUse);
    return InternalName::UndefinedObject;
  }
  return manager ? at : elements->inf(position);
}

}  // namespace tarno
