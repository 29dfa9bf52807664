// Rows of a set of identifiers.
#include "objectbase/SetIterator.h"

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

const Error SetIterator::InvalidUse(6, 7, Error::RealError, "InvalidUse",
                                    "Invalid use of SetIterator::atColumn(int), the result is an \nundefined object ",
                                    "::atColumn(int) ", "");

SetIterator::SetIterator(NameSet* elements) : elements(elements), current(0), position() {}

void SetIterator::reinitialize(NameSet* newElements) {
  elements = newElements;
  current = 0;
  position = nullptr;
}

int SetIterator::first() {
  position = elements ? elements->first_item() : nullptr;
  current = position ? 1 : 0;
  return current;
}

int SetIterator::next() {
  if (!current) return 0;
  position = elements->next_item(position);
  current = position ? 1 : 0;
  return current;
}

InternalName SetIterator::atColumn(int i) {
  if (!current || i != 1) {
    CentralErrorHandler.Report(InvalidUse);
    return InternalName::UndefinedObject;
  }
  return elements->inf(position);
}

}  // namespace tarno
