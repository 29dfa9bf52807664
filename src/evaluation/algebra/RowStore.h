// The storage behind the algebra's relations: rows of identifiers filed in
// groups under key objects. Rows lie back to back in one array (no heap node
// per row), duplicates are found by hashing the identifiers' fields, and the
// key and row orders that listings and answers follow are built only when a
// reader first asks for them, one sort per group.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "language/vocabulary/InternalName.h"

namespace tarno {

class RowStore {
 public:
  static constexpr std::uint32_t None = 0xffffffffu;

  // Every row has `width` identifiers; a group of width 0 holds at most one
  // (empty) row.
  explicit RowStore(int width);

  int width() const { return columns; }
  std::uint32_t groupCount() const { return static_cast<std::uint32_t>(keys.size()); }
  std::uint32_t rowCount() const { return rows; }
  bool empty() const { return keys.empty(); }

  // Files a copy of the row under key unless the key holds an equal row
  // already; true when the row was added. The group is created on first use.
  bool insert(const InternalName& key, const InternalName* values);
  // The same, answering the number of the row (new or already there).
  std::uint32_t insertRow(const InternalName& key, const InternalName* values);
  // Files a copy of a row the caller knows the key does not hold yet,
  // without the duplicate test: the rows of a stored relation read whole.
  // The hash index takes such rows in when it is next asked.
  void append(const InternalName& key, const InternalName* values);
  // Makes room for `groups` keys and `rows` rows, for a caller that knows
  // how many it will file: the arrays then grow without copies.
  void reserve(std::size_t groups, std::size_t rows);
  // Adds the group of key (without a row); answers its number.
  std::uint32_t addGroup(const InternalName& key);
  // The group filed under key, or None.
  std::uint32_t findGroup(const InternalName& key) const;
  // The row of the group equal to values, or None.
  std::uint32_t findRow(std::uint32_t group, const InternalName* values);

  const InternalName& groupKey(std::uint32_t group) const { return keys[group]; }
  std::uint32_t groupSize(std::uint32_t group) const {
    return rowPerGroup ? (group < rows ? 1 : 0) : groupRows[group];
  }
  // The identifiers of a row; valid until the next insertion.
  std::uint32_t groupOfRow(std::uint32_t r) const { return rowPerGroup ? r : rowGroup[r]; }
  const InternalName* row(std::uint32_t r) const {
    return rowsAreKeys ? keys.data() + r : values.data() + static_cast<std::size_t>(r) * columns;
  }

  // The rows of a group in the order they were filed, without sorting:
  // firstRow, then nextRow until None.
  std::uint32_t firstRow(std::uint32_t group) const {
    return rowPerGroup ? (group < rows ? group : None) : groupFirst[group];
  }
  std::uint32_t nextRow(std::uint32_t r) const { return rowPerGroup ? None : rowNext[r]; }

  // The groups in key order (sorted when first asked after a change).
  const std::vector<std::uint32_t>& orderedGroups();
  // The group at a position of the key order: the position itself while the
  // keys came in order, so that no order is built.
  std::uint32_t groupInKeyOrder(std::uint32_t position) {
    return keysInOrder ? position : orderedGroups()[position];
  }
  // Whether row r is group r's only row for every row, the groups in key
  // order: then rows 0, 1, ... are every row in key and row order.
  bool rowsFollowKeys() const { return keysInOrder && rowPerGroup; }
  // The rows of a group in row order, as a range of row numbers (the
  // group's rows are sorted when first asked after a change).
  std::pair<const std::uint32_t*, const std::uint32_t*> orderedRows(std::uint32_t group);

  // Forgets every group and row, keeping the allocated memory.
  void clear();

 private:
  std::uint32_t hashRow(std::uint32_t group, const InternalName* values) const;
  // Files the row in the open addressing table (which has room for it).
  void indexRow(std::uint32_t r);
  // Takes the appended rows into the hash index.
  void indexAppended() {
    if (indexed != rowCount()) indexRest();
  }
  void indexRest();
  // Adds the row at the end of the group's rows.
  void fileRow(std::uint32_t group, const InternalName* values);
  std::uint32_t lastRow(std::uint32_t group) const { return rowPerGroup ? firstRow(group) : groupLast[group]; }
  // Writes out the links between groups and rows that rowPerGroup leaves
  // implicit.
  void linkRows();
  bool sameRow(std::uint32_t r, std::uint32_t group, const InternalName* values) const;
  // Whether the values come after row r (identifiers in order, column by
  // column).
  bool after(std::uint32_t r, const InternalName* values) const;
  // Makes the table room for `rows` rows at most half full.
  void growRowTable(std::size_t rows);
  // Files every group in the key table, made room for one more key at most
  // half full.
  void growKeyTable();
  void layOutGroups();

  int columns;
  std::uint32_t rows = 0;
  std::vector<InternalName> values;       // row r at values[r * columns]
  // While each row was filed as the first row of the group after the last
  // row's, row r is group r's only row: the five vectors that link rows and
  // groups stay empty (a relation of one row per key costs its key and row).
  bool rowPerGroup = true;
  // While, moreover, every row is one identifier equal to its group's key
  // (a node filed under itself), the rows are read from the keys and
  // `values` stays empty.
  bool rowsAreKeys;
  std::vector<std::uint32_t> rowGroup;    // group of each row
  std::vector<std::uint32_t> rowNext;     // next row of the same group, in filing order
  std::vector<std::uint32_t> rowHash;     // hash of (group, row), for the indexed rows
  // Open addressing over rows: each slot the row's hash and number, so that
  // a probe touches a row only when the hashes agree. It holds the rows
  // below `indexed`; appended rows wait above.
  struct Slot {
    std::uint32_t hash;
    std::uint32_t row;
  };
  std::vector<Slot> rowTable;
  std::uint32_t indexed = 0;
  // While every group's rows came in ascending order, a row after its
  // group's last is new without a look at the index.
  bool rowsInOrder = true;
  std::vector<InternalName> keys;         // key of each group
  std::vector<std::uint32_t> keyHash;     // filled once the keys are hashed (keysInOrder false)
  std::vector<std::uint32_t> groupFirst;  // first and last row of each group
  std::vector<std::uint32_t> groupLast;
  std::vector<std::uint32_t> groupRows;   // number of rows of each group
  // While every key came after the one before (in identifier order), the
  // groups are in key order and found by binary search; the first key out
  // of order fills the open addressing table over group numbers.
  bool keysInOrder = true;
  std::vector<std::uint32_t> keyTable;
  std::uint32_t lastGroup = None;         // the group of the latest insertion

  // The ordered view: groups in key order; the rows of all groups laid out
  // group by group, each segment sorted on first read.
  bool groupsOrdered = true;
  bool rowsLaidOut = true;
  std::vector<std::uint32_t> groupOrder;
  std::vector<std::uint32_t> rowOrder;
  std::vector<std::uint32_t> segmentStart;  // per group, into rowOrder
  std::vector<char> segmentSorted;
};

}  // namespace tarno
