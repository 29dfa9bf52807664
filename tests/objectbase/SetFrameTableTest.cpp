// The set frame table: numbered names filed by number and every other name
// hashed answer alike, and read together in identifier order, also by a
// reader that goes on while frames are filed and unfiled.
#include "objectbase/SetFrameTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "FrameTestSupport.h"
#include "objectbase/MainMemSetFrame.h"
#include "platform/ReadingThroughChanges.h"

namespace tarno {
namespace {

using namespace frametest;

using Model = TableModel<MainMemSetFrame>;

// Names of every form: numbered in and far beyond the pages, and names that
// share a number with a numbered one but differ in arity, flag or kind.
std::vector<T> mixedNames(int count) {
  std::vector<T> names;
  for (int k = count; k >= 1; --k) names.push_back(s(k));
  for (T name : {s(0), s(-4), s(5000000), T(3, T::SetFrameName, 2), annotated(s(2)), o(2), p(3, 1)})
    names.push_back(name);
  return names;
}

TEST(SetFrameTable, FilesLooksUpAndListsNamesOfEveryFormInIdentifierOrder) {
  for (int count : {0, 3, 2500}) {
    SCOPED_TRACE(count);
    SetFrameTable table;
    Model model(&less);
    std::vector<MainMemSetFrame> frames(count + 10);
    std::size_t next = 0;
    for (const T& name : mixedNames(count)) {
      EXPECT_TRUE(table.insert(name, &frames[next]));
      model[name] = &frames[next++];
    }
    EXPECT_FALSE(table.insert(s(5000000), &frames[0]));
    if (count) {
      EXPECT_FALSE(table.insert(s(1), &frames[0]));
    }
    EXPECT_EQ(table.size(), static_cast<int>(model.size()));
    EXPECT_EQ(namesOf(table), modelNames(model));
    for (const auto& [name, frame] : model) EXPECT_EQ(table.lookup(name), frame);
    EXPECT_EQ(table.lookup(s(count + 1)), nullptr);

    // Every third name unfiled; a second removal fails.
    int n = 0;
    for (auto at = model.begin(); at != model.end();) {
      if (n++ % 3) {
        ++at;
        continue;
      }
      EXPECT_TRUE(table.del(at->first));
      EXPECT_FALSE(table.del(at->first));
      EXPECT_EQ(table.lookup(at->first), nullptr);
      at = model.erase(at);
    }
    EXPECT_EQ(namesOf(table), modelNames(model));
    EXPECT_EQ(table.size(), static_cast<int>(model.size()));

    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(table.first_item());
    EXPECT_TRUE(table.insert(s(1), &frames[0]));
    EXPECT_EQ(namesOf(table), std::vector<T>{s(1)});
  }
}

// A reader meets every name above its own that is filed when it gets there.
TEST(SetFrameTable, ReadersGoOnThroughFilingsMadeWhileReading) {
  for (int changes : {1, 4}) {
    SCOPED_TRACE(changes);
    SetFrameTable table;
    MainMemSetFrame frame;
    std::vector<T> present = expectReadsAsATree(
        table, mixedNames(40), changes, [&](const T& name) { table.insert(name, &frame); },
        [&](const T& name) { table.del(name); });
    EXPECT_EQ(namesOf(table), present);
  }
}

// A numbered name may hold a set's one element in place of a frame, until
// the set is given one; the name lists and unfiles as a framed one.
TEST(SetFrameTable, ANumberedNameHoldsOneElementUntilItIsGivenAFrame) {
  SetFrameTable table;
  MainMemSetFrame frame;
  const T element = annotated(o(-7));
  EXPECT_TRUE(table.insertSingle(s(2), element));
  EXPECT_FALSE(table.insertSingle(s(2), o(1)));
  EXPECT_FALSE(table.insert(s(2), &frame));
  for (const T& other : {s(0), T(3, T::SetFrameName, 2), annotated(s(3))}) EXPECT_FALSE(table.insertSingle(other, o(1)));
  SetFrameTable::Filed filed = table.find(s(2));
  EXPECT_TRUE(filed.single);
  EXPECT_EQ(filed.frame, nullptr);
  EXPECT_EQ(filed.element, element);
  EXPECT_EQ(table.lookup(s(2)), nullptr);
  EXPECT_TRUE(table.defined(s(2)));
  EXPECT_EQ(namesOf(table), std::vector<T>{s(2)});

  // An element of all zero bits is still an element.
  EXPECT_TRUE(table.insertSingle(s(1), T(0, T::PredicateSym, 0)));
  EXPECT_EQ(namesOf(table), (std::vector<T>{s(1), s(2)}));
  EXPECT_EQ(table.find(s(1)).element, T(0, T::PredicateSym, 0));

  EXPECT_TRUE(table.changeSingle(s(2), o(9)));
  EXPECT_EQ(table.find(s(2)).element, o(9));
  EXPECT_TRUE(table.giveFrame(s(2), &frame));
  EXPECT_FALSE(table.giveFrame(s(2), &frame));
  EXPECT_FALSE(table.changeSingle(s(2), o(9)));
  filed = table.find(s(2));
  EXPECT_FALSE(filed.single);
  EXPECT_EQ(filed.frame, &frame);
  EXPECT_EQ(table.size(), 2);

  EXPECT_TRUE(table.del(s(1)));
  EXPECT_FALSE(table.defined(s(1)));
  EXPECT_TRUE(table.insert(s(1), &frame));
  EXPECT_EQ(table.lookup(s(1)), &frame);
  EXPECT_EQ(namesOf(table), (std::vector<T>{s(1), s(2)}));
}

}  // namespace
}  // namespace tarno
