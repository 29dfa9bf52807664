// The distinct rows of one arity, kept as a predicate frame keeps its
// tuples: the identifiers of all rows side by side in large chunks, a hash
// index of row numbers that answers whether a row is stored, and the row
// order as a sorted list of row numbers. Rows arrive in no useful order and
// a round of evaluation inserts many before anything reads them, so the rows
// added since the last reading are sorted and merged into the order when the
// next reader comes. A row costs its identifiers and two row numbers; no
// node, pointer or allocation per row.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "language/vocabulary/InternalName.h"
#include "objectbase/Tuple.h"

namespace tarno {

class TupleStore {
 public:
  // A position in the row order. It remembers its row, so a reader whose
  // order was merged anew meanwhile continues after that row; a position
  // taken before a clear or a replacement reads nothing more.
  struct Item {
    std::uint32_t position = 0;
    std::uint32_t row = 0;
    std::uint32_t version = 0;
    std::uint32_t generation = 0;
    bool valid = false;
    explicit operator bool() const { return valid; }
  };
  using item = Item;

  explicit TupleStore(int arity);
  TupleStore(const TupleStore&) = delete;
  TupleStore& operator=(const TupleStore&) = delete;

  int giveArity() const { return arity; }
  int size() const { return static_cast<int>(count); }

  // Stores a copy of the arity identifiers at `row` unless an equal row is
  // stored; true when it was new.
  bool insert(const InternalName* row);
  bool contains(const InternalName* row) const;
  // Frees every row.
  void clear();
  // Puts newName wherever oldName stands; a rewritten row that equals a
  // stored one is dropped. True when oldName occurred.
  bool replace(const InternalName& oldName, const InternalName& newName);

  // Reading in row order, as over an ordered set of tuples. A reading
  // first files the rows inserted since the last one into the order.
  Item first_item();
  Item next_item(const Item& at);
  // The first row not below `probe`, compared over the probe's length.
  Item locate_succ(const Tuple& probe);
  // The row at a position; a row of length 0 once the position is stale.
  Tuple inf(const Item& at) const;

 private:
  // Rows per chunk; the first chunk grows up to it from a few rows, so that
  // small frames stay small.
  static constexpr int chunkShift = 12;
  static constexpr std::uint32_t chunkRows = 1u << chunkShift;

  InternalName* rowAt(std::uint32_t row) const {
    return chunks[row >> chunkShift].get() + static_cast<std::size_t>(row & (chunkRows - 1)) * arity;
  }
  bool less(std::uint32_t a, std::uint32_t b) const;
  std::uint64_t hashOf(const InternalName* row) const;
  // The slot holding an equal row, or the free slot where it belongs.
  std::size_t slotOf(const InternalName* row, std::uint64_t hash) const;
  std::uint32_t appendRow(const InternalName* row);
  void indexRow(std::uint32_t row);
  void growIndex();
  // Sorts the rows added since the last reading into the order.
  void settle();
  Item itemAt(std::size_t position) const;

  int arity;
  std::uint32_t count = 0;
  std::uint32_t firstChunkRows = 0;
  std::vector<std::unique_ptr<InternalName[]>> chunks;
  // Row number + 1 per used slot, 0 for a free one; at most half full.
  std::vector<std::uint32_t> slots;
  // The rows 0 .. order.size() - 1 in row order; the rest wait for a reader.
  std::vector<std::uint32_t> order;
  // Bumped when the order is merged anew and when rows go away.
  std::uint32_t version = 0;
  std::uint32_t generation = 0;
};

}  // namespace tarno
