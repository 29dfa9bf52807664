// Filing of set frames by number, and by hash for the others.
#include "objectbase/SetFrameTable.h"

namespace tarno {

namespace {

InternalName numberedName(std::int64_t number) {
  return InternalName(static_cast<int>(number), InternalName::SetFrameName, 1);
}

bool isNumbered(const InternalName& name) {
  return name.getType() == InternalName::SetFrameName && name.getArity() == 1 && !name.isAnnotatedLiteral() &&
         name.getKey() >= 1;
}

}  // namespace

MainMemSetFrame* const* SetFrameTable::slot(const InternalName& name) const {
  if (!isNumbered(name)) return nullptr;
  std::int64_t at = name.getKey() - 1;
  std::size_t page = static_cast<std::size_t>(at / pageSize);
  if (page >= pages.size() || !pages[page]) return nullptr;
  return &pages[page][at % pageSize];
}

MainMemSetFrame** SetFrameTable::slot(const InternalName& name, bool grow) {
  if (!isNumbered(name)) return nullptr;
  std::int64_t at = name.getKey() - 1;
  std::size_t page = static_cast<std::size_t>(at / pageSize);
  // Numbers come from a counter: a page is added only right after the last.
  if (page > pages.size() || (page == pages.size() && !grow)) return nullptr;
  if (page == pages.size()) pages.emplace_back(new MainMemSetFrame*[pageSize]());
  return &pages[page][at % pageSize];
}

MainMemSetFrame* SetFrameTable::lookup(const InternalName& name) const {
  if (MainMemSetFrame* const* at = slot(name); at && *at) return *at;
  if (others.empty()) return nullptr;
  MainMemSetFrame* const* filed = others.lookup(name);
  return filed ? *filed : nullptr;
}

bool SetFrameTable::insert(const InternalName& name, MainMemSetFrame* frame) {
  if (others.defined(name)) return false;
  if (MainMemSetFrame** at = slot(name, true)) {
    if (*at) return false;
    *at = frame;
    ++numbered;
    return true;
  }
  others.insert(name, frame);
  otherNames.insert(name);
  return true;
}

bool SetFrameTable::del(const InternalName& name) {
  if (MainMemSetFrame** at = slot(name, false); at && *at) {
    *at = nullptr;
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
    if (pages[at / pageSize][at % pageSize]) {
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
  if (compare(numberedName(from), last) <= 0) ++from;
  InternalName name;
  const bool found = numberedFrom(from, name);
  item next = PagedNames::paged(found, name);
  PagedNames::takeHashed(otherNames, &after, next);
  return next;
}

}  // namespace tarno
