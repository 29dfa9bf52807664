// Files the set frames of one object base under their names. The names the
// object base makes itself (set frame names of arity 1 numbered 1, 2, 3, ...
// from its counter) index a table of pages of frame pointers, 8 bytes per
// frame and nothing else; a name of any other form, or one numbered far
// beyond the pages, is hashed. The names read in identifier order, the two
// filings merged, and a reader goes on after its name through inserts and
// deletes as over a tree.
#pragma once

#include <cstddef>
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

  // The frame filed under name, or null.
  MainMemSetFrame* lookup(const InternalName& name) const;
  bool defined(const InternalName& name) const { return lookup(name) != nullptr; }
  // Files frame under name; false (and nothing changed) when name is filed.
  bool insert(const InternalName& name, MainMemSetFrame* frame);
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

  // The slot of a numbered name within the pages (allocating its page when
  // `grow`), or null when the name is hashed.
  MainMemSetFrame** slot(const InternalName& name, bool grow);
  MainMemSetFrame* const* slot(const InternalName& name) const;
  // The first numbered name present from number `from` on.
  bool numberedFrom(std::int64_t from, InternalName& name) const;

  std::vector<std::unique_ptr<MainMemSetFrame*[]>> pages;
  std::size_t numbered = 0;
  HashDictionary<InternalName, MainMemSetFrame*, InternalNameHash> others;
  Names otherNames;
};

}  // namespace tarno
