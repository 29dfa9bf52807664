// Rows of one key of a relation in row order.
#include "evaluation/algebra/GroupRowIterator.h"

#include "evaluation/algebra/RowStore.h"

namespace tarno {

// Walks one group through a pair of pointers into the store's ordered row numbers, which first
// fetches. Until first is called, and again after the last row, both pointers are equal; that is
// how next knows to answer 0 and atColumn to answer UndefinedObject. A reinitialized cursor
// therefore needs first again.
GroupRowIterator::GroupRowIterator(RowStore* store, std::uint32_t group)
    : store(store), group(group), current(nullptr), end(nullptr) {}

void GroupRowIterator::reinitialize(RowStore* newStore, std::uint32_t newGroup) {
  store = newStore;
  group = newGroup;
  current = end = nullptr;
}

int GroupRowIterator::first() {
  if (!store || group >= store->groupCount()) {
    current = end = nullptr;
    return 0;
  }
  auto range = store->orderedRows(group);
  current = range.first;
  end = range.second;
  return current != end ? 1 : 0;
}

int GroupRowIterator::next() {
  if (current == end) return 0;
  ++current;
  return current != end ? 1 : 0;
}

InternalName GroupRowIterator::atColumn(int i) {
  if (current == end || i < 1 || i > store->width()) return InternalName::UndefinedObject;
  return store->row(*current)[i - 1];
}

int GroupRowIterator::width() const { return store ? store->width() : 0; }

}  // namespace tarno
