// Rows of one predicate.
#include "objectbase/MainMemPredFrame.h"

#include <algorithm>
#include <vector>

#include "objectbase/TupleSetIterator.h"

namespace tarno {

MainMemPredFrame::MainMemPredFrame(int arity) : arity(arity), scratch(new InternalName[arity > 0 ? arity : 0]) {}

MainMemPredFrame::~MainMemPredFrame() {
  clear();
  delete[] scratch;
}

Iterator* MainMemPredFrame::getIterator(Iterator* previous) {
  settle();
  return reuseIterator<TupleSetIterator>(previous, &rows, arity);
}

Iterator* MainMemPredFrame::getIterator(const InternalName* prefix, int n, Iterator* previous) {
  settle();
  auto* rowsIter = reuseIterator<TupleSetIterator>(previous, &rows, arity);
  if (prefix) rowsIter->restrict(prefix, n < arity ? n : arity);
  return rowsIter;
}

int MainMemPredFrame::size() { return rows.size() + static_cast<int>(pending.size()); }

void MainMemPredFrame::clear() {
  for (const Tuple& row : rows) delete[] row.elements;
  rows.clear();
  for (InternalName* row : pending) delete[] row;
  pending.clear();
  std::fill(index.begin(), index.end(), Slot{0, nullptr});
}

std::uint64_t MainMemPredFrame::hashOf(const InternalName* row) const {
  std::uint64_t h = 0x84222325cbf29ce4ull;
  for (int i = 0; i < arity; ++i) h = hashInto(h, row[i]);
  // The index reads the low bits: let every field reach them.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 33);
}

std::size_t MainMemPredFrame::slotOf(const InternalName* row, std::uint64_t hash) const {
  const std::size_t mask = index.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& entry = index[slot];
    if (!entry.row) return slot;
    if (entry.hash == hash && std::equal(row, row + arity, entry.row)) return slot;
  }
}

void MainMemPredFrame::growIndex() {
  std::vector<Slot> old(index.empty() ? 16 : index.size() * 2, Slot{0, nullptr});
  index.swap(old);
  const std::size_t mask = index.size() - 1;
  for (const Slot& entry : old) {
    if (!entry.row) continue;
    std::size_t slot = entry.hash & mask;
    while (index[slot].row) slot = (slot + 1) & mask;
    index[slot] = entry;
  }
}

void MainMemPredFrame::indexRow(const InternalName* row) {
  if ((static_cast<std::size_t>(size()) + 1) * 2 > index.size()) growIndex();
  std::uint64_t h = hashOf(row);
  index[slotOf(row, h)] = Slot{h, row};
}

void MainMemPredFrame::unindexRow(const InternalName* row) {
  // Backward-shift deletion keeps every probe sequence unbroken.
  const std::size_t mask = index.size() - 1;
  std::size_t hole = slotOf(row, hashOf(row));
  if (!index[hole].row) return;
  index[hole] = Slot{0, nullptr};
  for (std::size_t next = (hole + 1) & mask; index[next].row; next = (next + 1) & mask) {
    std::size_t home = index[next].hash & mask;
    // The entry may move into the hole when its home is not within (hole, next].
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      index[hole] = index[next];
      index[next] = Slot{0, nullptr};
      hole = next;
    }
  }
}

void MainMemPredFrame::print(OutputChannel& channel) { printFrameRows(*this, channel); }

int MainMemPredFrame::insert(const InternalName* row, int n) {
  if (n != arity || appears(row, n)) return 0;
  InternalName* stored = new InternalName[n > 0 ? n : 0];
  for (int i = 0; i < n; ++i) stored[i] = row[i];
  indexRow(stored);
  pending.push_back(stored);
  return 1;
}

void MainMemPredFrame::settle() {
  if (pending.empty()) return;
  // In row order, consecutive insertions walk mostly the same path.
  const int n = arity;
  std::sort(pending.begin(), pending.end(), [n](const InternalName* a, const InternalName* b) {
    return compare(Tuple(const_cast<InternalName*>(a), n), Tuple(const_cast<InternalName*>(b), n)) < 0;
  });
  for (InternalName* row : pending) rows.insert(Tuple(row, n));
  pending.clear();
}

int MainMemPredFrame::appears(const InternalName* row, int n) {
  if (n != arity || index.empty()) return 0;
  return index[slotOf(row, hashOf(row))].row ? 1 : 0;
}

bool MainMemPredFrame::fillScratch(leda_list<InternalName>& row) {
  if (row.length() != arity) return false;
  int i = 0;
  for (const InternalName& x : row) scratch[i++] = x;
  return true;
}

int MainMemPredFrame::insert(leda_list<InternalName>& row) {
  return fillScratch(row) ? insert(scratch, arity) : 0;
}

int MainMemPredFrame::appears(leda_list<InternalName>& row) {
  return fillScratch(row) ? appears(scratch, arity) : 0;
}

int MainMemPredFrame::replace(const InternalName& oldName, const InternalName& newName,
                              leda_dictionary<InternalName, InternalName>&) {
  settle();
  std::vector<Tuple> affected;
  for (const Tuple& row : rows)
    for (int i = 0; i < row.length; ++i)
      if (row.elements[i] == oldName) {
        affected.push_back(row);
        break;
      }
  for (Tuple& row : affected) {
    rows.del(row);
    unindexRow(row.elements);
    for (int i = 0; i < row.length; ++i)
      if (row.elements[i] == oldName) row.elements[i] = newName;
    if (appears(row.elements, arity)) {
      delete[] row.elements;
    } else {
      indexRow(row.elements);
      rows.insert(row);
    }
  }
  return affected.empty() ? 0 : 1;
}

}  // namespace tarno
