// The iterators the built-ins answer with: the one-row iterator and the row
// set a pattern built-in fills and owns.
#include <gtest/gtest.h>

#include <vector>

#include "access/builtins/MatchRowsIterator.h"
#include "access/iterators/DummyIterator.h"
#include "runtime/MemoryManager.h"

namespace tarno {
namespace {

// Drives the one-row iterator and the pattern row set directly, with no built-in call around them.
// A walk starts with first(), goes on with next(), and columns count from 1. For the one-row
// iterator a column reads as UndefinedObject whenever no row is current, before first() as well as
// after the end. The iterators are made with new and handed back through MemoryManager::release.
InternalName integer(int value) { return InternalName(value, InternalName::IntegerValue, 0); }

TEST(DummyIteratorTest, OneRowOnlyWhenItHolds) {
  InternalName row[2] = {integer(1), integer(2)};
  DummyIterator* holds = new DummyIterator(row, 2, 1);
  row[0] = integer(9);  // the iterator keeps its own copy
  EXPECT_EQ(holds->width(), 2);
  EXPECT_EQ(holds->atColumn(1), InternalName::UndefinedObject);
  ASSERT_EQ(holds->first(), 1);
  EXPECT_EQ(holds->atColumn(1), integer(1));
  EXPECT_EQ(holds->atColumn(2), integer(2));
  EXPECT_EQ(holds->atColumn(3), InternalName::UndefinedObject);
  EXPECT_EQ(holds->atColumn(0), InternalName::UndefinedObject);
  EXPECT_EQ(holds->next(), 0);
  EXPECT_EQ(holds->atColumn(1), InternalName::UndefinedObject);
  EXPECT_TRUE(holds->isA("DummyIterator"));
  EXPECT_FALSE(holds->isA("Iterator"));

  InternalName wider[3] = {integer(4), integer(5), integer(6)};
  // reinitialize may change the width, here from two columns to three, and makes an iterator that
  // has run out walkable again.
  holds->reinitialize(wider, 3, 1);
  ASSERT_EQ(holds->first(), 1);
  EXPECT_EQ(holds->width(), 3);
  EXPECT_EQ(holds->atColumn(3), integer(6));
  MemoryManager::release(holds);

  DummyIterator* fails = new DummyIterator(row, 2, 0);
  EXPECT_EQ(fails->first(), 0);
  EXPECT_EQ(fails->atColumn(1), InternalName::UndefinedObject);
  MemoryManager::release(fails);
  // A null row counts as no row, even though the last argument says that it holds.
  DummyIterator* none = new DummyIterator(nullptr, 2, 1);
  EXPECT_EQ(none->first(), 0);
  MemoryManager::release(none);
}

TEST(MatchRowsIteratorTest, EqualRowsOnceInSetOrder) {
  MatchRowsIterator* rows = new MatchRowsIterator(2);
  InternalName b[2] = {integer(1), integer(3)};
  InternalName a[2] = {integer(1), integer(2)};
  rows->addRow(b, 2);
  rows->addRow(a, 2);
  rows->addRow(b, 2);
  b[1] = integer(99);  // rows are copies
  EXPECT_EQ(rows->size(), 2);
  std::vector<int> seen;
  // The row ending in 3 was added first, yet 2 comes out first: the walk follows the order of the
  // values, not of the addRow calls.
  for (int more = rows->first(); more; more = rows->next()) seen.push_back(rows->atColumn(2).getKey());
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  EXPECT_TRUE(rows->isA("MatchRowsIterator"));
  EXPECT_FALSE(rows->isA("TupleSetIterator"));
  MemoryManager::release(rows);
}

}  // namespace
}  // namespace tarno
