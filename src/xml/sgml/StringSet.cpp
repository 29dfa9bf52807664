/*
 * Copies each name into a standard string type that can be hashed; add inverts what insert
 * reports.
 */
#include "xml/sgml/StringSet.h"

namespace tarno {

bool StringSet::add(const OpenSP::StringC& name) {
  std::u32string key;
  key.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) key.push_back(static_cast<char32_t>(name[i]));
  return !names.insert(std::move(key)).second;
}

void StringSet::swap(StringSet& other) { names.swap(other.names); }

}  // namespace tarno
