// Filing of object frames by key, and by hash for the others.
#include "objectbase/ObjFrameTable.h"

#include <bit>
#include <cstring>

namespace tarno {

namespace {

// Rebuilds the name from key, type and arity only; filings are compared and hashed in this form.
InternalName withoutFlag(const InternalName& name) {
  return InternalName(name.getKey(), static_cast<InternalName::InternalType>(name.getType()), name.getArity());
}

// An identifier's fields after its key, and the identifier made from a key
// and those fields.
std::uint32_t restOf(const InternalName& name) {
  std::uint32_t rest;
  // Relies on the key being the first four bytes of an InternalName and its other fields lying in
  // the next four. A change to that layout breaks both this and nameOf.
  std::memcpy(&rest, reinterpret_cast<const unsigned char*>(&name) + sizeof(std::int32_t), sizeof rest);
  return rest;
}

InternalName nameOf(std::int64_t key, std::uint32_t rest) {
  // The type and arity given here are placeholders, overwritten by the copy of `rest`.
  InternalName name(static_cast<int>(key), InternalName::Object, 0);
  std::memcpy(reinterpret_cast<unsigned char*>(&name) + sizeof(std::int32_t), &rest, sizeof rest);
  return name;
}

}  // namespace

// A page stores no key, so the caller must pass the one that led to the slot.
InternalName ObjFrameTable::Place::name(int key) const { return hashed ? hashed->name : nameOf(key, page->rests[at]); }

ObjFrameTable::Place ObjFrameTable::find(const InternalName& name) const {
  Place place;
  const InternalName plain = withoutFlag(name);
  if (plain.getKey() >= 0) {
    const std::size_t key = static_cast<std::size_t>(plain.getKey());
    const std::size_t page = key / pageSize;
    if (page < pages.size() && pages[page]) {
      Page* held = pages[page].get();
      const std::size_t at = key % pageSize;
      // The stored fields are compared with the flag removed. A slot held by another kind with the
      // same key fails here, and the search goes on among the hashed filings.
      if (held->taken(at) && restOf(withoutFlag(nameOf(plain.getKey(), held->rests[at]))) == restOf(plain)) {
        place.page = held;
        place.at = at;
        return place;
      }
    }
  }
  if (!others.empty()) place.hashed = const_cast<Hashed*>(others.lookup(plain));
  return place;
}

ObjFrameTable::Place ObjFrameTable::freeSlot(const InternalName& name) {
  Place place;
  if (name.getKey() < 0) return place;
  const std::size_t key = static_cast<std::size_t>(name.getKey());
  const std::size_t page = key / pageSize;
  // Pages are made up to twice as far as the ones made reach, so keys spread
  // thinly over a wide range (numbers) are hashed.
  if (page >= pages.size() && page > 2 * madePages + 16) return place;
  // With no pages made, page 16 (keys up to 17407) is still accepted and page 17 is hashed. Pages
  // skipped by the resize stay null, so readers must test for that.
  if (page >= pages.size()) pages.resize(page + 1);
  if (!pages[page]) {
    pages[page] = std::make_unique<Page>();
    ++madePages;
  }
  if (pages[page]->taken(key % pageSize)) return place;
  place.page = pages[page].get();
  place.at = key % pageSize;
  return place;
}

MainMemObjFrame* ObjFrameTable::lookup(const InternalName& name) const {
  const Place place = find(name);
  // Null also when the name is listed without a frame.
  return place ? place.frame() : nullptr;
}

ObjFrameTable::Outcome ObjFrameTable::insert(const InternalName& name, MainMemObjFrame* frame) {
  if (const Place place = find(name)) {
    if (place.frame()) return FrameExists;
    // A name listed without a frame: the frame is filed beside it.
    place.frame() = frame;
    ++frames;
    // Same name, flag included: the frame is filed all the same. Otherwise the listed name is
    // replaced by the new one, and the answer is Done.
    if (place.name(name.getKey()) == name) return NameExists;
    if (place.hashed) {
      // The listing is keyed by the name as filed, so the old name must go before it is
      // overwritten. The entry in `others` keeps its place, since its key has no flag.
      otherNames.del(place.hashed->name);
      otherNames.insert(name);
      place.hashed->name = name;
    } else {
      place.page->rests[place.at] = restOf(name);
    }
    return Done;
  }
  if (const Place slot = freeSlot(name)) {
    // One bit per slot: slot 70 is bit 6 of word 1.
    slot.page->used[slot.at / 64] |= std::uint64_t{1} << (slot.at % 64);
    slot.page->frames[slot.at] = frame;
    slot.page->rests[slot.at] = restOf(name);
    ++paged;
  } else {
    others.insert(withoutFlag(name), Hashed{name, frame});
    otherNames.insert(name);
  }
  ++frames;
  return Done;
}

void ObjFrameTable::remove(const Place& place, const InternalName& plain) {
  if (place.hashed) {
    // Must come before the entry is deleted from `others`, because place.hashed points into that
    // entry.
    otherNames.del(place.hashed->name);
    others.del(plain);
    return;
  }
  // The used bit alone decides whether a slot is taken, so the old `rests` value may stay. The
  // count of frames is left to del, which has lowered it already.
  place.page->used[place.at / 64] &= ~(std::uint64_t{1} << (place.at % 64));
  place.page->frames[place.at] = nullptr;
  --paged;
}

ObjFrameTable::Outcome ObjFrameTable::del(const InternalName& name) {
  const Place place = find(name);
  if (!place || !place.frame()) return NoFrame;
  // The frame is unfiled before the names are compared, so OtherName leaves a listed name whose
  // lookup gives null.
  place.frame() = nullptr;
  --frames;
  if (place.name(name.getKey()) != name) return OtherName;
  remove(place, withoutFlag(name));
  return Done;
}

void ObjFrameTable::clear() {
  // Drops the filings only; the table holds plain pointers and does not delete the frames.
  pages.clear();
  madePages = 0;
  frames = 0;
  paged = 0;
  others.clear();
  otherNames.clear();
}

bool ObjFrameTable::pagedAt(std::int64_t key, InternalName& name) const {
  if (key < 0 || static_cast<std::size_t>(key) / pageSize >= pages.size()) return false;
  const Page* page = pages[static_cast<std::size_t>(key) / pageSize].get();
  const std::size_t at = static_cast<std::size_t>(key) % pageSize;
  if (!page || !page->taken(at)) return false;
  name = nameOf(key, page->rests[at]);
  return true;
}

bool ObjFrameTable::pagedFrom(std::int64_t from, InternalName& name) const {
  if (paged == 0) return false;
  // Only the first page is entered midway; later ones start at slot 0.
  for (std::size_t p = from < 0 ? 0 : static_cast<std::size_t>(from) / pageSize, at = from < 0 ? 0 : static_cast<std::size_t>(from) % pageSize;
       p < pages.size(); ++p, at = 0) {
    const Page* page = pages[p].get();
    if (!page) continue;
    while (at < pageSize) {
      // The shift drops the slots before `at`, so the count of trailing zeros is the distance to
      // the next taken one. From slot 70 with slot 73 taken, word 1 is shifted by 6 and the count
      // is 3.
      if (const std::uint64_t word = page->used[at / 64] >> (at % 64)) {
        at += static_cast<std::size_t>(std::countr_zero(word));
        name = nameOf(static_cast<std::int64_t>(p * pageSize + at), page->rests[at]);
        return true;
      }
      // Goes to the start of the next word, from 70 to 128 for example.
      at = (at / 64 + 1) * 64;
    }
  }
  return false;
}

ObjFrameTable::item ObjFrameTable::first_item() {
  InternalName name;
  const bool found = pagedFrom(0, name);
  item first = PagedNames::paged(found, name);
  PagedNames::takeHashed(otherNames, nullptr, first);
  return first;
}

ObjFrameTable::item ObjFrameTable::next_item(const item& after) {
  if (!after) return item();
  // The paged name of after's own key lies above it or not.
  const InternalName& last = key(after);
  std::int64_t from = last.getKey();
  InternalName name;
  // A paged and a hashed name can share a key. If the hashed one was read last and the paged one
  // sorts above it, the search must start at that same key or the paged name would be skipped. The
  // 64-bit key keeps the increment from overflowing at the largest int.
  if (!pagedAt(from, name) || compare(name, last) <= 0) ++from;
  const bool found = pagedFrom(from, name);
  item next = PagedNames::paged(found, name);
  // Passing `after` lets the hashed reading resume from where it stood, and the lower of the two
  // candidates becomes the next item.
  PagedNames::takeHashed(otherNames, &after, next);
  return next;
}

}  // namespace tarno
