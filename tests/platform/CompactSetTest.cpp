#include "platform/CompactSet.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/ReadingThroughChanges.h"

namespace tarno {
namespace {

template <class S>
std::vector<int> elementsOf(const S& s) {
  return std::vector<int>(s.begin(), s.end());
}

// Random inserts and deletes, compared after each step with std::set, for
// element ranges that keep the set inline, in its array, or in chunks that
// split and join (limits 2 and 4 reach the chunks early), and for elements
// arriving ascending, descending and scattered.
template <std::uint32_t Limit>
void compareWithTree(int range, int steps, int pattern) {
  SCOPED_TRACE(testing::Message() << "limit " << Limit << " range " << range << " pattern " << pattern);
  CompactSet<int, Limit> s;
  std::set<int> model;
  unsigned seed = 7;
  for (int step = 0; step < steps; ++step) {
    seed = seed * 1103515245u + 12345u;
    int x = pattern == 0 ? static_cast<int>((seed >> 8) % range) : pattern == 1 ? step % range : range - step % range;
    bool remove = step >= range && (seed >> 20) % 3 == 0;
    if (remove) {
      s.del(x);
      model.erase(x);
    } else {
      auto it = s.insert(x);
      ASSERT_TRUE(it);
      EXPECT_EQ(s.key(it), x);
      model.insert(x);
    }
    ASSERT_EQ(s.size(), static_cast<int>(model.size()));
    ASSERT_EQ(s.member(x), model.count(x) == 1);
  }
  EXPECT_EQ(elementsOf(s), std::vector<int>(model.begin(), model.end()));
  for (int x = -1; x <= range + 1; ++x) {
    auto above = model.lower_bound(x);
    auto found = s.locate_succ(x);
    ASSERT_EQ(static_cast<bool>(found), above != model.end());
    if (found) {
      EXPECT_EQ(s.key(found), *above);
    }
  }
  if (!model.empty()) {
    EXPECT_EQ(s.choose(), *model.begin());
    EXPECT_EQ(s.key(s.last_item()), *model.rbegin());
  }

  // A loop deletes the odd elements while reading, another set is copied.
  CompactSet<int, Limit> copy(s);
  for (auto it : s.items())
    if (s.key(it) % 2) s.del_item(it);
  std::vector<int> even;
  for (int x : model)
    if (x % 2 == 0) even.push_back(x);
  EXPECT_EQ(elementsOf(s), even);
  EXPECT_EQ(elementsOf(copy), std::vector<int>(model.begin(), model.end()));
  CompactSet<int, Limit> moved(std::move(copy));
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(moved.size(), static_cast<int>(model.size()));
  s.clear();
  EXPECT_TRUE(s.empty());
  EXPECT_FALSE(s.first_item());
  s.insert(3);
  EXPECT_EQ(elementsOf(s), std::vector<int>{3});
}

TEST(CompactSet, AnswersAsATreeInlineInItsArrayAndInChunks) {
  for (int pattern : {0, 1, 2}) {
    for (int range : {1, 2, 3, 5, 40}) compareWithTree<4>(range, 4 * range + 3, pattern);
    compareWithTree<2>(30, 200, pattern);
    compareWithTree<4>(300, 3000, pattern);
    compareWithTree<256>(300, 900, pattern);
    compareWithTree<256>(5000, 15000, pattern);
  }
}

// A reader goes on after its element as a reader of a tree would, whatever
// was inserted or deleted meanwhile, its own element included: it meets
// every element above its own that is present when it gets there.
TEST(CompactSet, ReadersGoOnThroughChangesMadeWhileReading) {
  std::vector<int> pool;
  for (int k = 0; k < 300; ++k) pool.push_back(k);
  for (int changes : {1, 3, 50}) {
    SCOPED_TRACE(changes);
    CompactSet<int, 4> s;
    std::vector<int> present = expectReadsAsATree(
        s, pool, changes, [&](int k) { s.insert(k); }, [&](int k) { s.del(k); });
    EXPECT_EQ(elementsOf(s), present);
  }
}

TEST(CompactSet, ItemsOutliveMovesOfTheirElement) {
  CompactSet<int, 4> s;
  for (int x : {10, 20, 30}) s.insert(x);
  auto thirty = s.lookup(30);
  for (int x : {1, 2, 3, 4, 5}) s.insert(x);  // the array turns into chunks
  EXPECT_EQ(s.key(thirty), 30);
  EXPECT_FALSE(s.next_item(thirty));
  auto two = s.lookup(2);
  s.del(1);
  s.del_item(two);
  EXPECT_FALSE(s.member(2));
  EXPECT_EQ(s.key(two), 2);
  EXPECT_EQ(elementsOf(s), (std::vector<int>{3, 4, 5, 10, 20, 30}));
  // An element inserted from the set itself.
  s.insert(s.key(s.last_item()) + 1);
  EXPECT_EQ(s.key(s.last_item()), 31);
  EXPECT_EQ(sizeof(CompactSet<long>), 16u);
}

}  // namespace
}  // namespace tarno
