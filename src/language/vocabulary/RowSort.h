// Sorting the numbers of rows by the identifiers the rows hold, column by
// column in the order of InternalName::comp. Relations of a million rows are
// sorted when first read, and comparing rows field by field was most of that
// cost: a long run is sorted by radix over the bytes in which its rows
// differ (mostly two or three bytes of each identifier's key), and a run
// already in order is only checked.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "language/vocabulary/InternalName.h"

namespace tarno {

namespace rowsort {

// Below this many rows comparisons are cheaper than the radix passes.
constexpr std::size_t radixFrom = 256;

// Radix sort over the packed varying bytes; false (and nothing changed) when
// they do not fit the packed keys.
template <class RowOf>
bool byVaryingBytes(std::uint32_t* begin, std::size_t n, int width, RowOf& rowOf) {
  // The bytes of the order keys in which some rows differ, most
  // significant first; the others decide nothing.
  std::vector<std::uint64_t> all(static_cast<std::size_t>(width), ~0ull), any(static_cast<std::size_t>(width), 0);
  for (std::size_t i = 0; i < n; ++i) {
    const InternalName* row = rowOf(begin[i]);
    for (int c = 0; c < width; ++c) {
      const std::uint64_t key = row[c].orderKey();
      all[c] &= key;
      any[c] |= key;
    }
  }
  struct Byte {
    int column, shift;
  };
  std::vector<Byte> varying;
  for (int c = 0; c < width; ++c)
    for (int shift = 56; shift >= 0; shift -= 8)
      if (((all[c] ^ any[c]) >> shift) & 0xff) varying.push_back({c, shift});
  // A record: the row number in the lowest bytes, above it the varying
  // bytes with the most significant highest, in one or two words.
  std::uint32_t highest = 0;
  for (std::size_t i = 0; i < n; ++i) highest = std::max(highest, begin[i]);
  std::size_t rowBytes = 1;
  while (rowBytes < 4 && (highest >> (8 * rowBytes)) != 0) ++rowBytes;
  const std::size_t words = (rowBytes + varying.size() + 7) / 8;
  if (words > 2) return false;
  std::vector<std::uint64_t> records(n * words), scattered(n * words);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t* record = &records[i * words];
    const InternalName* row = rowOf(begin[i]);
    record[0] = begin[i];
    std::size_t position = rowBytes + varying.size();
    for (const Byte& b : varying) {
      --position;
      const std::uint64_t byte = (row[b.column].orderKey() >> b.shift) & 0xff;
      record[position / 8] |= byte << (position % 8 * 8);
    }
  }
  // Least significant byte first; each pass keeps the order of the last.
  std::array<std::size_t, 256> at;
  for (std::size_t position = rowBytes; position < rowBytes + varying.size(); ++position) {
    const std::size_t word = position / 8;
    const int shift = static_cast<int>(position % 8 * 8);
    at.fill(0);
    for (std::size_t i = 0; i < n; ++i) ++at[(records[i * words + word] >> shift) & 0xff];
    std::size_t sum = 0;
    for (std::size_t& slot : at) {
      const std::size_t count = slot;
      slot = sum;
      sum += count;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t* record = &records[i * words];
      std::copy(record, record + words, &scattered[at[(record[word] >> shift) & 0xff]++ * words]);
    }
    records.swap(scattered);
  }
  const std::uint64_t rowMask = rowBytes == 4 ? 0xffffffffull : (1ull << (8 * rowBytes)) - 1;
  for (std::size_t i = 0; i < n; ++i) begin[i] = static_cast<std::uint32_t>(records[i * words] & rowMask);
  return true;
}

}  // namespace rowsort

// Sorts the row numbers in [begin, end); rowOf(number) answers a pointer to
// the `width` identifiers of that row. Equal rows keep no particular order.
template <class RowOf>
void sortRowNumbers(std::uint32_t* begin, std::uint32_t* end, int width, RowOf rowOf) {
  const std::size_t n = static_cast<std::size_t>(end - begin);
  if (n < 2 || width <= 0) return;
  auto less = [&rowOf, width](std::uint32_t a, std::uint32_t b) {
    const InternalName* x = rowOf(a);
    const InternalName* y = rowOf(b);
    for (int i = 0; i < width; ++i)
      if (int c = x[i].comp(y[i])) return c < 0;
    return false;
  };
  if (std::is_sorted(begin, end, less)) return;
  if (n >= rowsort::radixFrom && rowsort::byVaryingBytes(begin, n, width, rowOf)) return;
  std::sort(begin, end, less);
}

}  // namespace tarno
