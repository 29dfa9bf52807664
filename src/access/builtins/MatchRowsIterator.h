// The rows of one "match" or "pmatch" call. Each call fills its own set and
// the iterator it hands out owns it, so a later call never frees rows that an
// earlier caller is still reading. Equal rows are held once and come in the
// order of the set.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "objectbase/TupleSetIterator.h"

namespace tarno {

namespace detail {
// The storage comes first so that it exists before the iterator over it.
struct MatchRowStore {
  set<Tuple> stored;
  std::deque<std::vector<InternalName>> elements;
};
}  // namespace detail

class MatchRowsIterator : private detail::MatchRowStore, public TupleSetIterator {
 public:
  static constexpr const char* ClassName = "MatchRowsIterator";

  explicit MatchRowsIterator(int width);

  // Adds a copy of the first length values of row unless an equal row is held.
  void addRow(const InternalName* row, int length);
  int size() const { return stored.size(); }

  // Only its own name: the iterator is never re-aimed at another set.
  bool isA(const std::string& name) const override { return name == ClassName; }
};

}  // namespace tarno
