// Checks that a reader of an ordered container goes on after its element as
// a reader of a tree would: it meets every element above its own that is
// present when it gets there, whether inserted, deleted or deleted and
// inserted again meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/Containers.h"

namespace tarno {

// Fills c by random inserts and deletes of keys of `pool`, then reads it
// from its first item on, making `changes` more after each element read.
// The keys present at the end, in order.
template <class C, class Key, class Insert, class Delete>
std::vector<Key> expectReadsAsATree(C& c, const std::vector<Key>& pool, int changes, Insert insert, Delete del) {
  std::set<Key, detail::CompareLess<Key>> model;
  unsigned seed = 11;
  auto change = [&] {
    seed = seed * 1103515245u + 12345u;
    const Key& k = pool[(seed >> 8) % pool.size()];
    if ((seed >> 20) % 3 == 0) {
      del(k);
      model.erase(k);
    } else {
      insert(k);
      model.insert(k);
    }
  };
  for (int i = 0; i < 100; ++i) change();
  std::vector<Key> read, expected;
  auto it = c.first_item();
  if (it) expected.push_back(*model.begin());
  while (it) {
    Key last = c.key(it);
    read.push_back(last);
    for (int i = 0; i < changes; ++i) change();
    it = c.next_item(it);
    auto above = model.upper_bound(last);
    if (above != model.end()) expected.push_back(*above);
  }
  EXPECT_EQ(read, expected);
  return std::vector<Key>(model.begin(), model.end());
}

}  // namespace tarno
