// An index of numbered entries by a hash of what they hold, for tables that
// keep their entries themselves, by number, and want them found by content
// (names by their characters, IDs by their text). Slots hold an entry's
// 32-bit hash and its number, probed linearly and kept at most three quarters
// full; growing places the slots again by the hashes kept, so no entry is
// hashed twice. What an entry holds stays with its owner: a lookup asks the
// owner whether the entry of a number with the same hash is the one sought.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarno {

class HashedNumbers {
 public:
  static constexpr std::uint32_t None = 0xffffffffu;

  // The number of a filed entry with this hash for which same(number)
  // holds, or None.
  template <class Same>
  std::uint32_t find(std::uint32_t hash, Same same) const {
    if (slots.empty()) return None;
    hash = marked(hash);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots[at];
      if (!slot.hash) return None;
      if (slot.hash == hash && same(slot.number)) return slot.number;
    }
  }
  // Files a number that is not filed yet under the hash of its entry.
  void add(std::uint32_t hash, std::uint32_t number) {
    if ((filed + 1) * 4 > slots.size() * 3) grow();
    place(Slot{marked(hash), number});
    ++filed;
  }
  std::size_t size() const { return filed; }
  // Forgets every number and gives the slots back.
  void clear() {
    std::vector<Slot>().swap(slots);
    filed = 0;
  }

 private:
  // Hash 0 marks an empty slot: a filed hash never is 0.
  struct Slot {
    std::uint32_t hash;
    std::uint32_t number;
  };
  static std::uint32_t marked(std::uint32_t hash) { return hash | 1; }

  void place(const Slot& slot) {
    const std::size_t mask = slots.size() - 1;
    std::size_t at = slot.hash & mask;
    while (slots[at].hash) at = (at + 1) & mask;
    slots[at] = slot;
  }
  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(16, slots.size() * 2), Slot{0, 0});
    old.swap(slots);
    for (const Slot& moved : old)
      if (moved.hash) place(moved);
  }

  std::vector<Slot> slots;
  std::size_t filed = 0;
};

}  // namespace tarno
