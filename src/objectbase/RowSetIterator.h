// Reads an ordered collection of rows in its order, column by column; the
// iterators over sets of tuples, over sets of extended tuples and over the
// tuple store of a predicate frame differ only in what they read and in their
// names, which the subclass gives. `Rows` hands out items and the row at an
// item as the container kit's ordered sets do.
#pragma once

#include <climits>
#include <type_traits>
#include <utility>
#include <vector>

#include "objectbase/Iterator.h"
#include "platform/Containers.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

template <class Rows>
class RowSetIterator : public Iterator {
  using Row = std::remove_cvref_t<decltype(std::declval<Rows&>().inf(std::declval<typename Rows::item>()))>;

 public:
  void reinitialize(Rows* newRows, int width) {
    rows = newRows;
    columns = width;
    current = 0;
    position = {};
    prefix.clear();
  }

  // Reads only the rows whose leading columns are `values` (n of them; 0:
  // every row), as one range of the ordered rows.
  void restrict(const InternalName* values, int n) {
    prefix.assign(values, values + (n > 0 ? n : 0));
    current = 0;
  }

  int first() override {
    if (!rows)
      position = {};
    else if (prefix.empty())
      position = rows->first_item();
    else
      position = rows->locate_succ(probe());
    return current = position && inRange() ? 1 : 0;
  }

  int next() override {
    if (!current) return 0;
    position = rows->next_item(position);
    return current = position && inRange() ? 1 : 0;
  }

  InternalName atColumn(int i) override {
    // Beyond the row itself there is nothing to read, whatever the width says.
    const Row row = current ? rows->inf(position) : Row();
    if (!current || i < 1 || i > columns || i > row.length) {
      CentralErrorHandler.Report(invalidUse);
      return InternalName::UndefinedObject;
    }
    return row.elements[i - 1];
  }

  int width() const override { return columns; }

 protected:
  // invalidUse is reported when a column is read that the row does not have.
  RowSetIterator(Rows* rows, int width, const Error& invalidUse)
      : rows(rows), columns(width), current(0), position(), invalidUse(invalidUse) {}

 private:
  // The smallest row with the prefix: the prefix followed by identifiers
  // below every stored one.
  Row probe() {
    static const InternalName lowest(INT_MIN, InternalName::PredicateSym, -128);
    probeRow.assign(columns > static_cast<int>(prefix.size()) ? columns : prefix.size(), lowest);
    std::copy(prefix.begin(), prefix.end(), probeRow.begin());
    return Row(probeRow.data(), static_cast<int>(probeRow.size()));
  }
  bool inRange() const {
    const Row row = rows->inf(position);
    if (row.length < static_cast<int>(prefix.size())) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (row.elements[i] != prefix[i]) return false;
    return true;
  }

  Rows* rows;
  int columns;
  int current;
  typename Rows::item position;
  const Error& invalidUse;
  std::vector<InternalName> prefix;
  std::vector<InternalName> probeRow;
};

}  // namespace tarno
