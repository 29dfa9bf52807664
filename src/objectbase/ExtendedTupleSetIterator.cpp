// Rows of a parameter frame.
#include "objectbase/ExtendedTupleSetIterator.h"

#include "shell/Error.h"
#include "shell/ErrorHandler.h"

namespace tarno {

const Error ExtendedTupleSetIterator::InvalidUse(
    6, 11, Error::RealError, "InvalidUse",
    "Invalid use of ExtendedTupleSetIterator::atColumn(int), the result is an \nundefined object ",
    "::atColumn(int) ", "");

ExtendedTupleSetIterator::ExtendedTupleSetIterator(set<ExtendedTuple>* rows, int width)
    : rows(rows), columns(width), current(0), position() {}

void ExtendedTupleSetIterator::reinitialize(set<ExtendedTuple>* newRows, int width) {
  rows = newRows;
  columns = width;
  current = 0;
  position = nullptr;
}

int ExtendedTupleSetIterator::first() {
  position = rows ? rows->first_item() : nullptr;
  current = position ? 1 : 0;
  return current;
}

int ExtendedTupleSetIterator::next() {
  if (!current) return 0;
  position = rows->next_item(position);
  current = position ? 1 : 0;
  return current;
}

InternalName ExtendedTupleSetIterator::atColumn(int i) {
  // Beyond the row itself there is nothing to read, whatever the width says.
  const ExtendedTuple* row = current ? &rows->inf(position) : nullptr;
  if (!row || i < 1 || i > columns || i > row->length) {
    CentralErrorHandler.Report(InvalidUse);
    return InternalName::UndefinedObject;
  }
  return row->elements[i - 1];
}

}  // namespace tarno
