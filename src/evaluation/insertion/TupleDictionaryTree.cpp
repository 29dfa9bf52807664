/*
 * Remembers rows in an open-addressing hash table with linear probing. A row is read into scratch
 * and hashed, then looked up through slots, which hold row numbers into the contiguous rows and
 * the parallel hashes. Since find compares against scratch, read must come right before it.
 */
#include "evaluation/insertion/TupleDictionaryTree.h"

#include <algorithm>
#include <cstring>

#include "objectbase/Iterator.h"

namespace tarno {

namespace {

std::uint64_t bitsOf(const InternalName& x) {
  std::uint64_t bits = 0;
  static_assert(sizeof(InternalName) == sizeof bits);
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdULL;
}

}  // namespace

std::uint64_t TupleDictionaryTree::read(Iterator* row, int column) {
  const int w = row->width();
  scratch.clear();
  std::uint64_t h = 0x84222325cbf29ce4ULL;
  for (int c = column; c <= w; ++c) {
    scratch.push_back(row->atColumn(c));
    h = mix(h, bitsOf(scratch.back()));
  }
  return h | 1;  // never 0
}

// Ends only because a free slot exists, and the mask works only for a power-of-two table size;
// grow and the load check in checkAndInsert keep both true.
std::size_t TupleDictionaryTree::find(std::uint64_t hash) const {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t entry = slots[i];
    if (!entry) return i;
    const std::size_t r = entry - 1;
    if (hashes[r] == hash &&
        std::equal(scratch.begin(), scratch.end(), rows.begin() + static_cast<std::ptrdiff_t>(r * width)))
      return i;
  }
}

void TupleDictionaryTree::grow() {
  std::vector<std::uint32_t> larger(slots.empty() ? 64 : slots.size() * 2, 0);
  const std::size_t mask = larger.size() - 1;
  for (std::size_t r = 0; r < count; ++r) {
    std::size_t i = hashes[r] & mask;
    while (larger[i]) i = (i + 1) & mask;
    larger[i] = static_cast<std::uint32_t>(r + 1);
  }
  slots.swap(larger);
}

int TupleDictionaryTree::checkAndInsert(Iterator* row, int column) {
  const std::uint64_t h = read(row, column);
  // The first row fixes the width for good.
  if (width < 0) width = static_cast<int>(scratch.size());
  // One head always gets rows of one width; another is new and not kept.
  if (static_cast<int>(scratch.size()) != width) return 0;
  // Keeps the table at most half full: the 33rd row gives 66 > 64 and doubles it to 128. It must
  // precede find, which needs a table that is not empty.
  if ((count + 1) * 2 > slots.size()) grow();
  std::size_t slot = find(h);
  if (slots[slot]) return 1;
  rows.insert(rows.end(), scratch.begin(), scratch.end());
  hashes.push_back(h);
  slots[slot] = static_cast<std::uint32_t>(++count);
  return 0;
}

int TupleDictionaryTree::insert(Iterator* row, int column) {
  checkAndInsert(row, column);
  return row->width();
}

}  // namespace tarno
