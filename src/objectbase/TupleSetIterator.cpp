// Rows of a set of tuples.
#include "objectbase/TupleSetIterator.h"

#include "shell/Error.h"
#include "shell/ErrorHandler.h"

namespace tarno {

const Error TupleSetIterator::InvalidUse(
    6, 11, Error::RealError, "InvalidUse",
    "Invalid use of TupleSetIterator::atColumn(int), the result is an \nundefined object ", "::atColumn(int) ", "");

TupleSetIterator::TupleSetIterator(set<Tuple>* rows, int width)
    : rows(rows), columns(width), current(0), position() {}

void TupleSetIterator::reinitialize(set<Tuple>* newRows, int width) {
  rows = newRows;
  columns = width;
  current = 0;
  position = nullptr;
}

int TupleSetIterator::first() {
  position = rows ? rows->first_item() : nullptr;
  current = position ? 1 : 0;
  return current;
}

int TupleSetIterator::next() {
  if (!current) return 0;
  position = rows->next_item(position);
  current = position ? 1 : 0;
  return current;
}

InternalName TupleSetIterator::atColumn(int i) {
  // Beyond the row itself there is nothing to read, whatever the width says.
  const Tuple* row = current ? &rows->inf(position) : nullptr;
  if (!row || i < 1 || i > columns || i > row->length) {
    CentralErrorHandler.Report(InvalidUse);
    return InternalName::UndefinedObject;
  }
  return row->elements[i - 1];
}

}  // namespace tarno
