// The ID and IDREF records of a stored document: a character store, the IDs
// found through an index of their numbers by hash, the references in order.
#include "xml/documents/XMLidIndex.h"

#include <functional>

namespace tarno {

namespace {

std::uint32_t hashOf(std::string_view text) {
  const std::uint64_t hash = std::hash<std::string_view>{}(text);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

std::uint64_t XMLidIndex::keep(std::string_view text) {
  const std::uint64_t offset = chars.size();
  chars.append(text);
  return offset;
}

std::uint32_t XMLidIndex::entryOf(std::string_view id, std::uint32_t hash) const {
  return index.find(hash, [&](std::uint32_t entry) { return idOf(ids[entry]) == id; });
}

void XMLidIndex::addId(std::string_view id, const InternalName& host) {
  const std::uint32_t hash = hashOf(id);
  if (entryOf(id, hash) != HashedNumbers::None) return;
  ids.push_back({host, keep(id), static_cast<std::uint32_t>(id.size())});
  index.add(hash, static_cast<std::uint32_t>(ids.size() - 1));
}

void XMLidIndex::addIdref(const InternalName& host, const InternalName& method, MethodType arrow,
                          std::string_view id) {
  idrefs.push_back({host, method, keep(id), static_cast<std::uint32_t>(id.size()), arrow});
}

InternalName XMLidIndex::find(std::string_view id) const {
  const std::uint32_t entry = entryOf(id, hashOf(id));
  return entry == HashedNumbers::None ? InternalName::UndefinedObject : ids[entry].host;
}

void XMLidIndex::clear() {
  std::string().swap(chars);
  std::vector<IdEntry>().swap(ids);
  index.clear();
  std::vector<XMLidrefEntry>().swap(idrefs);
}

}  // namespace tarno
