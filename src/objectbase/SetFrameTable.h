// Files the set frames of one object base under their names. The names the
// object base makes itself (set frame names of arity 1 numbered 1, 2, 3, ...
// from its counter) index a table of pages of 8-byte slots; a name of any
// other form, or one numbered far beyond the pages, is hashed. Nearly every
// set of an object base holds one element (the value of a set-valued method
// written once, an object's one class or parent): a numbered slot holds that
// element itself in place of a frame pointer until the frame manager gives
// the set a frame, so such a set costs its slot and nothing else. The names read in identifier order, the two
// filings merged, and a reader goes on after its name through inserts and
// deletes as over a tree.
#pragma once

#include <cstddef>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "language/vocabulary/InternalName.h"
#include "objectbase/PagedNames.h"
#include "platform/Containers.h"

namespace tarno {

class MainMemSetFrame;

class SetFrameTable {
 public:
  using Names = PagedNames::Hashed;
  using item = PagedNames::item;

  SetFrameTable() = default;
  SetFrameTable(const SetFrameTable&) = delete;
  SetFrameTable& operator=(const SetFrameTable&) = delete;

  // A filed set as the table holds it: its frame, or the one element of a
  // set held without a frame.
  struct Filed {
    MainMemSetFrame* frame = nullptr;
    bool single = false;
    InternalName element;
    explicit operator bool() const { return frame || single; }
  };

  Filed find(const InternalName& name) const;
  // The frame filed under name; null when there is none or the set is held
  // without one.
  MainMemSetFrame* lookup(const InternalName& name) const { return find(name).frame; }
  bool defined(const InternalName& name) const { return static_cast<bool>(find(name)); }
  // Files frame under name; false (and nothing changed) when name is filed.
  bool insert(const InternalName& name, MainMemSetFrame* frame);
  // Files the set {element} without a frame; false (and nothing changed)
  // when name is filed or is not numbered, which only a frame can file.
  bool insertSingle(const InternalName& name, const InternalName& element);
  // The set held without a frame under name becomes {element}; false when
  // name holds no such set.
  bool changeSingle(const InternalName& name, const InternalName& element);
  // The set held without a frame under name is held by frame from now on
  // (the caller has put the element into it); false when name holds no such set.
  bool giveFrame(const InternalName& name, MainMemSetFrame* frame);
  // Unfiles name; false when it is not filed.
  bool del(const InternalName& name);
  int size() const { return static_cast<int>(numbered + others.size()); }
  bool empty() const { return size() == 0; }
  void clear();

  item first_item();
  item next_item(const item& after);
  const InternalName& key(const item& at) const { return PagedNames::key(at); }

 private:
  static constexpr std::int64_t pageSize = 1024;

  // A page of numbered slots. A slot holds a frame pointer, or, where the
  // page's bit of the slot is set, the bits of a set's one element; a slot
  // of neither (zero, bit clear) is free.
  struct Page {
    std::uint64_t single[pageSize / 64] = {};
    std::uint64_t slots[pageSize] = {};
    bool isSingle(std::size_t at) const { return (single[at / 64] >> (at % 64) & 1) != 0; }
    void setSingle(std::size_t at, bool on) {
      const std::uint64_t bit = std::uint64_t{1} << (at % 64);
      single[at / 64] = on ? single[at / 64] | bit : single[at / 64] & ~bit;
    }
    bool taken(std::size_t at) const { return slots[at] != 0 || isSingle(at); }
  };
  struct Place {
    Page* page = nullptr;
    std::size_t at = 0;
    explicit operator bool() const { return page != nullptr; }
  };

  // The place of a numbered name within the pages (allocating its page when
  // `grow`); none when the name is hashed.
  Place place(const InternalName& name, bool grow) const;
  // The first numbered name present from number `from` on.
  bool numberedFrom(std::int64_t from, InternalName& name) const;

  // Pages never move: a frame's slot stays where it is.
  mutable std::vector<std::unique_ptr<Page>> pages;
  std::size_t numbered = 0;
  HashDictionary<InternalName, MainMemSetFrame*, InternalNameHash> others;
  Names otherNames;
};

}  // namespace tarno
