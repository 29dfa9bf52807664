// Reads an ordered set of rows in the set's order, column by column; the
// iterators over sets of tuples and of extended tuples differ only in the row
// type and in their names, which the subclass gives.
#pragma once

#include "objectbase/Iterator.h"
#include "platform/Containers.h"
#include "shell/runtime/Error.h"
#include "shell/runtime/ErrorHandler.h"

namespace tarno {

template <class Row>
class RowSetIterator : public Iterator {
 public:
  void reinitialize(set<Row>* newRows, int width) {
    rows = newRows;
    columns = width;
    current = 0;
    position = nullptr;
  }

  int first() override {
    position = rows ? rows->first_item() : nullptr;
    current = position ? 1 : 0;
    return current;
  }

  int next() override {
    if (!current) return 0;
    position = rows->next_item(position);
    current = position ? 1 : 0;
    return current;
  }

  InternalName atColumn(int i) override {
    // Beyond the row itself there is nothing to read, whatever the width says.
    const Row* row = current ? &rows->inf(position) : nullptr;
    if (!row || i < 1 || i > columns || i > row->length) {
      CentralErrorHandler.Report(invalidUse);
      return InternalName::UndefinedObject;
    }
    return row->elements[i - 1];
  }

  int width() const override { return columns; }

 protected:
  // invalidUse is reported when a column is read that the row does not have.
  RowSetIterator(set<Row>* rows, int width, const Error& invalidUse)
      : rows(rows), columns(width), current(0), position(), invalidUse(invalidUse) {}

 private:
  set<Row>* rows;
  int columns;
  int current;
  typename set<Row>::item position;
  const Error& invalidUse;
};

}  // namespace tarno
