// A table from identifiers to plain values for identifiers whose keys a
// counter hands out, as the object base's names are (symbol numbers to
// objects, object keys to symbols): the entry of key n lies in slot n, so a
// table filled by a counter needs no hashing and wastes no slot. A slot holds
// the identifier's other fields and the value, twelve bytes for an
// identifier; slots come in blocks that never move, made when a key first
// falls into them. An identifier whose key is negative or far beyond the
// blocks made so far, or whose slot holds another identifier with the same
// key, is filed in a hash table beside.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "language/vocabulary/InternalName.h"
#include "platform/Containers.h"

namespace tarno {

template <class K, class I>
class CountedKeyTable {
  static_assert(std::is_base_of_v<InternalName, K> && sizeof(K) == sizeof(InternalName), "keys are identifiers");
  static_assert(std::is_trivially_copyable_v<I>, "values are plain");
  // The key is an identifier's first four bytes; a slot keeps the other four.
  static_assert(std::bit_cast<std::array<unsigned char, 8>>(InternalName(0x01020304, InternalName::Object, 0))[0] ==
                    (std::endian::native == std::endian::little ? 0x04 : 0x01),
                "an identifier's key comes first");

 public:
  // The value filed under k, or null.
  const I* lookup(const K& k) const {
    if (const Slot* slot = slotOf(k); slot && slot->rest == restOf(k)) return &slot->inf;
    return others.empty() ? nullptr : others.lookup(k);
  }
  bool defined(const K& k) const { return lookup(k) != nullptr; }
  // Files i under k; false (and nothing changed) when k is filed already.
  bool insert(const K& k, const I& i) {
    if (lookup(k)) return false;
    const int key = k.getKey();
    if (key >= 0) {
      const std::size_t block = static_cast<std::size_t>(key) / blockSize;
      // Blocks are made up to twice as far as the ones made reach, so keys
      // spread thinly over a wide range go to the hash table.
      if (block < blocks.size() || block <= 2 * madeBlocks + 16) {
        if (block >= blocks.size()) blocks.resize(block + 1);
        if (!blocks[block]) {
          blocks[block] = std::make_unique<Block>();
          ++madeBlocks;
        }
        Block& made = *blocks[block];
        const std::size_t at = static_cast<std::size_t>(key) % blockSize;
        if (!made.taken(at)) {
          made.slots[at] = Slot{restOf(k), i};
          made.used[at / 64] |= std::uint64_t{1} << (at % 64);
          ++inSlots;
          return true;
        }
      }
    }
    return others.insert(k, i);
  }
  // Files i under k, in place of what was filed there.
  void assign(const K& k, const I& i) {
    if (const I* filed = lookup(k))
      *const_cast<I*>(filed) = i;
    else
      insert(k, i);
  }

  // Removes the entry of k; false when there is none.
  bool del(const K& k) {
    const int key = k.getKey();
    if (key >= 0) {
      const std::size_t block = static_cast<std::size_t>(key) / blockSize;
      if (block < blocks.size() && blocks[block]) {
        Block& made = *blocks[block];
        const std::size_t at = static_cast<std::size_t>(key) % blockSize;
        if (made.taken(at) && made.slots[at].rest == restOf(k)) {
          made.used[at / 64] &= ~(std::uint64_t{1} << (at % 64));
          --inSlots;
          return true;
        }
      }
    }
    return others.del(k);
  }
  // Calls visit(key, value) for every entry, in no particular order; the
  // visit may change the value but must not insert or delete.
  template <class Visit>
  void forEach(Visit visit) {
    for (std::size_t block = 0; block < blocks.size(); ++block) {
      if (!blocks[block]) continue;
      Block& made = *blocks[block];
      for (std::size_t at = 0; at < blockSize; ++at)
        if (made.taken(at)) visit(keyOf(block * blockSize + at, made.slots[at].rest), made.slots[at].inf);
    }
    others.forEach(visit);
  }

  int size() const { return static_cast<int>(inSlots) + others.size(); }
  bool empty() const { return size() == 0; }
  void clear() {
    std::vector<std::unique_ptr<Block>>().swap(blocks);
    madeBlocks = 0;
    inSlots = 0;
    others.clear();
  }

 private:
  static constexpr std::size_t blockSize = 4096;
  struct Slot {
    std::uint32_t rest;
    I inf;
  };
  struct Block {
    bool taken(std::size_t at) const { return (used[at / 64] >> (at % 64)) & 1; }
    std::array<std::uint64_t, blockSize / 64> used{};
    std::array<Slot, blockSize> slots;
  };

  static std::uint32_t restOf(const K& k) {
    std::uint32_t rest;
    std::memcpy(&rest, reinterpret_cast<const unsigned char*>(&k) + sizeof(std::int32_t), sizeof rest);
    return rest;
  }
  static K keyOf(std::size_t key, std::uint32_t rest) {
    K k;
    const auto number = static_cast<std::int32_t>(key);
    std::memcpy(reinterpret_cast<unsigned char*>(&k), &number, sizeof number);
    std::memcpy(reinterpret_cast<unsigned char*>(&k) + sizeof(std::int32_t), &rest, sizeof rest);
    return k;
  }
  // The taken slot of k's key, or null.
  const Slot* slotOf(const K& k) const {
    const int key = k.getKey();
    if (key < 0) return nullptr;
    const std::size_t block = static_cast<std::size_t>(key) / blockSize;
    if (block >= blocks.size() || !blocks[block]) return nullptr;
    const std::size_t at = static_cast<std::size_t>(key) % blockSize;
    return blocks[block]->taken(at) ? &blocks[block]->slots[at] : nullptr;
  }

  std::vector<std::unique_ptr<Block>> blocks;
  std::size_t madeBlocks = 0;
  std::size_t inSlots = 0;
  HashDictionary<K, I, InternalNameHash> others;
};

}  // namespace tarno
