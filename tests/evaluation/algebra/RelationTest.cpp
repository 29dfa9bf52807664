// The three relation forms: duplicates, order, keys, iterator reuse and the
// listings.
#include <gtest/gtest.h>

#include <algorithm>

#include "access/iterators/EmptyIterator.h"
#include "evaluation/algebra/DicIterator.h"
#include "evaluation/algebra/GroupRowIterator.h"
#include "evaluation/algebra/Operand2.h"
#include "evaluation/algebra/Prop.h"
#include "evaluation/algebra/RowStore.h"
#include "evaluation/algebra/TupleSetOperand.h"
#include "evaluation/algebra/AlgebraTestSupport.h"
#include "support/ChannelCapture.h"

namespace tarno {
namespace {

// The row (2, 1) comes twice under o7 and once under o5. The repeat under o7 is dropped, while the
// one under o5 stays, since rows are compared within their key. size() counts keys and
// contextSize() the rows of one key, with 0 for an absent key. Reading goes by key, then by row,
// whatever the order of insertion.
TEST(SetOperandTest, KeepsEachRowOncePerKeyAndReadsInOrder) {
  auto rel = held(relation({1, 2}, {{obj(7), {num(2), num(1)}},
                                    {obj(5), {num(3), num(3)}},
                                    {obj(7), {num(1), num(9)}},
                                    {obj(7), {num(2), num(1)}},
                                    {obj(5), {num(2), num(1)}}}));
  EXPECT_EQ(rel->size(), 2);
  EXPECT_EQ(rel->contextSize(obj(7)), 2);
  EXPECT_EQ(rel->contextSize(obj(6)), 0);
  EXPECT_EQ(contents(*rel), (std::vector<std::string>{"o5: i2 i1", "o5: i3 i3", "o7: i1 i9", "o7: i2 i1"}));
  EXPECT_TRUE(rel->resultObject(obj(5)));
  EXPECT_FALSE(rel->resultObject(obj(6)));
}

// The first contents() call reads the relation in order, and the later inserts must still fall
// into place: 4 between 3 and 5 of an existing key, and a new key after it. The undefined key
// reads as o0 and comes before o1.
TEST(SetOperandTest, InsertsAfterReadingAreReadInOrderToo) {
  auto rel = held(relation({1}, {{undef(), {num(5)}}, {undef(), {num(3)}}}));
  EXPECT_EQ(contents(*rel), (std::vector<std::string>{"o0: i3", "o0: i5"}));
  rel->insert(undef(), Row{num(4)}.data());
  rel->insert(obj(1), Row{num(1)}.data());
  EXPECT_EQ(contents(*rel), (std::vector<std::string>{"o0: i3", "o0: i4", "o0: i5", "o1: i1"}));
}

TEST(SetOperandTest, AbsentKeyAnswersNullAndGivesUpThePreviousIterator) {
  auto rel = held(relation({1}, {{obj(1), {num(1)}}}));
  Iterator* previous = rel->getContextIterator(obj(1), nullptr);
  ASSERT_NE(previous, nullptr);
  // The second reference keeps the iterator alive after the relation gives up the one it was
  // handed, so the use count can still be read and must be back at 1.
  MemoryManager::lock(previous);
  EXPECT_EQ(rel->getContextIterator(obj(2), previous), nullptr);
  EXPECT_EQ(previous->giveUseCount(), 1);
  MemoryManager::release(previous);
}

// The iterator passed in is a candidate for reuse. If it is of the class needed, it is pointed at
// the new key and returned, and must be started again with first(). If not, it is released and a
// new one takes its place, so a caller must go on with the returned pointer and drop the old one.
TEST(SetOperandTest, ReusesIteratorsOfItsClassAndReplacesOthers) {
  auto rel = held(relation({1}, {{obj(1), {num(1)}}, {obj(2), {num(2)}}}));
  Iterator* rows = rel->getContextIterator(obj(1), nullptr);
  EXPECT_EQ(rel->getContextIterator(obj(2), rows), rows);
  ASSERT_TRUE(rows->first());
  EXPECT_EQ(rows->atColumn(1), num(2));

  Iterator* keys = rel->getOperandIterator(nullptr);
  EXPECT_EQ(rel->getOperandIterator(keys), keys);
  // Without this extra reference the replaced key iterator could be gone before its use count is
  // read.
  MemoryManager::lock(keys);
  Iterator* replaced = rel->getContextIterator(obj(1), keys);
  EXPECT_NE(replaced, keys);
  EXPECT_TRUE(replaced->isA(GroupRowIterator::ClassName));
  EXPECT_EQ(keys->giveUseCount(), 1);
  MemoryManager::release(keys);
  MemoryManager::release(replaced);
}

// All three relations have two keys and three rows. In a and b the keys o1 and o2 hold 2 and 1
// rows, in c they hold 1 and 2, so equal totals are not enough. The values in the rows differ
// between a and b and play no part.
TEST(SetOperandTest, CompTotalSizeComparesKeysAndRowCounts) {
  auto a = held(relation({1}, {{obj(1), {num(1)}}, {obj(1), {num(2)}}, {obj(2), {num(1)}}}));
  auto b = held(relation({1}, {{obj(1), {num(7)}}, {obj(1), {num(8)}}, {obj(2), {num(9)}}}));
  auto c = held(relation({1}, {{obj(1), {num(7)}}, {obj(2), {num(8)}}, {obj(2), {num(9)}}}));
  EXPECT_EQ(a->compTotalSize(*b), 1);
  EXPECT_EQ(a->compTotalSize(*c), 0);
}

// With no columns, any two rows of a key are equal, so the second one under o3 is dropped. The key
// still counts one row, which is not the same as having none.
TEST(SetOperandTest, EmptyPatternKeepsOneEmptyRowPerKey) {
  auto rel = held(relation({}, {{obj(3), {}}, {obj(3), {}}, {undef(), {}}}));
  EXPECT_EQ(rel->contextSize(obj(3)), 1);
  EXPECT_EQ(contents(*rel), (std::vector<std::string>{"o0:", "o3:"}));
}

// The undefined key is listed as "true", other keys by their own text. Columns are labelled with
// the variables of the pattern, here v4 and v6, not with their positions. A row without columns
// still leaves its indented line.
TEST(SetOperandTest, ListingsWithoutNames) {
  ChannelCapture debug(debugChannel);
  auto empty = held(relation({1}, {}));
  empty->display(debugChannel);
  EXPECT_EQ(debug.text(), "Operand is empty");
  debug.clear();

  auto rel = held(relation({4, 6}, {{undef(), {num(1), obj(9)}}, {obj(9), {num(2), num(3)}}}));
  rel->display(debugChannel);
  EXPECT_EQ(debug.text(), "true\n   v4/i1  v6/o9  \n\no9\n   v4/i2  v6/i3  \n\n\n");
  debug.clear();

  auto bare = held(relation({}, {{obj(2), {}}}));
  bare->display(debugChannel);
  EXPECT_EQ(debug.text(), "o2\n   \n\n\n");
}

// Keys are ignored on insertion, so (2, 1) filed under o1 and o2 is one row and size() counts
// rows. Questions about a key answer 0, even for a key that was used to insert.
TEST(TupleSetOperandTest, IgnoresKeysAndWalksRowsAsKeys) {
  auto rel = held(new TupleSetOperand(vars({1, 2}), Operand::RowSet));
  rel->insert(obj(1), Row{num(2), num(1)}.data());
  rel->insert(obj(2), Row{num(2), num(1)}.data());
  rel->insert(obj(3), Row{num(1), num(5)}.data());
  EXPECT_EQ(rel->size(), 2);
  EXPECT_EQ(rel->resultObject(obj(1)), 0);
  EXPECT_EQ(rel->contextSize(obj(1)), 0);
  // The operand iterator, which gives keys for a SetOperand, gives whole rows here, with every
  // column readable and in row order: (1, 5) before (2, 1).
  Iterator* keys = rel->getOperandIterator(nullptr);
  ASSERT_TRUE(keys->first());
  EXPECT_EQ(keys->atColumn(1), num(1));
  EXPECT_EQ(keys->atColumn(2), num(5));
  ASSERT_TRUE(keys->next());
  EXPECT_EQ(keys->atColumn(1), num(2));
  EXPECT_FALSE(keys->next());
  // Asking for the rows of a key gives an EmptyIterator, not the null a SetOperand returns for an
  // absent key, so the caller has an object to release.
  Iterator* rows = rel->getContextIterator(num(1), nullptr);
  EXPECT_TRUE(rows->isA(EmptyIterator::ClassName));
  EXPECT_FALSE(rows->first());
  MemoryManager::release(rows);
  MemoryManager::release(keys);

  ChannelCapture debug(debugChannel);
  rel->display(debugChannel, nullptr);
  EXPECT_EQ(debug.text(), "v1/i1  v2/i5  \nv1/i2  v2/i1  \n");
}

// The inserted object is the whole content, so the row argument is null and the pattern is empty.
// Each object counts once for size() but has no rows, so its context size is 0. Comparing {1, 3}
// with {8, 9} gives 1, as sizes are compared and not the objects.
TEST(Operand2Test, HoldsObjectsWithoutRows) {
  auto a = held(new Operand2());
  a->insert(num(3), nullptr);
  a->insert(num(1), nullptr);
  a->insert(num(3), nullptr);
  EXPECT_EQ(a->size(), 2);
  EXPECT_EQ(contents(*a), (std::vector<std::string>{"i1:", "i3:"}));
  EXPECT_TRUE(a->resultObject(num(1)));
  EXPECT_EQ(a->contextSize(num(1)), 0);
  auto b = held(new Operand2());
  b->insert(num(8), nullptr);
  b->insert(num(9), nullptr);
  EXPECT_EQ(a->compTotalSize(*b), 1);
  EXPECT_TRUE(a->getContextPattern()->empty());
}

// Each case owns its operand until the release at the end of the loop body. The capture is made
// anew per case, so each comparison sees one print alone.
TEST(RelationTest, PrintAndClassNames) {
  struct Case {
    Operand* operand;
    const char* printed;
    const char* className;
  };
  Case cases[] = {{new SetOperand(vars({1}), Operand::RowSet), "anSetOperand", "SetOperand"},
                  {new TupleSetOperand(vars({1}), Operand::RowSet), "anTupleSetOperand", "TupleSetOperand"},
                  {new Operand2(), "anOperand2", "Operand2"}};
  for (const Case& c : cases) {
    ChannelCapture debug(debugChannel);
    c.operand->print(debugChannel);
    EXPECT_EQ(debug.text(), c.printed);
    EXPECT_TRUE(c.operand->isA(c.className));
    EXPECT_TRUE(c.operand->isA("Operand"));
    EXPECT_FALSE(c.operand->isA("Iterator"));
    EXPECT_EQ(c.operand->getType(), Operand::RowSet);
    MemoryManager::release(c.operand);
  }
}

// Keys come in key order although o2 was inserted first, and column 1 is the only one. Past the
// end the column reads as undefined and next() keeps answering 0, so a caller may ask again
// without harm.
TEST(RowIteratorTest, DicIteratorEdges) {
  RowStore store(1);
  store.insert(obj(2), Row{num(1)}.data());
  store.insert(obj(1), Row{num(1)}.data());
  DicIterator keys(&store);
  ASSERT_EQ(keys.first(), 1);
  EXPECT_EQ(keys.atColumn(1), obj(1));
  EXPECT_EQ(keys.atColumn(2), undef());
  ASSERT_EQ(keys.next(), 1);
  EXPECT_EQ(keys.atColumn(1), obj(2));
  EXPECT_EQ(keys.next(), 0);
  EXPECT_EQ(keys.atColumn(1), undef());
  EXPECT_EQ(keys.next(), 0);
  EXPECT_EQ(keys.width(), 1);
  EXPECT_FALSE(keys.isA("Iterator"));

  // An iterator without a store acts like one over an empty store, and reinitialize can give it a
  // store later.
  DicIterator none(nullptr);
  EXPECT_EQ(none.first(), 0);
  EXPECT_EQ(none.next(), 0);
  RowStore empty(2);
  none.reinitialize(&empty);
  EXPECT_EQ(none.first(), 0);
}

// first() may be called again and again, and next() ends at once as there is a single row. Columns
// count from 1; 0 and 4 lie outside a width of 3 and read as undefined. The class name is matched
// without its enclosing class.
TEST(RowIteratorTest, HelpIteratorHoldsOneRow) {
  InternalName row[] = {num(1), num(2), num(3)};
  Prop::HelpIterator help(row, 3);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(help.first(), 1);
  EXPECT_EQ(help.next(), 0);
  EXPECT_EQ(help.atColumn(0), undef());
  EXPECT_EQ(help.atColumn(4), undef());
  EXPECT_EQ(help.atColumn(3), num(3));
  EXPECT_TRUE(help.isA("HelpIterator"));
  EXPECT_FALSE(help.isA("Prop::HelpIterator"));
  EXPECT_FALSE(help.isA("Iterator"));
  InternalName other[] = {num(7), num(8), num(9)};
  // The new row comes without a length and the width stays 3, so it must have as many columns as
  // the first.
  help.reinitialize(other);
  EXPECT_EQ(help.atColumn(1), num(7));
  EXPECT_EQ(help.width(), 3);
}

// Every i gives a different row, so the first round files 20000 rows under 37 keys and the second
// round must add none.
TEST(RowStoreTest, ManyRowsGrowTheTablesWithoutLosingAny) {
  RowStore store(2);
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 20000; ++i) store.insert(obj(i % 37), Row{num(i), num(i % 5)}.data());
  EXPECT_EQ(store.rowCount(), 20000u);
  EXPECT_EQ(store.groupCount(), 37u);
  std::uint32_t total = 0;
  for (std::uint32_t g : store.orderedGroups()) {
    auto range = store.orderedRows(g);
    // Neighbours are compared, so the loop stops one short of the end. Strictly rising first
    // columns prove both the order and the absence of duplicates.
    for (const std::uint32_t* r = range.first; r + 1 < range.second; ++r)
      EXPECT_LT(store.row(*r)[0].comp(store.row(*(r + 1))[0]), 0);
    total += static_cast<std::uint32_t>(range.second - range.first);
  }
  EXPECT_EQ(total, 20000u);
  // Row (3, 3) was filed at i = 3 under key 3. Row (4, 4) exists as well, but under key 4, so a
  // lookup in the group of key 3 must miss it.
  EXPECT_NE(store.findRow(store.findGroup(obj(3)), Row{num(3), num(3)}.data()), RowStore::None);
  EXPECT_EQ(store.findRow(store.findGroup(obj(3)), Row{num(4), num(4)}.data()), RowStore::None);
  store.clear();
  EXPECT_TRUE(store.empty());
  EXPECT_TRUE(store.insert(obj(1), Row{num(1), num(1)}.data()));
}

TEST(RowStoreTest, RowsWithoutColumnsAreOnePerKey) {
  // A row of width 0 is its key's only row, however it was filed, across
  // the growth of the key table.
  RowStore store(0);
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 5000; ++i) EXPECT_EQ(store.insert(obj(i), nullptr), round == 0) << i;
  EXPECT_EQ(store.rowCount(), 5000u);
  EXPECT_EQ(store.groupCount(), 5000u);
  // Groups and rows are numbered from 0 in order of arrival, so key 4999 has row 4999.
  EXPECT_EQ(store.findRow(store.findGroup(obj(4999)), nullptr), 4999u);
  // A group can exist without a row, and the lookup must tell this from a group holding its one
  // empty row. After the append that row exists as number 5000, so insertRow returns 5000 and the
  // count stays at 5001.
  store.addGroup(obj(9999));
  EXPECT_EQ(store.findRow(store.findGroup(obj(9999)), nullptr), RowStore::None);
  store.append(obj(9999), nullptr);
  EXPECT_EQ(store.insertRow(obj(9999), nullptr), 5000u);
  EXPECT_EQ(store.rowCount(), 5001u);
  store.clear();
  EXPECT_EQ(store.findGroup(obj(1)), RowStore::None);
  EXPECT_TRUE(store.insert(obj(1), nullptr));
}

TEST(RowStoreTest, KeysInOrderThenOutOfOrder) {
  // Keys that come in order are found without the key table; the first one
  // out of order brings it in, and a cleared store starts over in order.
  RowStore store(1);
  // The second round repeats everything on the cleared store, which shows that clear() also resets
  // how keys are looked up.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(store.insert(obj(2 * i), Row{num(i)}.data()));
    // Key 50 was filed at i = 25 with the value 25, so the same row is refused, while value 1 is a
    // second row for that key.
    EXPECT_FALSE(store.insert(obj(50), Row{num(25)}.data()));
    EXPECT_TRUE(store.insert(obj(50), Row{num(1)}.data()));
    // 51 falls between the stored keys 50 and 52, so the search in order has to report a miss and
    // not a neighbour.
    EXPECT_EQ(store.findGroup(obj(51)), RowStore::None);
    EXPECT_TRUE(store.insert(obj(51), Row{num(0)}.data()));
    // The late key must not renumber the others: 2 * i stays group i, and 51 gets the next number,
    // 100, though it sorts after 50.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(store.findGroup(obj(2 * i)), static_cast<std::uint32_t>(i));
    EXPECT_EQ(store.findGroup(obj(51)), 100u);
    EXPECT_FALSE(store.insert(obj(51), Row{num(0)}.data()));
    std::vector<int> order;
    for (std::uint32_t g : store.orderedGroups()) order.push_back(store.groupKey(g).getKey());
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.size(), 101u);
    // 100 rows from the loop, one more under key 50 and one under key 51.
    EXPECT_EQ(store.rowCount(), 102u);
    store.clear();
  }
}

TEST(RowStoreTest, RowsInOrderThenOutOfOrder) {
  // Rows after their group's last are filed without the index; the first
  // row out of order takes every row into it, and duplicates are found
  // from then on, also among the rows filed before.
  struct Step {
    int key, value;
    bool added;
  };
  // Order matters per group: (1, 6) comes after (2, 2) but still follows 5, the last of its own
  // group. (2, 2) then repeats its group's last row. (1, 3) is the first row out of order, coming
  // after 6, and from there on (1, 5), (1, 6) and (1, 1) must be recognised though they were filed
  // before it.
  const std::vector<Step> steps = {{1, 1, true},  {1, 5, true},  {2, 2, true},  {1, 6, true},  {2, 2, false},
                                   {1, 3, true},  {1, 5, false}, {2, 9, true},  {1, 6, false}, {1, 1, false},
                                   {2, 9, false}, {3, 0, true},  {3, 0, false}};
  RowStore store(1);
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.key) + "," + std::to_string(step.value));
    EXPECT_EQ(store.insert(obj(step.key), Row{num(step.value)}.data()), step.added);
  }
  EXPECT_EQ(store.rowCount(), 7u);
  // Row 3 was filed after 6, yet the ordered reading puts it between 1 and 5.
  auto range = store.orderedRows(store.findGroup(obj(1)));
  std::vector<int> values;
  for (const std::uint32_t* r = range.first; r != range.second; ++r) values.push_back(store.row(*r)[0].getKey());
  EXPECT_EQ(values, (std::vector<int>{1, 3, 5, 6}));
}

// Both names carry the number 4 and differ in the annotation alone, so comparing by number would
// wrongly drop the second row. The third insert shows that equal flags still count as a duplicate.
TEST(RowStoreTest, AnnotatedFlagTellsValuesApart) {
  RowStore store(1);
  InternalName plain = obj(4);
  InternalName annotated = obj(4);
  annotated.makeAnnotatedLiteral();
  EXPECT_TRUE(store.insert(undef(), &plain));
  EXPECT_TRUE(store.insert(undef(), &annotated));
  EXPECT_FALSE(store.insert(undef(), &annotated));
}

TEST(RowStoreTest, AppendedRowsAreFoundOnceTheIndexIsAsked) {
  // Appended rows reach the hash index only when an insertion or a lookup
  // comes; appends and insertions may alternate, across table growth.
  RowStore store(2);
  for (int i = 0; i < 3000; ++i) store.append(obj(i % 3), Row{num(i), num(1)}.data());
  // 2999 leaves 2 when divided by 3, so the row is under key 2, with its place of arrival as its
  // number. Under key 1 the same values are not found.
  EXPECT_EQ(store.findRow(store.findGroup(obj(2)), Row{num(2999), num(1)}.data()), 2999u);
  EXPECT_EQ(store.findRow(store.findGroup(obj(1)), Row{num(2999), num(1)}.data()), RowStore::None);
  for (int i = 3000; i < 5000; ++i) store.append(obj(i % 3), Row{num(i), num(1)}.data());
  // Every appended row must now be known, those from before the first lookup and those appended
  // after it.
  for (int i = 0; i < 5000; ++i) EXPECT_FALSE(store.insert(obj(i % 3), Row{num(i), num(1)}.data())) << i;
  // The values (1, 1) are stored under key 1, not under key 0, so this is a new row and gets
  // number 5000. The next append is row 5001, and insertRow finds it there instead of adding
  // another.
  EXPECT_TRUE(store.insert(obj(0), Row{num(1), num(1)}.data()));
  store.append(obj(0), Row{num(1), num(2)}.data());
  EXPECT_EQ(store.insertRow(obj(0), Row{num(1), num(2)}.data()), 5001u);
  EXPECT_EQ(store.rowCount(), 5002u);
  // Group 0 is key 0, the first one filed. It has the 1667 multiples of 3 below 5000 and the two
  // rows just added.
  EXPECT_EQ(store.groupSize(0), 1669u);
  store.clear();
  store.append(obj(0), Row{num(7), num(7)}.data());
  EXPECT_FALSE(store.insert(obj(0), Row{num(7), num(7)}.data()));
  EXPECT_EQ(store.rowCount(), 1u);
}

TEST(RowStoreTest, OneRowPerKeyUntilAKeyGetsAnotherOrARowSkipsAKey) {
  // Filings of (key, value): each row goes to the key's group; the groups
  // and rows read back as filed, however the store keeps them. Value 0 is a
  // row of the key's own identifier, -1 a group added without a row.
  using Filing = std::vector<std::pair<int, int>>;
  const struct {
    const char* what;
    Filing rows;
  } cases[] = {
      {"one row per key, keys in order", {{1, 10}, {2, 20}, {3, 30}}},
      {"a second row for the last key", {{1, 10}, {2, 20}, {2, 21}, {3, 30}}},
      {"a second row for an earlier key", {{1, 10}, {2, 20}, {3, 30}, {1, 11}, {4, 40}}},
      {"keys out of order", {{3, 30}, {1, 10}, {2, 20}, {1, 10}, {3, 31}}},
      {"a group without a row before (key 0)", {{1, 10}, {0, -1}, {2, 20}, {0, 5}}},
      {"rows that are their keys", {{1, 0}, {2, 0}, {2, 0}, {3, 0}}},
      {"rows that are their keys, then one that is not", {{1, 0}, {2, 0}, {3, 30}, {4, 0}}},
      {"a row that is its key, then a second row of the key", {{1, 0}, {2, 0}, {2, 20}, {3, 0}}},
      {"a row before its key's own", {{1, 0}, {2, 20}, {2, 0}}},
      {"rows that are their keys, keys out of order", {{3, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 0}}},
      {"rows that are their keys past a group without a row", {{1, 0}, {5, -1}, {2, 0}}},
  };
  // Turns a filing's value into the cell to store: 0 stands for the key's own object, other values
  // for integers.
  auto cell = [](int key, int value) { return value == 0 ? obj(key) : num(value); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case runs through insert and through append. Repeated rows are handed to insert alone,
    // which must refuse them; for append the test leaves them out.
    for (bool appended : {false, true}) {
      RowStore store(1);
      // A cleared store is filed again alike.
      for (int round = 0; round < 2; ++round) {
        store.clear();
        std::vector<std::pair<int, std::vector<int>>> expected;  // per key, in the order keys came
        for (const auto& filing : c.rows) {
          const int key = filing.first, value = filing.second;
          auto at = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == key; });
          // The key enters the model before the value is looked at, so a filing of -1 still leaves
          // a group with no rows.
          if (at == expected.end()) at = expected.insert(expected.end(), {key, {}});
          if (value < 0) {
            store.addGroup(obj(key));
            continue;
          }
          // This is the number getKey() gives back for the cell: the key itself for a 0, else the
          // value.
          const int read = value == 0 ? key : value;
          if (std::find(at->second.begin(), at->second.end(), read) != at->second.end()) {
            if (!appended) EXPECT_FALSE(store.insert(obj(key), Row{cell(key, value)}.data()));
            continue;
          }
          at->second.push_back(read);
          if (appended)
            store.append(obj(key), Row{cell(key, value)}.data());
          else
            EXPECT_TRUE(store.insert(obj(key), Row{cell(key, value)}.data()));
        }
        // Groups without a row count too, so the sizes must match before the groups are compared
        // one by one.
        ASSERT_EQ(store.groupCount(), expected.size());
        std::uint32_t rows = 0;
        for (const auto& [key, values] : expected) {
          const std::uint32_t g = store.findGroup(obj(key));
          ASSERT_NE(g, RowStore::None) << key;
          EXPECT_EQ(store.groupSize(g), values.size()) << key;
          std::vector<int> filed, ordered;
          // firstRow and nextRow lead through a group in the order of filing, and None ends the
          // walk, at once for a group without rows. orderedRows gives the same rows sorted: in the
          // case "a row before its key's own", key 2 reads 20, 2 here and 2, 20 there.
          for (std::uint32_t r = store.firstRow(g); r != RowStore::None; r = store.nextRow(r)) {
            EXPECT_EQ(store.groupOfRow(r), g);
            filed.push_back(store.row(r)[0].getKey());
          }
          EXPECT_EQ(filed, values) << key;
          auto [begin, end] = store.orderedRows(g);
          for (const std::uint32_t* r = begin; r != end; ++r) ordered.push_back(store.row(*r)[0].getKey());
          std::vector<int> sorted = values;
          std::sort(sorted.begin(), sorted.end());
          EXPECT_EQ(ordered, sorted) << key;
          // No case files an integer equal to its key, so a model value that equals the key must
          // be the key's own object.
          for (int value : values)
            EXPECT_NE(store.findRow(g, Row{value == key ? obj(key) : num(value)}.data()), RowStore::None);
          rows += static_cast<std::uint32_t>(values.size());
        }
        EXPECT_EQ(store.rowCount(), rows);

        // Every row in key and row order, and, where the store says its rows
        // follow its keys, the rows as filed in the same order.
        std::vector<std::pair<int, int>> model, inKeyOrder;
        for (const auto& [key, values] : expected)
          for (int value : values) model.push_back({key, value});
        std::sort(model.begin(), model.end());
        // A position in key order is not a group number. With keys filed as 3, 1, 2, position 0 is
        // key 1, which is group 1.
        for (std::uint32_t position = 0; position < store.groupCount(); ++position) {
          const std::uint32_t g = store.groupInKeyOrder(position);
          auto [begin, end] = store.orderedRows(g);
          for (const std::uint32_t* r = begin; r != end; ++r)
            inKeyOrder.push_back({store.groupKey(g).getKey(), store.row(*r)[0].getKey()});
        }
        EXPECT_EQ(inKeyOrder, model);
        // When this holds, row r belongs to group r, which is why the row number serves as group
        // number below. It also means that the filing order is already the sorted one, so the rows
        // can be read straight through.
        if (store.rowsFollowKeys()) {
          std::vector<std::pair<int, int>> asFiled;
          for (std::uint32_t r = 0; r < store.rowCount(); ++r)
            asFiled.push_back({store.groupKey(r).getKey(), store.row(r)[0].getKey()});
          EXPECT_EQ(asFiled, model);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarno
