// Files the object frames of one object base under the names of their
// objects, and lists those names in identifier order. A frame is found by its
// object's name whatever the name's annotated-literal flag; the listing shows
// the name as it was filed. Object keys come from a counter, so the name of
// key k lies in slot k of pages that never move: 12 bytes per object (the
// frame and the name's fields other than its key) and no hashing. A name
// whose key is negative or far beyond the pages made, or whose slot holds an
// object of another kind with the same key (a number), is hashed beside.
//
// A filing can outlive its frame: unfiling a frame under a name that differs
// from the filed one in its flag leaves the filed name listed without a frame
// (the frame manager reports it), as filing a frame under a listed name
// files the frame but reports the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "language/vocabulary/InternalName.h"
#include "objectbase/PagedNames.h"
#include "platform/Containers.h"

namespace tarno {

class MainMemObjFrame;

class ObjFrameTable {
 public:
  using Names = PagedNames::Hashed;

  // What a filing or unfiling met.
  enum Outcome {
    Done,
    FrameExists,    // insert: a frame is filed already; nothing changed
    NoFrame,        // del: no frame is filed; nothing changed
    NameExists,     // insert: the frame is filed, its name was listed already
    OtherName       // del: the frame is unfiled, the filed name (flag differs) stays listed
  };
  using item = PagedNames::item;

  ObjFrameTable() = default;
  ObjFrameTable(const ObjFrameTable&) = delete;
  ObjFrameTable& operator=(const ObjFrameTable&) = delete;

  // The frame filed for name's object, or null.
  MainMemObjFrame* lookup(const InternalName& name) const;
  Outcome insert(const InternalName& name, MainMemObjFrame* frame);
  Outcome del(const InternalName& name);
  // The number of frames filed (listed names without a frame not counted).
  int size() const { return static_cast<int>(frames); }
  bool empty() const { return frames == 0; }
  void clear();

  item first_item();
  item next_item(const item& after);
  const InternalName& key(const item& at) const { return PagedNames::key(at); }

 private:
  static constexpr std::size_t pageSize = 1024;
  struct Page {
    bool taken(std::size_t at) const { return (used[at / 64] >> (at % 64)) & 1; }
    std::uint64_t used[pageSize / 64] = {};
    MainMemObjFrame* frames[pageSize] = {};
    std::uint32_t rests[pageSize] = {};
  };
  // What a hashed filing holds: the name as filed and its frame.
  struct Hashed {
    InternalName name;
    MainMemObjFrame* frame;
  };
  // Where the filing of an object lies: a page slot or a hashed entry.
  struct Place {
    Page* page = nullptr;
    std::size_t at = 0;
    Hashed* hashed = nullptr;
    explicit operator bool() const { return page || hashed; }
    InternalName name(int key) const;
    MainMemObjFrame*& frame() const { return hashed ? hashed->frame : page->frames[at]; }
  };

  // The filing of name's object, if any.
  Place find(const InternalName& name) const;
  // The free slot a new filing of name may take (pages made as needed), or
  // no place when it is to be hashed.
  Place freeSlot(const InternalName& name);
  // Removes a filing, with its name.
  void remove(const Place& place, const InternalName& plain);
  // The name in the pages of this key, if any.
  bool pagedAt(std::int64_t key, InternalName& name) const;
  // The first name in the pages whose key is `from` or more.
  bool pagedFrom(std::int64_t from, InternalName& name) const;

  std::vector<std::unique_ptr<Page>> pages;
  std::size_t madePages = 0;
  std::size_t frames = 0;
  std::size_t paged = 0;
  // Hashed filings under their names without the flag, and their names as filed.
  HashDictionary<InternalName, Hashed, InternalNameHash> others;
  Names otherNames;
};

}  // namespace tarno
