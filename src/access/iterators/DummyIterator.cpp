// The one-row iterator of the built-in predicates.
#include "access/iterators/DummyIterator.h"

namespace tarno {

// Serves a copied row at most once per call of first, which answers the hasRow flag as it was
// given, while next simply ends the row.
DummyIterator::DummyIterator(const InternalName* row, int width, int hasRow) : columns(0), hasRow(0), rowCurrent(0) {
  reinitialize(row, width, hasRow);
}

int DummyIterator::first() {
  rowCurrent = hasRow ? 1 : 0;
  return hasRow;
}

int DummyIterator::next() {
  rowCurrent = 0;
  return 0;
}

InternalName DummyIterator::atColumn(int i) {
  if (!rowCurrent || i < 1 || i > columns) return InternalName::UndefinedObject;
  return row[static_cast<std::size_t>(i - 1)];
}

void DummyIterator::reinitialize(const InternalName* newRow, int newWidth, int newHasRow) {
  // A negative width is treated as 0, which keeps the vector sizes below valid.
  columns = newWidth < 0 ? 0 : newWidth;
  if (newRow)
    row.assign(newRow, newRow + columns);
  else
    row.assign(static_cast<std::size_t>(columns), InternalName::UndefinedObject);
  // Without a source row the columns are filled with undefined objects and the flag is forced to
  // 0, whatever the caller passed.
  hasRow = newRow ? newHasRow : 0;
  rowCurrent = 0;
}

}  // namespace tarno
