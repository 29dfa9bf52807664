#include "platform/Containers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ReadingThroughChanges.h"

namespace tarno {
namespace {

struct Row {
  std::vector<int> cells;
};
// Rows compare by content, as arrays of identifiers do.
int compare(const Row* const& a, const Row* const& b) {
  return a->cells < b->cells ? -1 : (a->cells == b->cells ? 0 : 1);
}

template <class C>
std::vector<int> keysOf(const C& c) {
  std::vector<int> out;
  for (auto it : c.items()) out.push_back(c.key(it));
  return out;
}

TEST(Containers, DictionaryIteratesInKeyOrderAndReplacesInformation) {
  leda_dictionary<int, std::string> d;
  for (int k : {5, -3, 12, 0, 5}) d.insert(k, "v" + std::to_string(k));
  d.insert(12, "twelve");
  EXPECT_EQ(keysOf(d), (std::vector<int>{-3, 0, 5, 12}));
  EXPECT_EQ(d.access(12), "twelve");
  EXPECT_EQ(d.lookup(7), nullptr);
  ASSERT_TRUE(d.lookup(0));
  EXPECT_EQ(d.inf(d.lookup(0)), "v0");
}

TEST(Containers, LoopsMayDeleteTheCurrentItem) {
  leda_dictionary<int, int> d;
  set<int> s;
  leda_list<int> l;
  for (int k = 0; k < 10; ++k) {
    d.insert(k, k);
    s.insert(k);
    l.append(k);
  }
  for (auto it : d.items())
    if (d.key(it) % 2) d.del_item(it);
  for (auto it : s.items())
    if (s.inf(it) % 2) s.del_item(it);
  for (auto it : l.items())
    if (l.inf(it) % 2) l.del_item(it);
  EXPECT_EQ(keysOf(d), (std::vector<int>{0, 2, 4, 6, 8}));
  EXPECT_EQ(std::vector<int>(s.begin(), s.end()), (std::vector<int>{0, 2, 4, 6, 8}));
  EXPECT_EQ(std::vector<int>(l.begin(), l.end()), (std::vector<int>{0, 2, 4, 6, 8}));
}

// A flat dictionary answers as an ordered one, in its array and after it
// outgrew it (a limit of 4 here): order, lookups, successors, deletions in a
// loop, items that outlive insertions before them, and an insertion whose
// information lies in the dictionary itself.
TEST(Containers, FlatDictionaryAnswersAsATreeOnBothSidesOfItsLimit) {
  for (int total : {3, 4, 9}) {
    SCOPED_TRACE(total);
    FlatDictionary<int, int, 4> d;
    std::map<int, int> model;
    for (int n = 0; n < total; ++n) {
      int k = (n * 5) % total * 10;
      d.insert(k, k + 1);
      model[k] = k + 1;
    }
    d.insert(0, 7);
    model[0] = 7;
    std::vector<int> keys;
    for (auto [k, v] : model) keys.push_back(k);
    EXPECT_EQ(keysOf(d), keys);
    for (auto [k, v] : model) EXPECT_EQ(d.access(k), v);
    EXPECT_FALSE(d.defined(5));
    EXPECT_EQ(d.key(d.locate_succ(5)), 10);
    EXPECT_FALSE(d.locate_succ(1000));

    // An item taken before an insertion in front of it still reads its entry.
    auto last = d.lookup(keys.back());
    d.insert(-10, 0);
    EXPECT_EQ(d.key(last), keys.back());
    EXPECT_FALSE(d.next_item(last));
    d.del(-10);

    // Copied from its own entry while the array moves or turns into a tree.
    d.insert(-20, d.inf(d.lookup(keys.back())));
    EXPECT_EQ(d.access(-20), model[keys.back()]);
    d.del(-20);

    for (auto it : d.items())
      if (d.key(it) % 20) d.del_item(it);
    std::vector<int> even;
    for (int k : keys)
      if (k % 20 == 0) even.push_back(k);
    EXPECT_EQ(keysOf(d), even);
    EXPECT_EQ(d.size(), static_cast<int>(even.size()));
    d.clear();
    EXPECT_TRUE(d.empty());
    EXPECT_FALSE(d.first_item());
  }
}

TEST(Containers, ListOperations) {
  leda_list<std::string> l;
  l.append("b");
  l.push("a");
  l.append("c");
  EXPECT_EQ(l.head(), "a");
  EXPECT_EQ(l.tail(), "c");
  EXPECT_EQ(l.rank("c"), 3);
  EXPECT_EQ(l.rank("z"), 0);
  EXPECT_EQ(l.search("z"), nullptr);
  auto b = l.search("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(l.inf(l.pred(b)), "a");
  l.insert("bb", b);
  EXPECT_EQ(l.pop(), "a");
  EXPECT_EQ(l.Pop(), "c");
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.end()), (std::vector<std::string>{"b", "bb"}));
  leda_list<std::string> copy(l);
  l.clear();
  EXPECT_TRUE(l.empty());
  EXPECT_EQ(copy.length(), 2);
}

TEST(Containers, PointerListsSearchByIdentity) {
  std::string a = "x", b = "x";
  leda_list<std::string*> l;
  l.append(&a);
  EXPECT_EQ(l.rank(&b), 0);
  EXPECT_EQ(l.rank(&a), 1);
}

// Few homes, all in one part of the table and near the end of its array (a
// home is 32 bits from under the hash's top four scaled to the array): long
// runs that wrap around, whose entries must move back correctly when one in
// front of them goes.
struct CrowdedHash {
  std::uint64_t operator()(int k) const { return ~std::uint64_t{0} - (static_cast<std::uint64_t>(k % 5) << 54); }
};

TEST(Containers, HashDictionaryAnswersAsAMapThroughDeletionsInWrappedRuns) {
  HashDictionary<int, int, CrowdedHash> d;
  std::map<int, int> model;
  unsigned seed = 7;
  for (int step = 0; step < 4000; ++step) {
    seed = seed * 1103515245u + 12345u;
    int k = static_cast<int>((seed >> 8) % 40);
    if ((seed >> 20) % 3 == 0) {
      EXPECT_EQ(d.del(k), model.erase(k) == 1);
    } else {
      EXPECT_EQ(d.insert(k, step), model.emplace(k, step).second);
    }
    ASSERT_EQ(d.size(), static_cast<int>(model.size()));
    for (int probe = 0; probe < 40; ++probe) {
      auto found = model.find(probe);
      const int* filed = d.lookup(probe);
      ASSERT_EQ(filed != nullptr, found != model.end()) << "key " << probe << " at step " << step;
      if (filed) EXPECT_EQ(*filed, found->second);
    }
  }
  d.clear();
  EXPECT_TRUE(d.empty());
  EXPECT_FALSE(d.defined(3));
  EXPECT_TRUE(d.insert(3, 4));
  EXPECT_EQ(*d.lookup(3), 4);
  d.assign(3, 5);
  d.assign(8, 1);
  EXPECT_EQ(*d.lookup(3), 5);
  EXPECT_EQ(*d.lookup(8), 1);
  EXPECT_EQ(d.size(), 2);
}

// Many keys through many growths of the array (whose length is then no power
// of two): every key is found until it is deleted, and no deleted key is.
TEST(Containers, HashDictionaryKeepsEveryKeyThroughGrowthAndDeletions) {
  struct SpreadHash {
    std::uint64_t operator()(int k) const { return static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ull; }
  };
  HashDictionary<int, int, SpreadHash> d;
  constexpr int count = 60000;
  for (int k = 0; k < count; ++k) ASSERT_TRUE(d.insert(k, -k));
  for (int k = 0; k < count; k += 3) ASSERT_TRUE(d.del(k));
  for (int k = 0; k < count; ++k) {
    const int* filed = d.lookup(k);
    ASSERT_EQ(filed != nullptr, k % 3 != 0) << "key " << k;
    if (filed) ASSERT_EQ(*filed, -k);
  }
  EXPECT_EQ(d.size(), count - (count + 2) / 3);
  EXPECT_FALSE(d.insert(1, 0));
  EXPECT_TRUE(d.insert(0, 7));
  EXPECT_EQ(*d.lookup(0), 7);
}

// A reader of a hashed set goes on after its element as a reader of a tree
// would: it meets every element above it that is present when it gets there,
// whether inserted, deleted or deleted and inserted again meanwhile.
TEST(Containers, HashedSetReadsInOrderThroughChangesMadeWhileReading) {
  std::vector<int> pool;
  for (int k = 0; k < 300; ++k) pool.push_back(k);
  for (int changes : {1, 3, 200}) {
    SCOPED_TRACE(changes);
    HashedSet<int, CrowdedHash> s;
    std::vector<int> present = expectReadsAsATree(
        s, pool, changes, [&](int k) { s.insert(k); }, [&](int k) { s.del(k); });
    EXPECT_EQ(s.size(), static_cast<int>(present.size()));
    std::vector<int> all;
    for (auto at = s.first_item(); at; at = s.next_item(at)) all.push_back(s.key(at));
    EXPECT_EQ(all, present);
  }
}

TEST(Containers, SetKeepsDistinctElementsInOrder) {
  set<int> s;
  for (int k : {4, 1, 9, 1, 4}) s.insert(k);
  EXPECT_EQ(s.size(), 3);
  EXPECT_EQ(s.choose(), 1);
  EXPECT_TRUE(s.member(9));
  s.del(9);
  EXPECT_FALSE(s.member(9));
  EXPECT_EQ(std::vector<int>(s.begin(), s.end()), (std::vector<int>{1, 4}));
}

TEST(Containers, PointerSetUsesTheElementTypesOwnCompare) {
  Row r1{{1, 2}}, r2{{1, 2}}, r3{{0, 9}};
  set<Row*> s;
  s.insert(&r1);
  s.insert(&r2);
  s.insert(&r3);
  EXPECT_EQ(s.size(), 2);
  EXPECT_TRUE(s.member(&r2));
  EXPECT_EQ(s.choose(), &r3);
}

TEST(Containers, IdentityDictionaryKeepsInsertionOrder) {
  std::string a = "same", b = "same", c = "other";
  IdentityDictionary<std::string*, int> d;
  d.insert(&c, 1);
  d.insert(&a, 2);
  d.insert(&b, 3);
  d.insert(&a, 20);
  std::vector<std::string*> order;
  for (auto it : d.items()) order.push_back(d.key(it));
  EXPECT_EQ(order, (std::vector<std::string*>{&c, &a, &b}));
  EXPECT_EQ(d.access(&a), 20);
  d.del(&a);
  EXPECT_FALSE(d.defined(&a));
  EXPECT_EQ(d.lookup(&a), nullptr);
  EXPECT_EQ(d.size(), 2);
  EXPECT_EQ(d.key(d.first_item()), &c);
  EXPECT_EQ(d.key(d.next_item(d.first_item())), &b);
}

TEST(Containers, IdentitySetKeepsInsertionOrder) {
  int x = 0, y = 0, z = 0;
  IdentitySet<int*> s;
  for (int* p : {&y, &x, &z, &x}) s.insert(p);
  EXPECT_EQ(std::vector<int*>(s.begin(), s.end()), (std::vector<int*>{&y, &x, &z}));
  s.del(&x);
  EXPECT_EQ(std::vector<int*>(s.begin(), s.end()), (std::vector<int*>{&y, &z}));
}

TEST(Containers, StackIsLastInFirstOut) {
  leda_stack<int> st;
  st.push(1);
  st.push(2);
  EXPECT_EQ(st.pop(), 2);
  EXPECT_EQ(st.top(), 1);
  st.clear();
  EXPECT_TRUE(st.empty());
}

}  // namespace
}  // namespace tarno
