// Object, set, predicate and parameter frames: their answers, the rewriting
// of one identifier by another, and their printed forms.
#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "objectbase/MainMemObjFrame.h"
#include "objectbase/MainMemParamFrame.h"
#include "objectbase/MainMemPredFrame.h"
#include "objectbase/MainMemSetFrame.h"
#include "objectbase/OFrameIterator.h"
#include "objectbase/SetIterator.h"

namespace tarno {
namespace {

using namespace frametest;

using Merges = leda_dictionary<T, T>;
// (type, arity, method, value)
using Entry = std::tuple<int, int, T, T>;

// Inserts the entries in the order given and expects the answer 1 for each, so a list with a
// repeated (arrow, arity, method) key fails here. It returns void because ASSERT_EQ needs that. A
// failed assertion leaves this helper but not the calling test, which goes on with a partly filled
// frame.
void fill(MainMemObjFrame& frame, const std::vector<Entry>& entries) {
  for (const auto& [type, arity, method, value] : entries)
    ASSERT_EQ(frame.insert(method, value, static_cast<MethodType>(type), arity), 1);
}

// The entries of an object frame in its own order, arity and arrow read back
// through the iterator's extra columns.
std::vector<Entry> entriesOf(MainMemObjFrame& frame) {
  std::vector<Entry> entries;
  Iterator* it = frame.getIterator(MtAny, nullptr);
  for (int more = it->first(); more; more = it->next()) {
    int type = -1;
    // Column 4 yields an arrow marker, not a number, so the type is found by trying the markers of
    // 0 to 8. No match leaves -1, which then shows up as a difference in the comparison; a shared
    // marker would give the larger number.
    for (int t = 0; t <= 8; ++t)
      if (OFrameIterator::arrowMarker(t) == it->atColumn(4)) type = t;
    entries.emplace_back(type, it->atColumn(3).getKey(), it->atColumn(1), it->atColumn(2));
  }
  MemoryManager::release(it);
  return entries;
}

// Lists the merge pairs in the dictionary's own order. In the replacement tests the key is the
// value that lost its place and the information is the value that stayed.
std::vector<std::pair<T, T>> pairsOf(Merges& merges) {
  std::vector<std::pair<T, T>> pairs;
  for (auto it : merges.items()) pairs.emplace_back(merges.key(it), merges.inf(it));
  return pairs;
}

// The key of an entry is the method together with arrow and arity. A second insert under the same
// key answers 0 and the first value stays, while clear drops the entries but leaves class,
// superclass and parent information alone.
TEST(MainMemObjFrame, InsertKeepsFirstValueAndClearKeepsIsaInformation) {
  MainMemObjFrame frame;
  EXPECT_EQ(frame.getClassInfo(), T::UndefinedSet);
  EXPECT_EQ(frame.getSuperClassInfo(), T::UndefinedSet);
  EXPECT_EQ(frame.getParentInfo(), T::UndefinedObject);

  EXPECT_EQ(frame.insert(o(101), o(110), MtFunc, 0), 1);
  EXPECT_EQ(frame.insert(o(101), o(111), MtFunc, 0), 0);
  EXPECT_EQ(frame.insert(o(101), o(112), MtFunc, 1), 1);  // another arity is another key
  EXPECT_EQ(frame.insert(o(101), s(4), MtSet, 0), 1);     // another arrow too
  EXPECT_EQ(frame.size(), 3);

  // The out parameter starts as o(999), a value the frame does not hold, so the test can tell a
  // lookup that wrote the answer from one that left it untouched.
  T value = o(999);
  EXPECT_EQ(frame.belongsTo(o(101), MtFunc, 0, value), 1);
  EXPECT_EQ(value, o(110));
  value = o(999);
  EXPECT_EQ(frame.belongsTo(o(101), MtFuncInherit, 0, value), 0);
  EXPECT_EQ(value, o(999));

  frame.changeClassInfo(s(1));
  frame.changeSuperClassInfo(s(2));
  frame.changeParentInfo(s(3));
  frame.clear();
  EXPECT_EQ(frame.size(), 0);
  EXPECT_EQ(frame.belongsTo(o(101), MtFunc, 0, value), 0);
  EXPECT_EQ(frame.getClassInfo(), s(1));
  EXPECT_EQ(frame.getSuperClassInfo(), s(2));
  EXPECT_EQ(frame.getParentInfo(), s(3));
}

// Passing an old iterator back to getIterator retargets it and returns the same pointer, so `it`
// and `again` are one object and need a single release at the end. The filter can be changed in
// either direction: from MtSet to MtFunc with arity 2, then out to MtAny with all four rows.
TEST(MainMemObjFrame, IteratorsFilterByArrowAndArityAndReuseTheirOwnClass) {
  MainMemObjFrame frame;
  fill(frame, {{MtFunc, 0, o(101), o(110)},
               {MtFunc, 2, o(102), p(1, 3)},
               {MtSet, 0, o(103), s(5)},
               {MtFuncSig, 0, o(104), s(6)}});

  Iterator* it = frame.getIterator(MtSet, nullptr);
  EXPECT_EQ(rowsOf(it, 2), (std::vector<std::vector<T>>{{o(103), s(5)}}));
  Iterator* again = frame.getIterator(MtFunc, 2, it);
  EXPECT_EQ(again, it);
  EXPECT_EQ(rowsOf(again, 2), (std::vector<std::vector<T>>{{o(102), p(1, 3)}}));
  EXPECT_EQ(frame.getIterator(MtAny, again), it);
  EXPECT_EQ(rowsOf(it, 1).size(), 4u);

  // An iterator of another class is replaced.
  NameSet elements;
  // From the next call on, the test uses and releases `fresh` instead of `foreign`, as the pointer
  // handed in is replaced by one of the frame's own iterator class.
  Iterator* foreign = new SetIterator(&elements);
  Iterator* fresh = frame.getIterator(MtFunc, foreign);
  EXPECT_TRUE(fresh->isA("OFrameIterator"));
  EXPECT_EQ(rowsOf(fresh, 2).size(), 2u);
  MemoryManager::release(fresh);

  // No generic row view: the argument comes back unchanged.
  EXPECT_EQ(frame.getIterator(static_cast<Iterator*>(nullptr)), nullptr);
  EXPECT_EQ(frame.getIterator(it), it);
  MemoryManager::release(it);
}

TEST(MainMemObjFrame, ReplaceRekeysMethodsRewritesValuesAndCollectsMerges) {
  struct Case {
    const char* name;
    // May be listed in whatever order, but without repeated keys, because fill expects each insert
    // to succeed.
    std::vector<Entry> before;
    T oldName, newName;
    // The answer tells whether the old name occurred, not whether the frame looks different:
    // replacing o(101) by itself still answers 1.
    int answer;
    // Must be written in the frame's key order, since it is compared as a sequence with what the
    // iterator reads.
    std::vector<Entry> after;
    std::vector<std::pair<T, T>> merges;
  };
  // In the first case o(101) -> o(110) is re-keyed to o(102), where o(111) already stands: o(111)
  // stays and the pair (o(110), o(111)) is collected for the caller. In the sixth case the staying
  // value is itself the old name: the frame ends with o(102) -> o(102), yet the pair is (o(110),
  // o(101)), taken before values are rewritten.
  const std::vector<Case> cases = {
      {"re-keyed entry meets an existing one, which stays",
       {{MtFunc, 0, o(101), o(110)}, {MtFunc, 0, o(102), o(111)}},
       o(101), o(102), 1,
       {{MtFunc, 0, o(102), o(111)}},
       {{o(110), o(111)}}},
      {"re-keyed entry without a counterpart moves",
       {{MtSet, 1, o(101), p(2, 2)}, {MtSet, 0, o(102), s(3)}},
       o(101), o(105), 1,
       {{MtSet, 0, o(102), s(3)}, {MtSet, 1, o(105), p(2, 2)}},
       {}},
      {"same method under another arrow is another key",
       {{MtFunc, 0, o(101), o(110)}, {MtFuncInherit, 0, o(102), o(111)}},
       o(101), o(102), 1,
       {{MtFunc, 0, o(102), o(110)}, {MtFuncInherit, 0, o(102), o(111)}},
       {}},
      {"values equal to the old name are rewritten",
       {{MtFunc, 0, o(105), o(101)}, {MtFunc, 0, o(106), o(107)}},
       o(101), o(102), 1,
       {{MtFunc, 0, o(105), o(102)}, {MtFunc, 0, o(106), o(107)}},
       {}},
      {"method and value both the old name",
       {{MtFunc, 0, o(101), o(101)}},
       o(101), o(102), 1,
       {{MtFunc, 0, o(102), o(102)}},
       {}},
      {"the pair holds the displaced value from before the rewrite",
       {{MtFunc, 0, o(101), o(110)}, {MtFunc, 0, o(102), o(101)}},
       o(101), o(102), 1,
       {{MtFunc, 0, o(102), o(102)}},
       {{o(110), o(101)}}},
      {"no occurrence",
       {{MtFunc, 0, o(105), o(106)}},
       o(101), o(102), 0,
       {{MtFunc, 0, o(105), o(106)}},
       {}},
      {"a name replaced by itself loses nothing",
       {{MtFunc, 0, o(101), o(110)}},
       o(101), o(101), 1,
       {{MtFunc, 0, o(101), o(110)}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainMemObjFrame frame;
    fill(frame, c.before);
    // A new dictionary for each case, because replace adds its pairs to the one it is given and
    // leftovers would spoil the comparison.
    Merges merges;
    EXPECT_EQ(frame.replace(c.oldName, c.newName, merges), c.answer);
    EXPECT_EQ(entriesOf(frame), c.after);
    EXPECT_EQ(pairsOf(merges), c.merges);
  }
}

// A frame keeps its first entry in itself and moves to an array at the
// second: every order of inserts answers as one dictionary would.
TEST(MainMemObjFrame, AFirstEntryAndTheEntriesAfterItAnswerAlikeInEveryOrder) {
  // Methods run against the key order on purpose: b and c have smaller method identifiers than a
  // but sort after it, since arrow and arity weigh before the method. The order {c, a, b}
  // therefore reads back as a, c, b.
  const Entry a{MtFunc, 0, o(101), o(110)}, b{MtSet, 0, o(100), s(4)}, c{MtFunc, 1, o(99), p(1, 2)};
  const std::vector<std::vector<Entry>> orders = {{a}, {a, b}, {b, a}, {c, a, b}, {a, c}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order.size());
    MainMemObjFrame frame;
    fill(frame, order);
    std::vector<Entry> sorted = order;
    // The expected order comes from the same MethodKey comparison the frame's keys use, so this
    // checks that the frame follows that order, not that the order itself is a particular one.
    std::sort(sorted.begin(), sorted.end(), [](const Entry& x, const Entry& y) {
      return compare(MethodKey(static_cast<MethodType>(std::get<0>(x)), std::get<1>(x), std::get<2>(x)),
                     MethodKey(static_cast<MethodType>(std::get<0>(y)), std::get<1>(y), std::get<2>(y))) < 0;
    });
    EXPECT_EQ(entriesOf(frame), sorted);
    EXPECT_EQ(frame.size(), static_cast<int>(order.size()));
    for (const auto& [type, arity, method, value] : order) {
      T held;
      EXPECT_EQ(frame.belongsTo(method, static_cast<MethodType>(type), arity, held), 1);
      EXPECT_EQ(held, value);
      EXPECT_EQ(frame.insert(method, o(999), static_cast<MethodType>(type), arity), 0);
    }
    T held;
    // Each order contains o(101), but under MtFunc, so asking for it under MtSet must miss even
    // though the method is present.
    EXPECT_EQ(frame.belongsTo(o(101), MtSet, 0, held), 0);
    frame.clear();
    EXPECT_EQ(frame.size(), 0);
    EXPECT_EQ(entriesOf(frame), std::vector<Entry>{});
    // After clear the frame is filled with a single entry again, so the one-entry state must also
    // work for a frame that has held several.
    fill(frame, {c});
    EXPECT_EQ(entriesOf(frame), std::vector<Entry>{c});
  }
}

// A reader of a frame goes on over entries inserted while it reads, also
// when the insert moves the entries out of the frame.
TEST(MainMemObjFrame, ReadersGoOnThroughEntriesInsertedWhileReading) {
  // The reader stands on o(101) when three entries arrive. o(100) sorts behind it and is missed,
  // o(103) lies ahead and is read next, and the MtFunc entry sorts before the MtSet ones, so it
  // stays unseen under MtAny as well as under MtSet. The second batch repeats this from o(103):
  // o(102) is missed and o(105) is read.
  for (MethodType filter : {MtAny, MtSet}) {
    SCOPED_TRACE(filter);
    MainMemObjFrame frame;
    fill(frame, {{MtSet, 0, o(101), s(1)}});
    Iterator* it = frame.getIterator(filter, nullptr);
    ASSERT_EQ(it->first(), 1);
    EXPECT_EQ(it->atColumn(1), o(101));
    fill(frame, {{MtSet, 0, o(100), s(2)}, {MtSet, 0, o(103), s(3)}, {MtFunc, 0, o(104), o(5)}});
    ASSERT_EQ(it->next(), 1);
    EXPECT_EQ(it->atColumn(1), o(103));
    EXPECT_EQ(it->atColumn(2), s(3));
    fill(frame, {{MtSet, 0, o(102), s(6)}, {MtSet, 0, o(105), s(7)}});
    ASSERT_EQ(it->next(), 1);
    EXPECT_EQ(it->atColumn(1), o(105));
    EXPECT_EQ(it->next(), 0);
    MemoryManager::release(it);
  }
}

// The class, superclass and parent identifiers come back as they were given,
// whatever their form, and the entries stay.
TEST(MainMemObjFrame, SetIdentifiersOfEveryFormComeBackAsGiven) {
  const T names[] = {T::UndefinedSet, T::UndefinedObject, s(7), annotated(s(7)), T(7, T::SetFrameName, 2),
                     o(7), s(-3), s(INT_MAX)};
  using Change = void (MainMemObjFrame::*)(const InternalName&);
  using Get = InternalName (MainMemObjFrame::*)();
  // Pairs each setter with its getter as member pointers, so the same checks run for the three
  // kinds of information by index.
  const std::pair<Change, Get> infos[] = {
      {&MainMemObjFrame::changeClassInfo, &MainMemObjFrame::getClassInfo},
      {&MainMemObjFrame::changeSuperClassInfo, &MainMemObjFrame::getSuperClassInfo},
      {&MainMemObjFrame::changeParentInfo, &MainMemObjFrame::getParentInfo}};
  for (const T& name : names) {
    for (std::size_t which = 0; which < 3; ++which) {
      SCOPED_TRACE(name.asString() + " as information " + std::to_string(which));
      MainMemObjFrame frame;
      fill(frame, {{MtFunc, 0, o(101), o(110)}});
      // The three pieces of information first get distinct values, s(20) to s(22), and then one is
      // overwritten. With `which` equal to 1 the frame must answer s(20), name, s(22), which shows
      // that a special form of one does not spill into its neighbours.
      for (std::size_t k = 0; k < 3; ++k) (frame.*infos[k].first)(s(20 + static_cast<int>(k)));
      (frame.*infos[which].first)(name);
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ((frame.*infos[k].second)(), k == which ? name : s(20 + static_cast<int>(k)));
      // A second entry is added while the special identifier is in place, because moving from one
      // entry to several must not disturb the stored information.
      fill(frame, {{MtFunc, 0, o(102), o(111)}});
      EXPECT_EQ(entriesOf(frame), (std::vector<Entry>{{MtFunc, 0, o(101), o(110)}, {MtFunc, 0, o(102), o(111)}}));
      (frame.*infos[which].first)(s(8));
      EXPECT_EQ((frame.*infos[which].second)(), s(8));
      frame.clear();
      fill(frame, {{MtSet, 0, o(103), s(9)}});
      EXPECT_EQ(entriesOf(frame), (std::vector<Entry>{{MtSet, 0, o(103), s(9)}}));
      EXPECT_EQ((frame.*infos[which].second)(), s(8));
    }
  }
}

// The class is printed after ":" and the superclass after "::", and one that was not set appears
// as s0. The MtSet entry is inserted first but printed last, because printing follows the key
// order.
TEST(MainMemObjFrame, PrintsInformationAndEntriesInKeyOrder) {
  MainMemObjFrame frame;
  frame.changeClassInfo(s(3));
  frame.changeParentInfo(s(9));  // not printed
  fill(frame, {{MtSet, 0, o(106), s(4)}, {MtFunc, 0, o(105), o(107)}});
  ChannelText text;
  frame.print(text.out());
  EXPECT_EQ(text.str(), "[ : s3\n  :: s0\n  o105 -> o107\n  o106 ->> s4]\n");

  const std::vector<std::pair<int, std::string>> arrows = {
      {0, "->"}, {1, "->>"}, {2, "->>"}, {3, "*->"}, {4, "*->>"},
      {5, "???"}, {6, "=>"}, {7, "=>>"}, {8, "=>>"}, {100, "???"}};
  for (const auto& [type, arrow] : arrows) {
    MainMemObjFrame one;
    one.insert(o(101), i(7), static_cast<MethodType>(type), 2);
    ChannelText line;
    one.print(line.out());
    EXPECT_EQ(line.str(), "[ : s0\n  :: s0\n  o101 " + arrow + " i7]\n") << "type " << type;
  }
}

TEST(MainMemSetFrame, InsertAppearsReplaceAndPrint) {
  MainMemSetFrame frame;
  EXPECT_EQ(frame.insert(o(102)), 1);
  EXPECT_EQ(frame.insert(o(101)), 1);
  EXPECT_EQ(frame.insert(o(102)), 0);
  EXPECT_EQ(frame.size(), 2);
  EXPECT_EQ(frame.appears(o(101)), 1);
  EXPECT_EQ(frame.appears(o(103)), 0);

  ChannelText text;
  frame.print(text.out());
  EXPECT_EQ(text.str(), "{o101,o102}\n");

  Iterator* it = frame.getIterator(nullptr);
  EXPECT_EQ(rowsOf(it, 1), (std::vector<std::vector<T>>{{o(101)}, {o(102)}}));
  EXPECT_EQ(frame.getIterator(it), it);
  MemoryManager::release(it);

  struct Case {
    std::vector<T> before;
    T oldName, newName;
    int answer;
    std::vector<T> after;
  };
  // Replacing by an element already present leaves one copy: {o101, o102} with o101 turned into
  // o102 becomes {o102}. In the last case only the new name is present, and as the old one does
  // not occur the answer is 0 and nothing changes.
  const std::vector<Case> cases = {
      {{o(101), o(102)}, o(101), o(102), 1, {o(102)}},
      {{o(101), o(102)}, o(101), o(103), 1, {o(102), o(103)}},
      {{o(101), o(102)}, o(105), o(101), 0, {o(101), o(102)}},
  };
  for (const Case& c : cases) {
    MainMemSetFrame one;
    for (const T& x : c.before) one.insert(x);
    EXPECT_EQ(one.replace(c.oldName, c.newName), c.answer);
    Iterator* rows = one.getIterator(nullptr);
    std::vector<T> after;
    for (const auto& row : rowsOf(rows, 1)) after.push_back(row[0]);
    MemoryManager::release(rows);
    EXPECT_EQ(after, c.after);
  }

  frame.clear();
  EXPECT_EQ(frame.size(), 0);
  ChannelText empty;
  frame.print(empty.out());
  EXPECT_EQ(empty.str(), "{}\n");
}

// The constructor argument fixes the number of columns. A row or list of another length is refused
// with 0 on insert and is simply not found on lookup, even if its leading columns match a stored
// row.
TEST(MainMemPredFrame, InsertAndLookupCheckArityAndCopyRows) {
  MainMemPredFrame frame(2);
  T row[] = {o(101), o(102), o(103)};
  EXPECT_EQ(frame.insert(row, 3), 0);
  EXPECT_EQ(frame.insert(row, 1), 0);
  EXPECT_EQ(frame.insert(row, 2), 1);
  EXPECT_EQ(frame.insert(row, 2), 0);
  EXPECT_EQ(frame.appears(row, 2), 1);
  EXPECT_EQ(frame.appears(row, 3), 0);

  // The frame keeps its own copy of a stored row.
  row[1] = o(104);
  EXPECT_EQ(frame.appears(row, 2), 0);
  const T original[] = {o(101), o(102)};
  EXPECT_EQ(frame.appears(original, 2), 1);

  // The list overloads follow the same rules as the array ones. Once a third element is appended
  // the list no longer fits the two columns, so both insert and lookup answer 0 and the size stays
  // at 2.
  leda_list<T> list;
  list.append(o(101));
  list.append(o(104));
  EXPECT_EQ(frame.appears(list), 0);
  EXPECT_EQ(frame.insert(list), 1);
  EXPECT_EQ(frame.appears(list), 1);
  list.append(o(105));
  EXPECT_EQ(frame.insert(list), 0);
  EXPECT_EQ(frame.appears(list), 0);
  EXPECT_EQ(frame.size(), 2);

  frame.clear();
  EXPECT_EQ(frame.size(), 0);
  EXPECT_EQ(frame.appears(original, 2), 0);
}

TEST(MainMemPredFrame, PrintsRowsOnePerLine) {
  struct Case {
    std::vector<std::vector<T>> rows;
    std::string text;
  };
  // Rows are printed in sorted order, not in the order of insertion, with a comma, a line break
  // and one space between them. A float value is printed as the integer with the same 32 bits: 2.5
  // is 0x40200000, which is 1075838976.
  const std::vector<Case> cases = {
      {{}, "{}\n"},
      {{{o(101), o(102)}}, "{(o101,o102)}\n"},
      {{{o(101), o(103)}, {o(101), o(102)}}, "{(o101,o102),\n (o101,o103)}\n"},
      {{{i(-3), T(2.5f, T::FloatValue, 0)}}, "{(i-3,#1075838976)}\n"},
  };
  for (const Case& c : cases) {
    MainMemPredFrame frame(2);
    for (const auto& row : c.rows) frame.insert(row.data(), 2);
    ChannelText text;
    frame.print(text.out());
    EXPECT_EQ(text.str(), c.text);
  }
}

// Opens a new iterator, reads it to the end and releases it. Reading also puts recently inserted
// rows in order, which the open-reader test further down relies on.
std::vector<std::vector<T>> rowsOfFrame(Frame& frame, int columns) {
  Iterator* it = frame.getIterator(nullptr);
  auto rows = rowsOf(it, columns);
  MemoryManager::release(it);
  return rows;
}

// Turning o(101) into o(102) makes (101,102) equal to the stored (102,102), so four rows become
// three. Predicate rows have no result column that could conflict, hence the merges stay empty. A
// second replacement of o(101) finds nothing and answers 0.
TEST(MainMemPredFrame, ReplaceRewritesRowsAndDropsDuplicates) {
  MainMemPredFrame frame(2);
  const std::vector<std::vector<T>> rows = {{o(101), o(102)}, {o(102), o(102)}, {o(103), o(101)}, {o(104), o(105)}};
  for (const auto& row : rows) frame.insert(row.data(), 2);
  Merges merges;
  EXPECT_EQ(frame.replace(o(101), o(102), merges), 1);
  EXPECT_EQ(rowsOfFrame(frame, 2),
            (std::vector<std::vector<T>>{{o(102), o(102)}, {o(103), o(102)}, {o(104), o(105)}}));
  EXPECT_TRUE(merges.empty());
  EXPECT_EQ(frame.replace(o(101), o(106), merges), 0);
  EXPECT_EQ(frame.size(), 3);
}

// Many rows, inserted in no order and read between insertions, then merged
// by replacements: the frame answers membership and order like a plain set.
TEST(MainMemPredFrame, ManyRowsStayFoundThroughReadsAndReplacements) {
  MainMemPredFrame frame(2);
  std::set<std::pair<int, int>> model;
  auto expectSameAsModel = [&] {
    std::vector<std::vector<T>> expected;
    for (auto [a, b] : model) expected.push_back({i(a), i(b)});
    EXPECT_EQ(rowsOfFrame(frame, 2), expected);
    EXPECT_EQ(frame.size(), static_cast<int>(model.size()));
  };
  for (int n = 0; n < 3000; ++n) {
    // 7919 and 3000 share no factor, so k takes each value from 0 to 2999 once, in scattered
    // order, and the rows (k % 50, k / 50) are distinct. For n = 1, k is 1919 and the row is (19,
    // 38).
    int k = n * 7919 % 3000;
    T row[2] = {i(k % 50), i(k / 50)};
    ASSERT_EQ(frame.insert(row, 2), 1);
    ASSERT_EQ(frame.insert(row, 2), 0);
    model.insert({k % 50, k / 50});
    // One reading halfway makes the frame combine rows that were already read in order with the
    // ones inserted afterwards.
    if (n == 1234) expectSameAsModel();
  }
  expectSameAsModel();

  Merges merges;
  // The replacements build on one another, so the model is rewritten after each. Replacing 7 by 8
  // makes rows such as (7, 20) and (8, 20) collide, and the set drops the duplicate just as the
  // frame must. 49 to 50 brings in a first column that did not exist before.
  for (int from : {7, 3, 49, 0}) {
    EXPECT_EQ(frame.replace(i(from), i(from + 1), merges), 1);
    std::set<std::pair<int, int>> rewritten;
    for (auto [a, b] : model) rewritten.insert({a == from ? from + 1 : a, b == from ? from + 1 : b});
    model = rewritten;
  }
  expectSameAsModel();
  // Probes the whole grid, including one value past the largest second column, 59, and the
  // replaced numbers 0, 3, 7 and 49, so that missing rows are checked as well as present ones.
  for (int a = 0; a < 51; ++a)
    for (int b = 0; b < 61; ++b) {
      T row[2] = {i(a), i(b)};
      EXPECT_EQ(frame.appears(row, 2), model.count({a, b}) ? 1 : 0) << a << "," << b;
    }
}

// Rows across many storage chunks, inserted in a scattered order with
// readings in between: order, ranges, membership and replacement agree with
// a plain ordered set.
TEST(MainMemPredFrame, ManyThousandRowsInScatteredOrder) {
  MainMemPredFrame frame(3);
  std::set<std::tuple<int, int, int>> model;
  const int total = 20000;
  for (int n = 0; n < total; ++n) {
    int k = static_cast<int>(static_cast<long>(n) * 7919 % total);
    // The first two columns already determine k, so rows are distinct without the third. That
    // matters for the later replacement of o(102) by o(101): it changes rows but makes none
    // collide.
    T row[3] = {i(k % 7), i(k / 7), o(101 + k % 3)};
    ASSERT_EQ(frame.insert(row, 3), 1);
    model.insert({k % 7, k / 7, 101 + k % 3});
    if (n == 5000 || n == 12345) {
      Iterator* it = frame.getIterator(nullptr);
      ASSERT_EQ(static_cast<int>(rowsOf(it, 3).size()), n + 1);
      MemoryManager::release(it);
    }
  }
  // A negative `lead` selects every row, otherwise the rows whose first column equals it. The
  // model is captured by reference, so calls after the rewriting see the new rows.
  auto expected = [&](int lead) {
    std::vector<std::vector<T>> rows;
    for (auto [a, b, c] : model)
      if (lead < 0 || a == lead) rows.push_back({i(a), i(b), o(c)});
    return rows;
  };
  EXPECT_EQ(rowsOfFrame(frame, 3), expected(-1));
  T lead[1] = {i(4)};
  Iterator* it = frame.getIterator(lead, 1, nullptr);
  EXPECT_EQ(rowsOf(it, 3), expected(4));
  MemoryManager::release(it);

  // For k = 1 the stored row is (1, 0, o(102)). The same row with o(101) is therefore absent now
  // and must be found after o(102) has been replaced by o(101).
  T absent[3] = {i(1), i(0), o(101)};
  EXPECT_EQ(frame.appears(absent, 3), 0);
  Merges merges;
  EXPECT_EQ(frame.replace(o(102), o(101), merges), 1);
  std::set<std::tuple<int, int, int>> rewritten;
  for (auto [a, b, c] : model) rewritten.insert({a, b, c == 102 ? 101 : c});
  model = rewritten;
  EXPECT_EQ(frame.size(), static_cast<int>(model.size()));
  EXPECT_EQ(rowsOfFrame(frame, 3), expected(-1));
  T moved[3] = {i(1), i(0), o(101)};
  EXPECT_EQ(frame.appears(moved, 3), 1);
}

// A reader that is open while rows arrive goes on after its own row once
// another reader has ordered the new rows, as over an ordered set; after
// the rows were cleared or rewritten it reads nothing more.
TEST(MainMemPredFrame, AnOpenReaderGoesOnAfterItsRow) {
  MainMemPredFrame frame(1);
  for (int v : {10, 20, 30, 40}) {
    T row[1] = {i(v)};
    frame.insert(row, 1);
  }
  Iterator* open = frame.getIterator(nullptr);
  ASSERT_EQ(open->first(), 1);
  ASSERT_EQ(open->next(), 1);
  EXPECT_EQ(open->atColumn(1), i(20));
  // 5 sorts behind the open reader, which stands on 20, while 25 and 35 lie ahead of it.
  // rowsOfFrame then acts as the other reader that puts them in order, so the open one continues
  // with 25, 30, 35, 40 and does not go back for 5.
  for (int v : {5, 25, 35}) {
    T row[1] = {i(v)};
    frame.insert(row, 1);
  }
  EXPECT_EQ(rowsOfFrame(frame, 1),
            (std::vector<std::vector<T>>{{i(5)}, {i(10)}, {i(20)}, {i(25)}, {i(30)}, {i(35)}, {i(40)}}));
  std::vector<T> rest;
  while (open->next()) rest.push_back(open->atColumn(1));
  EXPECT_EQ(rest, (std::vector<T>{i(25), i(30), i(35), i(40)}));

  ReportLog log;
  Merges merges;
  // Each change runs while the reader stands on a row. In the first round 10 and 20 are already
  // stored and the inserts have no effect; in the second they refill the frame that clear emptied,
  // so that replace has a 10 to rewrite.
  const std::vector<std::function<void()>> changes = {[&] { frame.clear(); },
                                                      [&] { frame.replace(i(10), i(11), merges); }};
  for (const auto& change : changes) {
    for (int v : {10, 20}) {
      T row[1] = {i(v)};
      frame.insert(row, 1);
    }
    ASSERT_EQ(open->first(), 1);
    change();
    // Reading a column at the lost position yields UndefinedObject and one InvalidUse report
    // instead of an old value. The reader is not ruined by this: first() positions it again in the
    // next round.
    EXPECT_EQ(open->atColumn(1), T::UndefinedObject);
    EXPECT_EQ(log.take(), std::vector<std::string>{"InvalidUse"});
    EXPECT_EQ(open->next(), 0);
  }
  MemoryManager::release(open);

  // A 0-ary frame holds the empty row once.
  MainMemPredFrame empty(0);
  // With no columns there is nothing to read from the row, so a null pointer is accepted, and the
  // single possible row counts as a duplicate the second time.
  EXPECT_EQ(empty.insert(nullptr, 0), 1);
  EXPECT_EQ(empty.insert(nullptr, 0), 0);
  EXPECT_EQ(empty.appears(nullptr, 0), 1);
  EXPECT_EQ(empty.size(), 1);
}

TEST(MainMemParamFrame, LookupByArgumentsFindsTheStoredResult) {
  // The 3 counts the result column too: two arguments and one result. Insert therefore takes
  // either two arguments with a separate result or a whole row of three, and both forms name the
  // same stored row.
  MainMemParamFrame frame(3);
  const T args[] = {o(101), o(102), o(103)};
  EXPECT_EQ(frame.insert(args, 2, o(103)), 1);
  EXPECT_EQ(frame.insert(args, 2, o(103)), 0);
  EXPECT_EQ(frame.insert(args, 3, o(103)), 0);  // three arguments for two columns
  EXPECT_EQ(frame.insert(args, 3), 0);          // the same row, whole

  T result = o(999);
  EXPECT_EQ(frame.appears(args, 2, result), 1);
  EXPECT_EQ(result, o(103));
  const T other[] = {o(101), o(104)};
  result = o(999);
  EXPECT_EQ(frame.appears(other, 2, result), 0);
  EXPECT_EQ(result, o(999));
  // A lookup passes arguments alone. Three of them do not fit this frame, so it answers 0 and
  // leaves `result` as it was, although a row with exactly these three columns is stored.
  EXPECT_EQ(frame.appears(args, 3, result), 0);
  EXPECT_EQ(result, o(999));

  // Whole rows, from arrays and lists; an undefined result is no row.
  const T whole[] = {o(101), o(104), o(110)};
  EXPECT_EQ(frame.insert(whole, 3), 1);
  const T undefinedResult[] = {o(105), o(104), T::UndefinedObject};
  EXPECT_EQ(frame.insert(undefinedResult, 3), 0);
  EXPECT_EQ(frame.insert(undefinedResult, 2, T::UndefinedObject), 0);
  leda_list<T> row;
  for (const T& x : {o(106), o(107), s(8)}) row.append(x);
  EXPECT_EQ(frame.insert(row), 1);
  EXPECT_EQ(frame.insert(row), 0);
  EXPECT_EQ(frame.size(), 3);

  leda_list<T> lookup;
  lookup.append(o(106));
  lookup.append(o(107));
  EXPECT_EQ(frame.appears(lookup, result), 1);
  EXPECT_EQ(result, s(8));
  // Appending the result turns the list into a whole row, which insert would take but a lookup by
  // arguments does not.
  lookup.append(s(8));
  result = o(999);
  EXPECT_EQ(frame.appears(lookup, result), 0);
  EXPECT_EQ(result, o(999));

  EXPECT_EQ(rowsOfFrame(frame, 3), (std::vector<std::vector<T>>{
                                       {o(101), o(102), o(103)}, {o(101), o(104), o(110)}, {o(106), o(107), s(8)}}));
  // The stored rows keep their results after all the lookups.
  ChannelText text;
  frame.print(text.out());
  EXPECT_EQ(text.str(), "{(o101,o102,o103),\n (o101,o104,o110),\n (o106,o107,s8)}\n");
}

TEST(MainMemParamFrame, LookupFindsEveryResultAmongManyRows) {
  // Many rows make the ordered search pass other rows before it meets the
  // one with the wanted arguments.
  MainMemParamFrame frame(3);
  const int n = 2000;
  for (int k = 0; k < n; ++k) {
    // The pairs (k % 50, k / 50) are distinct, and the result o(10000 + k) belongs to one row
    // only, so an answer taken from a neighbouring row would be noticed.
    const T args[] = {o(100 + k % 50), o(200 + k / 50)};
    ASSERT_EQ(frame.insert(args, 2, o(10000 + k)), 1);
  }
  for (int k = 0; k < n; ++k) {
    const T args[] = {o(100 + k % 50), o(200 + k / 50)};
    T result;
    ASSERT_EQ(frame.appears(args, 2, result), 1);
    EXPECT_EQ(result, o(10000 + k));
  }
  // 2000 / 50 is 40, so this asks for (o(100), o(240)), one past the last second argument, o(239).
  // The first argument exists, which makes the search end among real rows before it can answer 0.
  const T missing[] = {o(100), o(200 + n / 50)};
  T result = o(1);
  EXPECT_EQ(frame.appears(missing, 2, result), 0);
  EXPECT_EQ(result, o(1));
}

// Arguments determine one result, so two rows whose arguments become equal cannot both stay. The
// row that already had the new name is kept, and differing object results are handed back as a
// pair (dropped, kept) for the caller to act on.
TEST(MainMemParamFrame, ReplaceRewritesRowsAndReportsConflictingResults) {
  struct Case {
    const char* name;
    std::vector<std::vector<T>> before;
    T oldName, newName;
    int answer;
    std::vector<std::vector<T>> after;
    std::vector<std::pair<T, T>> merges;
  };
  // In the first case (101,105,110) becomes (102,105,110) and meets (102,105,111): the latter
  // stays and (o(110), o(111)) is reported. Equal results give no pair, and neither do set
  // identifiers such as s(3) and s(4), where the row with s(3) just goes.
  const std::vector<Case> cases = {
      {"colliding arguments with differing values",
       {{o(101), o(105), o(110)}, {o(102), o(105), o(111)}},
       o(101), o(102), 1,
       {{o(102), o(105), o(111)}},
       {{o(110), o(111)}}},
      {"colliding arguments with equal values",
       {{o(101), o(105), o(110)}, {o(102), o(105), o(110)}},
       o(101), o(102), 1,
       {{o(102), o(105), o(110)}},
       {}},
      {"colliding set-valued results are no value pair",
       {{o(101), o(105), s(3)}, {o(102), o(105), s(4)}},
       o(101), o(102), 1,
       {{o(102), o(105), s(4)}},
       {}},
      {"rewritten row without collision is kept",
       {{o(101), o(105), o(110)}, {o(102), o(106), o(111)}},
       o(101), o(107), 1,
       {{o(102), o(106), o(111)}, {o(107), o(105), o(110)}},
       {}},
      {"the result column is rewritten too",
       {{o(103), o(105), o(101)}},
       o(101), o(102), 1,
       {{o(103), o(105), o(102)}},
       {}},
      {"no occurrence",
       {{o(103), o(105), o(106)}},
       o(101), o(102), 0,
       {{o(103), o(105), o(106)}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainMemParamFrame frame(3);
    for (const auto& row : c.before) ASSERT_EQ(frame.insert(row.data(), 3), 1);
    Merges merges;
    EXPECT_EQ(frame.replace(c.oldName, c.newName, merges), c.answer);
    EXPECT_EQ(rowsOfFrame(frame, 3), c.after);
    EXPECT_EQ(pairsOf(merges), c.merges);
  }
}

}  // namespace
}  // namespace tarno

namespace tarno {
namespace {

using namespace frametest;

// The entries of one arrow (and arity) are one range of the frame: entries
// of neighbouring kinds and arities, also with the smallest and largest
// identifiers, stay outside it.
TEST(MainMemObjFrame, RangesOfOneArrowAndArity) {
  MainMemObjFrame frame;
  // Identifiers from the two ends of the order are used as methods, because an entry at the edge
  // of a neighbouring range is the first to slip in if a bound is off by one.
  const T smallest(INT_MIN, T::IntegerValue, 0), largest(INT_MAX, T::SetFrameName, 0);
  for (int type : {MtFunc, MtSet, MtAttr})
    for (int arity : {0, 1, 2})
      for (const T& method : {smallest, o(101), largest})
        ASSERT_EQ(frame.insert(method, o(200 + type * 10 + arity), static_cast<MethodType>(type), arity), 1);
  Iterator* it = frame.getIterator(MtSet, 1, nullptr);
  // Values encode arrow and arity as 200 + type * 10 + arity, so each row of MtSet with arity 1
  // holds o(211). A row from arity 0 or 2 would show o(210) or o(212).
  EXPECT_EQ(rowsOf(it, 2), (std::vector<std::vector<T>>{{smallest, o(211)}, {o(101), o(211)}, {largest, o(211)}}));
  // Without an arity the range covers the whole arrow: three arities with three methods make nine
  // rows. The next call asks for an arrow that has no entries and must give an empty range, not an
  // error.
  it = frame.getIterator(MtAttr, it);
  EXPECT_EQ(rowsOf(it, 1).size(), 9u);
  it = frame.getIterator(MtFuncSig, 0, it);
  EXPECT_EQ(rowsOf(it, 1).size(), 0u);
  MemoryManager::release(it);
}

// Rows whose leading columns are given are read as one range.
TEST(MainMemPredFrame, RowsWithALeadingPrefix) {
  MainMemPredFrame frame(3);
  for (int a : {1, 2, 3})
    for (int b : {1, 2}) {
      // The last column spells out the other two, so (2, 1) carries o(121) and a wrongly selected
      // row is recognised by its value.
      T row[3] = {i(a), i(b), o(100 + a * 10 + b)};
      ASSERT_EQ(frame.insert(row, 3), 1);
    }
  // One array serves both calls: the length argument decides how many leading columns count. With
  // 1 the range is both rows starting with 2, with 2 it narrows to the row (2, 1).
  T prefix[2] = {i(2), i(1)};
  Iterator* it = frame.getIterator(prefix, 1, nullptr);
  EXPECT_EQ(rowsOf(it, 3), (std::vector<std::vector<T>>{{i(2), i(1), o(121)}, {i(2), i(2), o(122)}}));
  it = frame.getIterator(prefix, 2, it);
  EXPECT_EQ(rowsOf(it, 3), (std::vector<std::vector<T>>{{i(2), i(1), o(121)}}));
  T absent[1] = {i(9)};
  it = frame.getIterator(absent, 1, it);
  EXPECT_EQ(rowsOf(it, 3).size(), 0u);
  // Reused without a prefix, the iterator reads every row again.
  it = frame.getIterator(it);
  EXPECT_EQ(rowsOf(it, 3).size(), 6u);
  MemoryManager::release(it);

  MainMemParamFrame params(3);
  for (int a : {1, 2})
    for (int b : {1, 2}) {
      T args[2] = {i(a), i(b)};
      ASSERT_EQ(params.insert(args, 2, o(100 + a * 10 + b)), 1);
    }
  // A parameter frame offers the same ranges, and the result column is read along with the
  // arguments.
  it = params.getIterator(prefix, 1, nullptr);
  EXPECT_EQ(rowsOf(it, 3), (std::vector<std::vector<T>>{{i(2), i(1), o(121)}, {i(2), i(2), o(122)}}));
  MemoryManager::release(it);
}

}  // namespace
}  // namespace tarno
