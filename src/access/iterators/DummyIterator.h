// An iterator of at most one row: the answer of a built-in predicate that
// tests or computes a value. The row is a copy of the atom's arguments with
// the computed values in place; a flag says whether the row holds.
#pragma once

#include <string>
#include <vector>

#include "objectbase/Iterator.h"

namespace tarno {

class DummyIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "DummyIterator";

  // Copies width values of row; a missing row counts as a row that does not hold.
  DummyIterator(const InternalName* row, int width, int hasRow);

  int first() override;
  int next() override;
  // The copied value while the row is current; otherwise UndefinedObject,
  // without a report.
  InternalName atColumn(int i) override;
  int width() const override { return columns; }
  bool isA(const std::string& name) const override { return name == ClassName; }

  void reinitialize(const InternalName* newRow, int newWidth, int newHasRow);

 private:
  std::vector<InternalName> row;
  int columns;
  int hasRow;
  int rowCurrent;
};

}  // namespace tarno
