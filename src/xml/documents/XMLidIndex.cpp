// The ID and IDREF records of a stored document: a character store, the IDs
// in a linear-probing table at most half full, the references in order.
#include "xml/documents/XMLidIndex.h"

#include <functional>

namespace tarno {

namespace {

std::uint64_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

std::uint64_t XMLidIndex::keep(std::string_view text) {
  const std::uint64_t offset = chars.size();
  chars.append(text);
  return offset;
}

std::size_t XMLidIndex::slotOf(std::string_view id, std::uint64_t hash) const {
  const std::size_t mask = slots.size() - 1;
  const auto low = static_cast<std::uint32_t>(hash);
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots[at];
    if (slot.entry == 0 || (slot.hash == low && idOf(ids[slot.entry - 1]) == id)) return at;
  }
}

void XMLidIndex::grow() {
  std::vector<Slot> old(slots.size() < 64 ? 128 : slots.size() * 2, Slot{0, 0});
  old.swap(slots);
  const std::size_t mask = slots.size() - 1;
  // The ids are distinct: each goes to the first empty slot of its probe.
  for (const Slot& slot : old) {
    if (slot.entry == 0) continue;
    std::size_t at = slot.hash & mask;
    while (slots[at].entry != 0) at = (at + 1) & mask;
    slots[at] = slot;
  }
}

void XMLidIndex::addId(std::string_view id, const InternalName& host) {
  if ((ids.size() + 1) * 2 > slots.size()) grow();
  const std::uint64_t hash = hashOf(id);
  Slot& slot = slots[slotOf(id, hash)];
  if (slot.entry != 0) return;
  ids.push_back({host, keep(id), static_cast<std::uint32_t>(id.size())});
  slot = {static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(ids.size())};
}

void XMLidIndex::addIdref(const InternalName& host, const InternalName& method, MethodType arrow,
                          std::string_view id) {
  idrefs.push_back({host, method, keep(id), static_cast<std::uint32_t>(id.size()), arrow});
}

InternalName XMLidIndex::find(std::string_view id) const {
  if (slots.empty()) return InternalName::UndefinedObject;
  const Slot& slot = slots[slotOf(id, hashOf(id))];
  return slot.entry == 0 ? InternalName::UndefinedObject : ids[slot.entry - 1].host;
}

void XMLidIndex::clear() {
  std::string().swap(chars);
  std::vector<IdEntry>().swap(ids);
  std::vector<Slot>().swap(slots);
  std::vector<XMLidrefEntry>().swap(idrefs);
}

}  // namespace tarno
