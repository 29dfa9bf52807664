// A hashed table keyed by identifiers, for the walks that meet hundreds of
// thousands of nodes once each: open addressing in one array, so an entry
// costs its key and value and no allocation of its own.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "language/vocabulary/InternalName.h"

namespace tarno {

template <class Value>
class IdentifierTable {
 public:
  // The value of x, entered as `value` when x is new; second: whether it was.
  std::pair<Value*, bool> try_emplace(const InternalName& x, const Value& value) {
    if ((count + 1) * 4 > slots.size() * 3) grow();
    Slot* slot = find(packed(x));
    if (slot->key != Empty) return {&slot->value, false};
    slot->key = packed(x);
    slot->value = value;
    ++count;
    return {&slot->value, true};
  }
  // Enters x with `value`, replacing the value it had.
  void assign(const InternalName& x, const Value& value) { *try_emplace(x, value).first = value; }
  // The value of x, or null.
  Value* lookup(const InternalName& x) {
    if (slots.empty()) return nullptr;
    Slot* slot = find(packed(x));
    return slot->key == Empty ? nullptr : &slot->value;
  }
  const Value* lookup(const InternalName& x) const { return const_cast<IdentifierTable*>(this)->lookup(x); }
  void clear() {
    slots.clear();
    count = 0;
  }

 private:
  static constexpr std::uint64_t Empty = ~std::uint64_t{0};  // no identifier has every bit set
  struct Slot {
    std::uint64_t key = Empty;
    Value value{};
  };
  static std::uint64_t packed(const InternalName& x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
  }
  Slot* find(std::uint64_t key) {
    const std::size_t mask = slots.size() - 1;
    std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
    for (std::size_t i = (h ^ (h >> 29)) & mask;; i = (i + 1) & mask)
      if (slots[i].key == key || slots[i].key == Empty) return &slots[i];
  }
  void grow() {
    std::vector<Slot> old(slots.size() ? slots.size() * 2 : 64);
    old.swap(slots);
    for (const Slot& slot : old)
      if (slot.key != Empty) *find(slot.key) = slot;
  }

  std::vector<Slot> slots;
  std::size_t count = 0;
};

}  // namespace tarno
