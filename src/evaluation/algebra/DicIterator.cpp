// Keys of a relation in key order.
#include "evaluation/algebra/DicIterator.h"

#include "evaluation/algebra/RowStore.h"

namespace tarno {

// Walks the keys of a relation by their rank in key order and asks the store for the group at that
// rank on each read. Once next has run off the end it keeps answering 0 until first or
// reinitialize is called.
DicIterator::DicIterator(RowStore* store) : store(store), position(0), valid(store ? 1 : 0) {}

void DicIterator::reinitialize(RowStore* newStore) {
  store = newStore;
  position = 0;
  valid = store ? 1 : 0;
}

int DicIterator::first() {
  position = 0;
  valid = store && store->groupCount() > 0 ? 1 : 0;
  return valid;
}

int DicIterator::next() {
  if (!valid || !store) return valid = 0;
  ++position;
  valid = position < store->groupCount() ? 1 : 0;
  return valid;
}

InternalName DicIterator::atColumn(int i) {
  if (!valid || i != 1 || !store || position >= store->groupCount()) return InternalName::UndefinedObject;
  return store->groupKey(store->groupInKeyOrder(position));
}

}  // namespace tarno
