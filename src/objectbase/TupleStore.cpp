// Rows side by side, their hash index and their order.
#include "objectbase/TupleStore.h"

#include <algorithm>
#include <numeric>

#include "language/vocabulary/RowSort.h"

namespace tarno {

// Keeps distinct rows under numbers given in order of arrival: the cells lie in chunks, slots
// finds a row's number by hash, and order lists the numbers by row content. An insert leaves order
// alone; first_item and locate_succ call settle, which brings it up to date, while next_item reads
// it as it stands. Extending the order raises version, which makes a reader search for its place
// again; clear and a successful replace raise generation, which ends its reading. With arity 0 all
// rows are equal, so at most one is stored.
TupleStore::TupleStore(int arity) : arity(arity > 0 ? arity : 0) {}

bool TupleStore::less(std::uint32_t a, std::uint32_t b) const {
  const InternalName* x = rowAt(a);
  const InternalName* y = rowAt(b);
  for (int i = 0; i < arity; ++i)
    if (int c = x[i].comp(y[i])) return c < 0;
  return false;
}

std::uint64_t TupleStore::hashOf(const InternalName* row) const {
  std::uint64_t h = 0x84222325cbf29ce4ull;
  for (int i = 0; i < arity; ++i) h = hashInto(h, row[i]);
  // The index reads the low bits: let every field reach them.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 33);
}

std::size_t TupleStore::slotOf(const InternalName* row, std::uint64_t hash) const {
  // The mask works because the size is a power of two, 16 and then doubled. The table must not be
  // empty, and a free slot must exist or the search for an unstored row would not end.
  const std::size_t mask = slots.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    std::uint32_t entry = slots[slot];
    if (!entry) return slot;
    if (std::equal(row, row + arity, rowAt(entry - 1))) return slot;
  }
}

void TupleStore::growIndex() {
  std::vector<std::uint32_t> old(slots.empty() ? 16 : slots.size() * 2, 0);
  slots.swap(old);
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t entry : old) {
    if (!entry) continue;
    std::size_t slot = hashOf(rowAt(entry - 1)) & mask;
    while (slots[slot]) slot = (slot + 1) & mask;
    slots[slot] = entry;
  }
}

void TupleStore::indexRow(std::uint32_t row) {
  const InternalName* cells = rowAt(row);
  slots[slotOf(cells, hashOf(cells))] = row + 1;
}

std::uint32_t TupleStore::appendRow(const InternalName* row) {
  const std::uint32_t number = count;
  // Row 0 opens a chunk of 8 rows; rows 8, 16 and so on up to 2048 double it, and row 4096 opens
  // the second chunk.
  if ((number & (chunkRows - 1)) == 0 && number >> chunkShift == chunks.size()) {
    // A new chunk: the first one starts small, later ones at full size.
    firstChunkRows = chunks.empty() ? 8 : firstChunkRows;
    std::uint32_t rows = chunks.empty() ? firstChunkRows : chunkRows;
    chunks.emplace_back(new InternalName[static_cast<std::size_t>(rows) * arity]);
  } else if (number == firstChunkRows && number < chunkRows) {
    std::uint32_t rows = firstChunkRows * 2;
    std::unique_ptr<InternalName[]> grown(new InternalName[static_cast<std::size_t>(rows) * arity]);
    std::copy(chunks[0].get(), chunks[0].get() + static_cast<std::size_t>(number) * arity, grown.get());
    // The rows of the first chunk move here, so a Tuple that inf gave out earlier must not be used
    // after an insert that grows it.
    chunks[0] = std::move(grown);
    firstChunkRows = rows;
  }
  std::copy(row, row + arity, rowAt(number));
  ++count;
  return number;
}

bool TupleStore::insert(const InternalName* row) {
  // Growing comes before slotOf, as the slot found must belong to the final table. With 16 slots
  // the eighth row still fits, and the ninth doubles them, since 9 * 2 > 16.
  if ((static_cast<std::size_t>(count) + 1) * 2 > slots.size()) growIndex();
  std::size_t slot = slotOf(row, hashOf(row));
  if (slots[slot]) return false;
  slots[slot] = appendRow(row) + 1;
  return true;
}

bool TupleStore::contains(const InternalName* row) const {
  return !slots.empty() && slots[slotOf(row, hashOf(row))] != 0;
}

void TupleStore::clear() {
  count = 0;
  firstChunkRows = 0;
  chunks.clear();
  slots.clear();
  order.clear();
  ++generation;
}

void TupleStore::settle() {
  const std::size_t settled = order.size();
  if (settled == count) return;
  order.resize(count);
  // Rows are only appended, so the missing numbers are those from settled on: with 5 in order and
  // 8 stored, they are 5, 6 and 7.
  std::iota(order.begin() + static_cast<std::ptrdiff_t>(settled), order.end(), static_cast<std::uint32_t>(settled));
  auto byRow = [this](std::uint32_t a, std::uint32_t b) { return less(a, b); };
  auto middle = order.begin() + static_cast<std::ptrdiff_t>(settled);
  sortRowNumbers(order.data() + settled, order.data() + order.size(), arity,
                 [this](std::uint32_t row) { return rowAt(row); });
  if (settled > 0 && less(*middle, *(middle - 1))) std::inplace_merge(order.begin(), middle, order.end(), byRow);
  ++version;
}

bool TupleStore::replace(const InternalName& oldName, const InternalName& newName) {
  std::vector<std::uint32_t> affected;
  for (std::uint32_t row = 0; row < count; ++row) {
    const InternalName* cells = rowAt(row);
    if (std::find(cells, cells + arity, oldName) != cells + arity) affected.push_back(row);
  }
  if (affected.empty()) return false;
  // The copying loop below finds the untouched rows through order; rows not yet in it would be
  // lost.
  settle();
  // The untouched rows keep their order; the rewritten ones are filed anew,
  // and those that now equal a stored row are dropped on the way.
  TupleStore rebuilt(arity);
  std::vector<bool> rewritten(count, false);
  for (std::uint32_t row : affected) rewritten[row] = true;
  for (std::uint32_t row : order) {
    if (rewritten[row]) continue;
    if ((static_cast<std::size_t>(rebuilt.count) + 1) * 2 > rebuilt.slots.size()) rebuilt.growIndex();
    std::uint32_t number = rebuilt.appendRow(rowAt(row));
    rebuilt.indexRow(number);
    // The rows arrive in row order, so their new numbers already form a sorted order, and the
    // later settle has only the rewritten rows to sort and merge in.
    rebuilt.order.push_back(number);
  }
  std::vector<InternalName> changed(static_cast<std::size_t>(arity));
  for (std::uint32_t row : affected) {
    std::replace_copy(rowAt(row), rowAt(row) + arity, changed.begin(), oldName, newName);
    // Replacing b by c in (a, b) and (a, c) leaves one row: the rewritten (a, c) is already
    // stored.
    rebuilt.insert(changed.data());
  }
  rebuilt.settle();
  count = rebuilt.count;
  firstChunkRows = rebuilt.firstChunkRows;
  chunks.swap(rebuilt.chunks);
  slots.swap(rebuilt.slots);
  order.swap(rebuilt.order);
  ++generation;
  return true;
}

TupleStore::Item TupleStore::itemAt(std::size_t position) const {
  if (position >= order.size()) return Item();
  return Item{static_cast<std::uint32_t>(position), order[position], version, generation, true};
}

TupleStore::Item TupleStore::first_item() {
  settle();
  return itemAt(0);
}

TupleStore::Item TupleStore::next_item(const Item& at) {
  if (!at.valid || at.generation != generation) return Item();
  if (at.version == version) return itemAt(at.position + 1);
  // The order was merged anew since: continue after the row itself.
  auto after = std::upper_bound(order.begin(), order.end(), at.row,
                                [this](std::uint32_t a, std::uint32_t b) { return less(a, b); });
  return itemAt(static_cast<std::size_t>(after - order.begin()));
}

TupleStore::Item TupleStore::locate_succ(const Tuple& probe) {
  settle();
  // For a probe (b) over the rows (a, c), (b, a), (b, d) only the first column counts and (b, a)
  // is found; a probe of length 0 finds the first row.
  const int n = std::min<int>(probe.length, arity);
  auto below = [this, n](std::uint32_t row, const Tuple& key) {
    const InternalName* cells = rowAt(row);
    for (int i = 0; i < n; ++i)
      if (int c = cells[i].comp(key.elements[i])) return c < 0;
    return false;
  };
  auto found = std::lower_bound(order.begin(), order.end(), probe, below);
  return itemAt(static_cast<std::size_t>(found - order.begin()));
}

Tuple TupleStore::inf(const Item& at) const {
  if (!at.valid || at.generation != generation) return Tuple();
  return Tuple(rowAt(at.row), arity);
}

}  // namespace tarno
