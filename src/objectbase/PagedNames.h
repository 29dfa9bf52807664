// The reading shared by the frame tables that file most names in pages by
// number and the rest hashed: a reader's item, and the step that puts the
// hashed names among the paged ones, so that both read in identifier order
// and a reader goes on after its name through inserts and deletes as over a
// tree.
#pragma once

#include <cstddef>

#include "language/vocabulary/InternalName.h"
#include "platform/Containers.h"

namespace tarno {

class PagedNames {
 public:
  using Hashed = HashedSet<InternalName, InternalNameHash>;

  // A listed name, with where its reader stands among the hashed names.
  class item {
   public:
    item() = default;
    item(std::nullptr_t) {}
    explicit operator bool() const { return valid; }
    bool operator==(std::nullptr_t) const { return !valid; }

   private:
    friend class PagedNames;
    InternalName x;
    // The greatest hashed name read so far, not above x (null: none yet).
    Hashed::item hashedBefore;
    bool valid = false;
  };

  static const InternalName& key(const item& at) { return at.x; }
  // An item of a paged name, or none.
  static item paged(bool found, const InternalName& name) {
    item at;
    at.x = name;
    at.valid = found;
    return at;
  }
  // `next`, the first paged name after `after` (any when after is null),
  // becomes the first name after it of both filings.
  static void takeHashed(Hashed& names, const item* after, item& next) {
    if (after) next.hashedBefore = after->hashedBefore;
    if (names.empty()) return;
    Hashed::item hashed = after && after->hashedBefore ? names.next_item(after->hashedBefore) : names.first_item();
    // Names hashed between the last one read and after's are passed by.
    if (after)
      while (hashed && compare(names.key(hashed), after->x) <= 0) hashed = names.next_item(hashed);
    if (hashed && (!next.valid || compare(names.key(hashed), next.x) < 0)) {
      next.x = names.key(hashed);
      next.hashedBefore = hashed;
      next.valid = true;
    }
  }
};

}  // namespace tarno
