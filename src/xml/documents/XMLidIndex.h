// The IDs and IDREF tokens of the document being stored, kept until the whole
// tree is stored and the references can be resolved. Their characters go to
// one character store; the IDs are found through an open-addressing table of
// small slots (hash and entry number), so a document with hundreds of
// thousands of IDs costs a few flat blocks rather than a node and a string each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"
#include "platform/HashedNumbers.h"
#include "xml/documents/XMLidrefEntry.h"

namespace tarno {

class XMLidIndex {
 public:
  // Records `host` as the object of `id` unless an earlier call recorded
  // one: the first element with an ID keeps it.
  void addId(std::string_view id, const InternalName& host);
  // Appends a reference to `id` from host.method; they stay in call order.
  void addIdref(const InternalName& host, const InternalName& method, MethodType arrow, std::string_view id);
  // The object recorded for `id`, or the undefined object.
  InternalName find(std::string_view id) const;

  const std::vector<XMLidrefEntry>& giveIdrefs() const { return idrefs; }
  // The id an entry of giveIdrefs refers to.
  std::string_view idOf(const XMLidrefEntry& entry) const {
    return std::string_view(chars).substr(entry.offset, entry.length);
  }

  // Forgets everything and gives the memory back.
  void clear();

 private:
  struct IdEntry {
    InternalName host;
    std::uint64_t offset;
    std::uint32_t length;
  };
  std::uint64_t keep(std::string_view text);
  std::string_view idOf(const IdEntry& entry) const {
    return std::string_view(chars).substr(entry.offset, entry.length);
  }
  // The number of the entry of `id`, or HashedNumbers::None.
  std::uint32_t entryOf(std::string_view id, std::uint32_t hash) const;

  std::string chars;
  std::vector<IdEntry> ids;
  HashedNumbers index;
  std::vector<XMLidrefEntry> idrefs;
};

}  // namespace tarno
