// Orders of rows, parameter-frame rows (with the result wildcard), method
// keys and arrays; array indexing guards.
#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ValueTestSupport.h"
#include "objectbase/ExtendedTuple.h"
#include "objectbase/MethodKey.h"
#include "objectbase/Tuple.h"
#include "language/vocabulary/RowSort.h"
#include "objectbase/cArray.h"
#include "platform/Containers.h"
#include "runtime/MemoryManager.h"

namespace tarno {
namespace {

using T = InternalName;

// Makes a plain object name with arity 0, so names from this helper differ in their key alone and
// the key decides how two of them compare.
T o(int key) { return T(key, T::Object, 0); }
// Marks a result not yet known in the row tests, and is what an array cell holds before it is
// written or when it is read out of range.
const T U = T::UndefinedObject;

TEST(TupleOrder, ElementByElementOverTheShorterRow) {
  struct Case {
    const char* what;
    std::vector<T> a, b;
    // Matched exactly, so compare has to return -1, 0 or 1 and not just a value of the right sign.
    int expected;
  };
  // Only columns both rows have are compared. (1,2) therefore equals both (1,2,3) and (1,2,26),
  // although those two differ from each other, so this is a consistent order only among rows of
  // one width.
  std::vector<Case> cases = {
      {"last element decides", {o(1), o(2), o(3)}, {o(1), o(2), o(4)}, -1},
      {"first difference decides", {o(2), o(1)}, {o(1), o(9)}, 1},
      {"equal rows", {o(1), o(2)}, {o(1), o(2)}, 0},
      {"longer second row: prefix only", {o(1), o(2)}, {o(1), o(2), o(26)}, 0},
      {"shorter second row is not read past its end", {o(1), o(2), o(26)}, {o(1), o(2)}, 0},
      {"empty row equals every row", {}, {o(1), o(2)}, 0},
  };
  for (Case& c : cases) {
    // A Tuple points into the vector's own storage, so the vector must stay alive and must not
    // grow while the row is in use.
    Tuple a(c.a.data(), static_cast<int>(c.a.size()));
    Tuple b(c.b.data(), static_cast<int>(c.b.size()));
    EXPECT_EQ(compare(a, b), c.expected) << c.what;
  }
}

TEST(TupleOrder, SetOfRowsSharesTheCallersArrays) {
  std::vector<T> r1 = {o(3), o(1)}, r2 = {o(1), o(2)}, r3 = {o(1), o(2)};
  set<Tuple> rows;
  rows.insert(Tuple(r1.data(), 2));
  rows.insert(Tuple(r2.data(), 2));
  rows.insert(Tuple(r3.data(), 2));
  ASSERT_EQ(rows.size(), 2);
  // The second and third rows have equal contents. Getting the second one's array back shows that
  // inserting an equal row keeps the entry already there, with its pointer.
  EXPECT_EQ(rows.choose().elements, r2.data());
}

// tupcompare2 on (arguments..., result): the undefined result takes over.
TEST(ExtendedTupleOrder, WildcardResultTakesOverTheOtherSide) {
  struct Case {
    const char* what;
    std::vector<T> a, b;
    int expected;
    // Contents of both rows after the comparison, since comparing may write to either side.
    std::vector<T> aAfter, bAfter;
  };
  const T x = o(1), y = o(2), z = o(3), r = o(10), r1 = o(11), r2 = o(12);
  // The last column of the shorter row is the result column for both sides. With (1,2,U) against
  // (1,10), column two holds 2 and 10, both defined, so the answer is -1 and the U beyond it
  // stays. With (1,U,3) against (1,10), the U in column two becomes 10 and the 3 is not looked at.
  std::vector<Case> cases = {
      {"probe takes the stored result", {x, y, U}, {x, y, r}, 0, {x, y, r}, {x, y, r}},
      {"second side takes the first result", {x, y, r1}, {x, y, U}, 0, {x, y, r1}, {x, y, r1}},
      {"different arguments write nothing", {x, U}, {z, r}, -1, {x, U}, {z, r}},
      {"defined results are ordered", {x, r1}, {x, r2}, -1, {x, r1}, {x, r2}},
      {"defined results are ordered, other way", {x, r2}, {x, r1}, 1, {x, r2}, {x, r1}},
      {"two wildcards are equal", {x, U}, {x, U}, 0, {x, U}, {x, U}},
      {"one column is the result only", {U}, {r}, 0, {r}, {r}},
      {"shorter second row: its last column is the result", {x, y, U}, {x, r}, -1, {x, y, U}, {x, r}},
      {"shorter second row with equal arguments", {x, U, z}, {x, r}, 0, {x, r, z}, {x, r}},
  };
  // Taken by plain reference because the comparison writes through the tuples into these vectors,
  // which are checked afterwards.
  for (Case& c : cases) {
    Tuple a(c.a.data(), static_cast<int>(c.a.size()));
    Tuple b(c.b.data(), static_cast<int>(c.b.size()));
    EXPECT_EQ(tupcompare2(a, b), c.expected) << c.what;
    EXPECT_EQ(c.a, c.aAfter) << c.what;
    EXPECT_EQ(c.b, c.bAfter) << c.what;
  }
}

// A parameter-frame lookup is a membership test of a probe whose result is
// undefined; the probe comes back with the stored result.
TEST(ExtendedTupleOrder, MembershipProbeFindsTheResultOfItsArguments) {
  std::vector<std::vector<T>> stored = {{o(1), o(2), o(10)}, {o(1), o(3), o(11)}, {o(4), o(2), o(12)}};
  set<ExtendedTuple> rows;
  // The reference matters: the set keeps pointers into each stored row, and a copy made by the
  // loop would be gone after its turn.
  for (auto& row : stored) rows.insert(ExtendedTuple(row.data(), 3));
  ASSERT_EQ(rows.size(), 3);

  struct Case {
    T a1, a2;
    bool present;
    T result;
  };
  std::vector<Case> cases = {
      {o(1), o(2), true, o(10)},
      {o(1), o(3), true, o(11)},
      {o(4), o(2), true, o(12)},
      {o(1), o(4), false, U},
      {o(5), o(2), false, U},
  };
  for (const Case& c : cases) {
    // A fresh probe for each case, because a hit overwrites its last column. (1,2,U) meets the
    // stored (1,2,10) and comes back as (1,2,10), while (1,4,U) matches no arguments and keeps its
    // U.
    std::vector<T> probe = {c.a1, c.a2, U};
    EXPECT_EQ(rows.member(ExtendedTuple(probe.data(), 3)), c.present) << c.a1.asString() << c.a2.asString();
    EXPECT_EQ(probe[2], c.result) << c.a1.asString() << c.a2.asString();
  }
  // The takeover works in both directions, so this makes sure that no lookup left a stored row
  // without its result.
  for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_NE(stored[i][2], U);
}

TEST(MethodKeyOrder, TypeThenArityThenMethod) {
  struct Case {
    MethodKey a, b;
    int expected;
  };
  // Each of the first four pairs is settled by the earliest part that differs, even where later
  // parts point the other way: arity 1 with method 100 comes after arity 0 with method 200. A
  // negative arity sorts before 0.
  std::vector<Case> cases = {
      {MethodKey(MtFunc, 2, o(200)), MethodKey(MtSet, 0, o(100)), -1},
      {MethodKey(MtSet, -1, o(200)), MethodKey(MtSet, 0, o(100)), -1},
      {MethodKey(MtSet, 1, o(100)), MethodKey(MtSet, 0, o(200)), 1},
      {MethodKey(MtAttrSig, 0, o(100)), MethodKey(MtAttrSig, 0, o(101)), -1},
      {MethodKey(MtAttrSig, 0, o(101)), MethodKey(MtAttrSig, 0, o(101)), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(c.a, c.b), c.expected);

  MethodKey unset;
  EXPECT_EQ(unset.method, U);
}

TEST(MethodKeyOrder, ObjectFrameEntriesGroupByArrowThenArity) {
  // The values 1 to 4 are inserted in the reverse of key order. Reading in key order gives
  // function arity 0 for methods 101 and 102, then function arity 1, then the set entry, hence 4,
  // 3, 2, 1.
  leda_dictionary<MethodKey, T> methods;
  methods.insert(MethodKey(MtSet, 0, o(101)), o(1));
  methods.insert(MethodKey(MtFunc, 1, o(101)), o(2));
  methods.insert(MethodKey(MtFunc, 0, o(102)), o(3));
  methods.insert(MethodKey(MtFunc, 0, o(101)), o(4));
  std::vector<int> values;
  for (auto it : methods.items()) values.push_back(methods.inf(it).getKey());
  EXPECT_EQ(values, (std::vector<int>{4, 3, 2, 1}));
}

TEST(CellArray, IndexesRunFromTheLowestIndex) {
  ReportWatch watch;
  // An array without elements reports 0 as its lowest index, whatever was asked for, here 5.
  cArray<T>* empty = new cArray<T>(0, 5);
  EXPECT_EQ(empty->length(), 0);
  EXPECT_EQ(empty->lowestIndex(), 0);

  cArray<T>* a = new cArray<T>(3, 1);
  EXPECT_EQ(a->length(), 3);
  EXPECT_EQ(a->lowestIndex(), 1);
  // Reading goes through a const view to use the const index operator; the plain one hands out a
  // writable cell.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(std::as_const(*a)[i], U);
    (*a)[i] = o(100 + i);
  }
  EXPECT_TRUE(watch.quiet());
  EXPECT_EQ(std::as_const(*a)[3], o(103));

  // The valid indexes are 1 to 3, so 0 and 4 lie just outside either end. The watch is cleared
  // each round so that the report checked belongs to this access.
  for (int bad : {0, 4, -1}) {
    watch.clear();
    EXPECT_EQ(std::as_const(*a)[bad], U) << bad;
    EXPECT_EQ(watch.lastId(), "IllegalIndex");
    EXPECT_EQ(watch.lastOrigin(), 6);
    EXPECT_EQ(watch.lastNumber(), 102);
  }
  // A bad writable index is reported and the write lands nowhere visible.
  watch.clear();
  (*a)[4] = o(999);
  EXPECT_EQ(watch.lastId(), "IllegalIndex");
  (*empty)[0] = o(999);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(std::as_const(*a)[i], o(100 + i));
  // Reads as undefined, not as the 999 written to the same index above: a bad write must not show
  // up in a later bad read.
  EXPECT_EQ(std::as_const(*a)[4], U);

  MemoryManager::release(a);
  MemoryManager::release(empty);
}

// Element k is stored at lowestIndex + k, so two elements with lowest index 7 sit at 7 and 8. The
// caller must release the array.
cArray<T>* array(std::vector<T> elements, int lowestIndex) {
  cArray<T>* a = new cArray<T>(static_cast<int>(elements.size()), lowestIndex);
  for (std::size_t k = 0; k < elements.size(); ++k) (*a)[lowestIndex + static_cast<int>(k)] = elements[k];
  return a;
}

TEST(CellArray, ContentOrderFromTheFirstElements) {
  struct Case {
    const char* what;
    std::vector<T> a;
    int lowA;
    std::vector<T> b;
    int lowB;
    int expected;
  };
  std::vector<Case> cases = {
      {"proper prefix first", {o(1), o(2)}, 0, {o(1), o(2), o(3)}, 0, -1},
      {"longer after prefix", {o(1), o(2), o(3)}, 0, {o(1), o(2)}, 0, 1},
      {"first difference decides", {o(1), o(3)}, 0, {o(1), o(2), o(26)}, 0, 1},
      {"lowest indexes do not matter", {o(1), o(2)}, 1, {o(1), o(2)}, 7, 0},
      {"empty before non-empty", {}, 0, {o(1)}, 0, -1},
  };
  for (const Case& c : cases) {
    cArray<T>* a = array(c.a, c.lowA);
    cArray<T>* b = array(c.b, c.lowB);
    EXPECT_EQ(a->comp(*b), c.expected) << c.what;
    // The free function gets pointers but has to order by content, just as comp does, and not by
    // address.
    EXPECT_EQ(compare(static_cast<const cArray<T>*>(a), static_cast<const cArray<T>*>(b)), c.expected) << c.what;
    MemoryManager::release(a);
    MemoryManager::release(b);
  }
}

// The first two arrays hold the same elements from different lowest indexes and count as one
// member, so three insertions leave two. The third starts with key 0 and is therefore the
// smallest, which choose returns.
TEST(CellArray, SetOfArraysComparesContents) {
  cArray<T>* a = array({o(1), o(2)}, 0);
  cArray<T>* b = array({o(1), o(2)}, 3);
  cArray<T>* c = array({o(0), o(5)}, 0);
  set<cArray<T>*> delivered;
  delivered.insert(a);
  delivered.insert(b);
  delivered.insert(c);
  EXPECT_EQ(delivered.size(), 2);
  EXPECT_TRUE(delivered.member(b));
  EXPECT_EQ(delivered.choose(), c);
  // Each array is released once, including b, which never became a member of its own.
  for (cArray<T>* x : {a, b, c}) MemoryManager::release(x);
}

TEST(RowHooks, TextHooksOfRowsDoNothing) {
  std::vector<T> row = {o(1), o(2)};
  Tuple t(row.data(), 2);
  ExtendedTuple e(t);
  std::ostringstream out;
  out << t << e;
  Print(t, out);
  Print(MethodKey(MtFunc, 0, o(1)), out);
  EXPECT_EQ(out.str(), "");
  // Gives Read some text it could consume, so that the unchanged pointer and first cell below mean
  // something.
  std::istringstream in("(o1,o2)");
  Read(t, in);
  EXPECT_EQ(t.elements, row.data());
  EXPECT_EQ(row[0], o(1));
}

TEST(RowSort, SortsRowNumbersAsRowsCompare) {
  // Rows drawn from a few kinds of columns; long runs take the radix path
  // (one or two packed words, or too many varying bytes for it), short
  // ones the comparisons; presorted and reversed runs as well.
  enum Column { SmallKey, WideKey, Mixed };
  struct Case {
    const char* what;
    std::size_t rows;
    std::vector<Column> columns;
    int arrange;  // 0 random, 1 presorted, 2 reversed
  };
  std::vector<Case> cases = {
      {"short run", 100, {SmallKey, SmallKey}, 0},
      {"keys of three bytes", 5000, {SmallKey, SmallKey}, 0},
      {"negative keys, types, arities and flags", 5000, {Mixed, SmallKey}, 0},
      {"two packed words", 3000, {WideKey, WideKey, SmallKey}, 0},
      {"more varying bytes than two words", 3000, {WideKey, WideKey, WideKey, WideKey, WideKey}, 0},
      {"one column with duplicates", 4000, {SmallKey}, 0},
      {"presorted", 3000, {SmallKey, WideKey}, 1},
      {"reversed", 3000, {SmallKey, WideKey}, 2},
  };
  // The fixed seed makes every run draw the same sequence of numbers.
  std::mt19937 draw(7);
  auto value = [&](Column kind) {
    switch (kind) {
      case SmallKey:
        // Keys run from 0 to 2999, so the case with 4000 rows of one such column must contain
        // equal rows.
        return o(static_cast<int>(draw() % 3000));
      case WideKey:
        return o(static_cast<int>(draw()));
      default: {
        // Keys from -100 to 99, type values 0 to 8 and arities -2 to 2, with about half of the
        // names flagged below, so every part of a name can decide the order.
        T x(static_cast<int>(draw() % 200) - 100, static_cast<T::InternalType>(draw() % 9),
            static_cast<int>(draw() % 5) - 2);
        if (draw() % 2) x.makeAnnotatedLiteral();
        return x;
      }
    }
  };
  for (const Case& c : cases) {
    const int width = static_cast<int>(c.columns.size());
    std::vector<T> cells;
    for (std::size_t r = 0; r < c.rows; ++r)
      for (Column kind : c.columns) cells.push_back(value(kind));
    // Rows lie one after another in a single vector: with width 2, row 3 starts at cell 6.
    auto rowOf = [&](std::uint32_t r) { return cells.data() + static_cast<std::size_t>(r) * width; };
    auto less = [&](std::uint32_t a, std::uint32_t b) {
      return std::lexicographical_compare(rowOf(a), rowOf(a) + width, rowOf(b), rowOf(b) + width,
                                          [](const T& x, const T& y) { return x.comp(y) < 0; });
    };
    std::vector<std::uint32_t> numbers(c.rows);
    for (std::uint32_t r = 0; r < c.rows; ++r) numbers[r] = r;
    // Reversed input is sorted first as well, then turned round.
    if (c.arrange) std::sort(numbers.begin(), numbers.end(), less);
    if (c.arrange == 2) std::reverse(numbers.begin(), numbers.end());
    std::vector<std::uint32_t> expected = numbers;
    std::stable_sort(expected.begin(), expected.end(), less);
    sortRowNumbers(numbers.data(), numbers.data() + numbers.size(), width, rowOf);
    // A row number that replaced another with equal contents would pass the comparison below, so
    // duplicates are looked for separately.
    std::vector<std::uint32_t> seen = numbers;
    std::sort(seen.begin(), seen.end());
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end()) << c.what << ": a row twice";
    // Equal rows may come out in either order, so contents are compared and not row numbers.
    for (std::size_t i = 0; i < c.rows; ++i)
      ASSERT_FALSE(less(numbers[i], expected[i]) || less(expected[i], numbers[i])) << c.what << " at " << i;
  }
}

}  // namespace
}  // namespace tarno
