// Rows filed under keys, with hashed duplicate tests and a lazily sorted view.
#include "evaluation/algebra/RowStore.h"

#include <algorithm>

#include "language/vocabulary/RowSort.h"

namespace tarno {

namespace {

constexpr std::uint32_t firstTableSize = 16;

// The final mix of a hash (the 64-bit finaliser of MurmurHash3), so that
// the low bits the tables use depend on every field.
inline std::uint32_t fold(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return static_cast<std::uint32_t>(h);
}

}  // namespace

RowStore::RowStore(int width) : columns(width < 0 ? 0 : width), rowsAreKeys(columns == 1) {}

std::uint32_t RowStore::hashRow(std::uint32_t group, const InternalName* row) const {
  std::uint64_t h = 0x84222325cbf29ce4ull ^ group;
  h *= 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < columns; ++i) h = hashInto(h, row[i]);
  return fold(h);
}

bool RowStore::sameRow(std::uint32_t r, std::uint32_t group, const InternalName* other) const {
  // With one group every row is in it.
  if (keys.size() > 1 && groupOfRow(r) != group) return false;
  const InternalName* own = row(r);
  for (int i = 0; i < columns; ++i)
    if (own[i] != other[i]) return false;
  return true;
}

std::uint32_t RowStore::findGroup(const InternalName& key) const {
  if (keysInOrder) {
    // The keys are the groups' order: a binary search.
    auto at = std::lower_bound(keys.begin(), keys.end(), key, [](const InternalName& a, const InternalName& b) {
      return a.orderKey() < b.orderKey();
    });
    return at != keys.end() && *at == key ? static_cast<std::uint32_t>(at - keys.begin()) : None;
  }
  if (keyTable.empty()) return None;
  std::uint32_t h = fold(hashInto(0x51ed2701u, key));
  std::uint32_t mask = static_cast<std::uint32_t>(keyTable.size()) - 1;
  for (std::uint32_t slot = h & mask;; slot = (slot + 1) & mask) {
    std::uint32_t g = keyTable[slot];
    if (g == None) return None;
    if (keyHash[g] == h && keys[g] == key) return g;
  }
}

std::uint32_t RowStore::addGroup(const InternalName& key) {
  if (lastGroup < keys.size() && keys[lastGroup] == key) return lastGroup;
  std::uint32_t h = 0;
  std::uint32_t slot = None;
  // Keys mostly come in order: a key after the last is new, and the groups
  // stay in key order without a table.
  const bool afterTheLast = keysInOrder && (keys.empty() || keys.back().orderKey() < key.orderKey());
  if (!afterTheLast) {
    h = fold(hashInto(0x51ed2701u, key));
    if (keysInOrder) {
      std::uint32_t found = findGroup(key);
      if (found != None) return lastGroup = found;
      // The first key out of order: from now on the keys are hashed.
      keysInOrder = false;
      growKeyTable();
    }
    // One probe finds the key's group or the free slot for it.
    if ((keys.size() + 1) * 2 > keyTable.size()) growKeyTable();
    std::uint32_t mask = static_cast<std::uint32_t>(keyTable.size()) - 1;
    for (slot = h & mask; keyTable[slot] != None; slot = (slot + 1) & mask) {
      std::uint32_t g = keyTable[slot];
      if (keyHash[g] == h && keys[g] == key) return lastGroup = g;
    }
    groupsOrdered = false;
  }
  std::uint32_t g = static_cast<std::uint32_t>(keys.size());
  keys.push_back(key);
  if (!keysInOrder) keyHash.push_back(h);
  if (!rowPerGroup) {
    groupFirst.push_back(None);
    groupLast.push_back(None);
    groupRows.push_back(0);
  }
  if (slot != None) keyTable[slot] = g;
  lastGroup = g;
  rowsLaidOut = false;
  return g;
}

std::uint32_t RowStore::findRow(std::uint32_t group, const InternalName* row) {
  if (group == None) return None;
  // A row of no identifiers is its group's only row: no index is kept.
  if (columns == 0) return firstRow(group);
  indexAppended();
  if (rowTable.empty()) return None;
  std::uint32_t h = hashRow(group, row);
  std::uint32_t mask = static_cast<std::uint32_t>(rowTable.size()) - 1;
  for (std::uint32_t slot = h & mask;; slot = (slot + 1) & mask) {
    const Slot& entry = rowTable[slot];
    if (entry.row == None) return None;
    if (entry.hash == h && sameRow(entry.row, group, row)) return entry.row;
  }
}

bool RowStore::insert(const InternalName& key, const InternalName* row) {
  std::uint32_t before = rowCount();
  insertRow(key, row);
  return rowCount() != before;
}

std::uint32_t RowStore::insertRow(const InternalName& key, const InternalName* row) {
  // Rows mostly come key by key: the last group is tried first.
  std::uint32_t group = lastGroup < keys.size() && keys[lastGroup] == key ? lastGroup : addGroup(key);
  if (columns == 0 && firstRow(group) != None) return firstRow(group);
  // A row of no identifiers, the first row of a group, and, while every
  // group's rows came in ascending order, a row after its group's last are
  // new: they wait for the index like appended rows.
  if (columns == 0 || lastRow(group) == None || (rowsInOrder && after(lastRow(group), row))) {
    std::uint32_t r = rowCount();
    fileRow(group, row);
    return r;
  }
  rowsInOrder = false;
  indexAppended();
  if ((static_cast<std::size_t>(rowCount()) + 1) * 2 > rowTable.size()) growRowTable(rowCount() + 1);
  std::uint32_t h = hashRow(group, row);
  std::uint32_t mask = static_cast<std::uint32_t>(rowTable.size()) - 1;
  std::uint32_t slot = h & mask;
  for (;; slot = (slot + 1) & mask) {
    const Slot& entry = rowTable[slot];
    if (entry.row == None) break;
    if (entry.hash == h && sameRow(entry.row, group, row)) return entry.row;
  }
  std::uint32_t r = rowCount();
  fileRow(group, row);
  rowHash.push_back(h);
  rowTable[slot] = {h, r};
  indexed = r + 1;
  return r;
}

void RowStore::reserve(std::size_t groups, std::size_t rows) {
  keys.reserve(groups);
  if (!rowsAreKeys) values.reserve(rows * static_cast<std::size_t>(columns));
}

void RowStore::append(const InternalName& key, const InternalName* row) {
  std::uint32_t group = lastGroup < keys.size() && keys[lastGroup] == key ? lastGroup : addGroup(key);
  if (rowsInOrder && lastRow(group) != None && !after(lastRow(group), row)) rowsInOrder = false;
  fileRow(group, row);
}

bool RowStore::after(std::uint32_t r, const InternalName* other) const {
  const InternalName* own = row(r);
  for (int i = 0; i < columns; ++i)
    if (own[i] != other[i]) return own[i].orderKey() < other[i].orderKey();
  return false;
}

void RowStore::fileRow(std::uint32_t group, const InternalName* row) {
  const std::uint32_t r = rowCount();
  if (rowsAreKeys) {
    if (group == r && row[0] == keys[group]) {
      ++rows;
      rowsLaidOut = false;
      return;
    }
    // The first row that is not its key's: the rows so far are written out.
    rowsAreKeys = false;
    values.assign(keys.begin(), keys.begin() + r);
  }
  // The first row of the group after the last row's keeps the links implicit.
  if (rowPerGroup && group != r) linkRows();
  values.insert(values.end(), row, row + columns);
  ++rows;
  rowsLaidOut = false;
  if (rowPerGroup) return;
  rowGroup.push_back(group);
  rowNext.push_back(None);
  if (groupLast[group] == None)
    groupFirst[group] = r;
  else
    rowNext[groupLast[group]] = r;
  groupLast[group] = r;
  ++groupRows[group];
}

void RowStore::linkRows() {
  rowPerGroup = false;
  rowGroup.resize(rows);
  rowNext.assign(rows, None);
  groupFirst.assign(keys.size(), None);
  groupLast.assign(keys.size(), None);
  groupRows.assign(keys.size(), 0);
  for (std::uint32_t r = 0; r < rows; ++r) {
    rowGroup[r] = r;
    groupFirst[r] = groupLast[r] = r;
    groupRows[r] = 1;
  }
}

void RowStore::indexRow(std::uint32_t r) {
  std::uint32_t mask = static_cast<std::uint32_t>(rowTable.size()) - 1;
  std::uint32_t slot = rowHash[r] & mask;
  while (rowTable[slot].row != None) slot = (slot + 1) & mask;
  rowTable[slot] = {rowHash[r], r};
}

void RowStore::indexRest() {
  if (static_cast<std::size_t>(rowCount()) * 2 > rowTable.size()) growRowTable(rowCount());
  for (std::uint32_t r = indexed; r < rowCount(); ++r) {
    rowHash.push_back(hashRow(groupOfRow(r), row(r)));
    indexRow(r);
  }
  indexed = rowCount();
}

void RowStore::growRowTable(std::size_t rows) {
  std::size_t size = rowTable.empty() ? firstTableSize : rowTable.size();
  while (size < rows * 2) size *= 2;
  rowTable.assign(size, Slot{0, None});
  for (std::uint32_t r = 0; r < indexed; ++r) indexRow(r);
}

void RowStore::growKeyTable() {
  std::size_t size = keyTable.empty() ? firstTableSize : keyTable.size();
  while (size < (keys.size() + 1) * 2) size *= 2;
  keyTable.assign(size, None);
  // Keys that came in order were filed without their hashes.
  for (std::size_t g = keyHash.size(); g < keys.size(); ++g) keyHash.push_back(fold(hashInto(0x51ed2701u, keys[g])));
  std::uint32_t mask = static_cast<std::uint32_t>(size) - 1;
  for (std::uint32_t g = 0; g < keys.size(); ++g) {
    std::uint32_t slot = keyHash[g] & mask;
    while (keyTable[slot] != None) slot = (slot + 1) & mask;
    keyTable[slot] = g;
  }
}

const std::vector<std::uint32_t>& RowStore::orderedGroups() {
  if (!groupsOrdered || groupOrder.size() != keys.size()) {
    groupOrder.resize(keys.size());
    for (std::uint32_t g = 0; g < keys.size(); ++g) groupOrder[g] = g;
    if (!keysInOrder)
      std::sort(groupOrder.begin(), groupOrder.end(),
                [this](std::uint32_t a, std::uint32_t b) { return keys[a].comp(keys[b]) < 0; });
    groupsOrdered = true;
  }
  return groupOrder;
}

void RowStore::layOutGroups() {
  segmentStart.resize(keys.size() + 1);
  std::uint32_t start = 0;
  for (std::uint32_t g = 0; g < keys.size(); ++g) {
    segmentStart[g] = start;
    start += groupSize(g);
  }
  segmentStart[keys.size()] = start;
  rowOrder.resize(rowCount());
  for (std::uint32_t g = 0; g < keys.size(); ++g) {
    std::uint32_t at = segmentStart[g];
    for (std::uint32_t r = firstRow(g); r != None; r = nextRow(r)) rowOrder[at++] = r;
  }
  segmentSorted.assign(keys.size(), 0);
  rowsLaidOut = true;
}

std::pair<const std::uint32_t*, const std::uint32_t*> RowStore::orderedRows(std::uint32_t group) {
  if (!rowsLaidOut) layOutGroups();
  std::uint32_t* begin = rowOrder.data() + segmentStart[group];
  std::uint32_t* end = rowOrder.data() + segmentStart[group + 1];
  if (!segmentSorted[group]) {
    sortRowNumbers(begin, end, columns, [this](std::uint32_t r) { return row(r); });
    segmentSorted[group] = 1;
  }
  return {begin, end};
}

void RowStore::clear() {
  values.clear();
  rows = 0;
  rowPerGroup = true;
  rowsAreKeys = columns == 1;
  rowGroup.clear();
  rowNext.clear();
  rowHash.clear();
  std::fill(rowTable.begin(), rowTable.end(), Slot{0, None});
  indexed = 0;
  keys.clear();
  keyHash.clear();
  groupFirst.clear();
  groupLast.clear();
  groupRows.clear();
  std::fill(keyTable.begin(), keyTable.end(), None);
  keysInOrder = true;
  rowsInOrder = true;
  lastGroup = None;
  groupsOrdered = true;
  rowsLaidOut = true;
  groupOrder.clear();
  rowOrder.clear();
  segmentStart.clear();
  segmentSorted.clear();
}

}  // namespace tarno
