// Filing of set frames by number, and by hash for the others.
#include "objectbase/SetFrameTable.h"

#include <bit>

namespace tarno {

namespace {

// Keeps a filed name in one of two places: a numbered name in a slot of a page, other names and
// numbers too far beyond the pages in the hash others, whose keys otherNames repeats for ordered
// reading. Lookups and changes go through place, which turns a name into a page and slot or into
// nothing. Since a numbered name may have been hashed before its page existed, find, insert and
// del consult both filings. Reading in order takes candidates from the slots and from otherNames.
InternalName numberedName(std::int64_t number) {
  return InternalName(static_cast<int>(number), InternalName::SetFrameName, 1);
}

bool isNumbered(const InternalName& name) {
  return name.getType() == InternalName::SetFrameName && name.getArity() == 1 && !name.isAnnotatedLiteral() &&
         name.getKey() >= 1;
}

}  // namespace

SetFrameTable::Place SetFrameTable::place(const InternalName& name, bool grow) const {
  if (!isNumbered(name)) return {};
  // Number 1 sits in slot 0 of page 0; number 1025 gives 1024 here, which is page 1, slot 0.
  std::int64_t at = name.getKey() - 1;
  std::size_t page = static_cast<std::size_t>(at / pageSize);
  // Numbers come from a counter: a page is added only right after the last.
  if (page > pages.size() || (page == pages.size() && !grow)) return {};
  if (page == pages.size()) pages.push_back(std::make_unique<Page>());
  return {pages[page].get(), static_cast<std::size_t>(at % pageSize)};
}

SetFrameTable::Filed SetFrameTable::find(const InternalName& name) const {
  Filed filed;
  if (Place p = place(name, false); p && p.page->taken(p.at)) {
    if (p.page->isSingle(p.at)) {
      filed.single = true;
      filed.element = std::bit_cast<InternalName>(p.page->slots[p.at]);
    } else {
      filed.frame = reinterpret_cast<MainMemSetFrame*>(static_cast<std::uintptr_t>(p.page->slots[p.at]));
    }
    return filed;
  }
  if (others.empty()) return filed;
  if (MainMemSetFrame* const* frame = others.lookup(name)) filed.frame = *frame;
  return filed;
}

bool SetFrameTable::insert(const InternalName& name, MainMemSetFrame* frame) {
  // A numbered name hashed while its page was missing stays in others after the pages reach it, so
  // the hash is asked first or the name could be filed twice.
  if (others.defined(name)) return false;
  if (Place p = place(name, true)) {
    if (p.page->taken(p.at)) return false;
    // The frame must not be null: a zero slot with a clear bit counts as free.
    p.page->slots[p.at] = reinterpret_cast<std::uintptr_t>(frame);
    ++numbered;
    return true;
  }
  others.insert(name, frame);
  otherNames.insert(name);
  return true;
}

bool SetFrameTable::insertSingle(const InternalName& name, const InternalName& element) {
  Place p = place(name, true);
  if (!p || p.page->taken(p.at) || others.defined(name)) return false;
  p.page->slots[p.at] = element.bits();
  // The bit marks the slot as taken even if the element's bits are all zero.
  p.page->setSingle(p.at, true);
  ++numbered;
  return true;
}

bool SetFrameTable::changeSingle(const InternalName& name, const InternalName& element) {
  Place p = place(name, false);
  if (!p || !p.page->isSingle(p.at)) return false;
  p.page->slots[p.at] = element.bits();
  return true;
}

bool SetFrameTable::giveFrame(const InternalName& name, MainMemSetFrame* frame) {
  Place p = place(name, false);
  if (!p || !p.page->isSingle(p.at)) return false;
  // The count in numbered stays as it is, since the set was filed before and still is.
  p.page->setSingle(p.at, false);
  p.page->slots[p.at] = reinterpret_cast<std::uintptr_t>(frame);
  return true;
}

bool SetFrameTable::del(const InternalName& name) {
  if (Place p = place(name, false); p && p.page->taken(p.at)) {
    p.page->slots[p.at] = 0;
    p.page->setSingle(p.at, false);
    --numbered;
    return true;
  }
  if (!others.del(name)) return false;
  otherNames.del(name);
  return true;
}

void SetFrameTable::clear() {
  pages.clear();
  numbered = 0;
  others.clear();
  otherNames.clear();
}

bool SetFrameTable::numberedFrom(std::int64_t from, InternalName& name) const {
  if (numbered == 0) return false;
  const std::int64_t end = static_cast<std::int64_t>(pages.size()) * pageSize;
  for (std::int64_t at = from < 1 ? 0 : from - 1; at < end; ++at) {
    if (pages[at / pageSize]->taken(at % pageSize)) {
      name = numberedName(at + 1);
      return true;
    }
  }
  return false;
}

SetFrameTable::item SetFrameTable::first_item() {
  InternalName name;
  const bool found = numberedFrom(1, name);
  item first = PagedNames::paged(found, name);
  PagedNames::takeHashed(otherNames, nullptr, first);
  return first;
}

SetFrameTable::item SetFrameTable::next_item(const item& after) {
  if (!after) return item();
  // The numbered name of after's own number lies above it or not.
  const InternalName& last = key(after);
  std::int64_t from = last.getKey();
  // After numbered name 5 the comparison gives 0 and the search starts at 6; a hashed name with
  // key 5 that sorts before numbered name 5 leaves it at 5, so that numbered name is still read.
  if (compare(numberedName(from), last) <= 0) ++from;
  InternalName name;
  const bool found = numberedFrom(from, name);
  item next = PagedNames::paged(found, name);
  PagedNames::takeHashed(otherNames, &after, next);
  return next;
}

}  // namespace tarno
