// The memo of binding rows already inserted for one rule head, so a head
// inserts each distinct row once per evaluation however many rounds derive
// it again. Rows are kept contiguously and found by hashing all columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "language/vocabulary/InternalName.h"

namespace tarno {

class Iterator;

class TupleDictionaryTree {
 public:
  TupleDictionaryTree() = default;
  virtual ~TupleDictionaryTree() = default;
  TupleDictionaryTree(const TupleDictionaryTree&) = delete;
  TupleDictionaryTree& operator=(const TupleDictionaryTree&) = delete;

  // 0 when the row (its columns from `column` on) was new and is now
  // recorded; 1 when it was recorded before.
  virtual int checkAndInsert(Iterator* row, int column);
  // Records the row; answers its width.
  virtual int insert(Iterator* row, int column);

  std::size_t size() const { return count; }

 private:
  // Reads the row's columns into `scratch`; answers their hash.
  std::uint64_t read(Iterator* row, int column);
  // The slot holding the row in `scratch`, or the free slot where it belongs.
  std::size_t find(std::uint64_t hash) const;
  void grow();

  int width = -1;
  std::vector<InternalName> rows;   // count rows of `width` columns
  std::vector<std::uint32_t> slots; // row number + 1; 0 is free
  std::vector<std::uint64_t> hashes;
  std::vector<InternalName> scratch;
  std::size_t count = 0;
};

}  // namespace tarno
