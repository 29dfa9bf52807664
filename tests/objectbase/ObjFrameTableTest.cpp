// The object frame table: objects filed by key and every other name hashed
// answer alike, whatever the annotated-literal flag of the name asked with,
// and read together in identifier order, also by a reader that goes on while
// frames are filed and unfiled.
#include "objectbase/ObjFrameTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "FrameTestSupport.h"
#include "objectbase/MainMemObjFrame.h"
#include "platform/ReadingThroughChanges.h"

namespace tarno {
namespace {

using namespace frametest;

using Model = TableModel<MainMemObjFrame>;

T plain(T name) { return T(name.getKey(), static_cast<T::InternalType>(name.getType()), name.getArity()); }

// Names of every form: objects and strings from the counter (some of them
// annotated literals, some terms with arity), numbers sharing their keys,
// keys beyond a page, far beyond the pages and negative ones.
std::vector<T> mixedNames(int count) {
  std::vector<T> names;
  for (int k = count; k >= 101; --k) {
    if (k % 7 == 0) continue;  // keys that never get a frame
    T name = k % 5 == 0 ? T(k, T::StringValue, 0) : k % 11 == 0 ? T(k, T::Object, 3) : o(k);
    if (k % 3 == 0) name.makeAnnotatedLiteral();
    names.push_back(name);
  }
  for (T name : {i(0), i(102), i(-4), i(104), i(5000000), annotated(i(7)), o(2050), T(-3, T::FloatValue, 0)})
    names.push_back(name);
  return names;
}

TEST(ObjFrameTable, FilesLooksUpAndListsNamesOfEveryFormInIdentifierOrder) {
  for (int count : {0, 110, 2600}) {
    SCOPED_TRACE(count);
    ObjFrameTable table;
    Model model(&less);
    std::vector<MainMemObjFrame> frames(count + 10);
    std::size_t next = 0;
    for (const T& name : mixedNames(count)) {
      EXPECT_EQ(table.insert(name, &frames[next]), ObjFrameTable::Done);
      model[name] = &frames[next++];
    }
    EXPECT_EQ(table.insert(i(5000000), &frames[0]), ObjFrameTable::FrameExists);
    EXPECT_EQ(table.insert(annotated(i(102)), &frames[0]), ObjFrameTable::FrameExists);
    EXPECT_EQ(table.size(), static_cast<int>(model.size()));
    EXPECT_EQ(namesOf(table), modelNames(model));
    for (const auto& [name, frame] : model) {
      EXPECT_EQ(table.lookup(name), frame);
      EXPECT_EQ(table.lookup(plain(name)), frame);
      EXPECT_EQ(table.lookup(annotated(name)), frame);
    }
    EXPECT_EQ(table.lookup(o(count + 1)), nullptr);
    EXPECT_EQ(table.lookup(T(102, T::FloatValue, 0)), nullptr);

    // Every third name unfiled; a second removal finds no frame.
    int n = 0;
    for (auto at = model.begin(); at != model.end();) {
      if (n++ % 3) {
        ++at;
        continue;
      }
      EXPECT_EQ(table.del(at->first), ObjFrameTable::Done);
      EXPECT_EQ(table.del(at->first), ObjFrameTable::NoFrame);
      EXPECT_EQ(table.lookup(at->first), nullptr);
      at = model.erase(at);
    }
    EXPECT_EQ(namesOf(table), modelNames(model));
    EXPECT_EQ(table.size(), static_cast<int>(model.size()));
    for (const auto& [name, frame] : model) EXPECT_EQ(table.lookup(name), frame);

    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(table.first_item());
    EXPECT_EQ(table.insert(o(101), &frames[0]), ObjFrameTable::Done);
    EXPECT_EQ(namesOf(table), std::vector<T>{o(101)});
  }
}

// Unfiling under the other flag leaves the filed name listed without a
// frame; filing again under a different flag lists the new name.
TEST(ObjFrameTable, ANameOutlivesItsFrameWhenUnfiledUnderTheOtherFlag) {
  for (const T& name : {o(101), i(-9)}) {
    SCOPED_TRACE(name.asString());
    ObjFrameTable table;
    MainMemObjFrame frame;
    const T literal = annotated(name);
    EXPECT_EQ(table.insert(literal, &frame), ObjFrameTable::Done);
    EXPECT_EQ(table.del(name), ObjFrameTable::OtherName);
    EXPECT_EQ(table.lookup(literal), nullptr);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(namesOf(table), std::vector<T>{literal});
    EXPECT_EQ(table.insert(literal, &frame), ObjFrameTable::NameExists);
    EXPECT_EQ(table.lookup(name), &frame);
    EXPECT_EQ(table.del(literal), ObjFrameTable::Done);
    EXPECT_EQ(namesOf(table), std::vector<T>{});

    EXPECT_EQ(table.insert(literal, &frame), ObjFrameTable::Done);
    EXPECT_EQ(table.del(name), ObjFrameTable::OtherName);
    EXPECT_EQ(table.insert(name, &frame), ObjFrameTable::Done);
    EXPECT_EQ(namesOf(table), std::vector<T>{name});
    EXPECT_EQ(table.lookup(literal), &frame);
  }
}

// A reader meets every name above its own that is filed when it gets there.
TEST(ObjFrameTable, ReadersGoOnThroughFilingsMadeWhileReading) {
  for (int changes : {1, 4}) {
    SCOPED_TRACE(changes);
    ObjFrameTable table;
    MainMemObjFrame frame;
    // Names that differ only in the flag are one filing: the pool keeps one form of each.
    std::vector<T> pool;
    for (const T& name : mixedNames(160))
      if (!name.isAnnotatedLiteral()) pool.push_back(name);
    std::vector<T> present = expectReadsAsATree(
        table, pool, changes, [&](const T& name) { table.insert(name, &frame); },
        [&](const T& name) { table.del(name); });
    EXPECT_EQ(namesOf(table), present);
  }
}

}  // namespace
}  // namespace tarno
