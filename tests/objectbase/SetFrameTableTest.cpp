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

}  // namespace
}  // namespace tarno
