// A set of names, used by the ESIS writer to define each entity and notation
// once per document.
#pragma once

#include <string>
#include <unordered_set>

#include "xml/sgml/SpIncludes.h"

namespace tarno {

class StringSet {
 public:
  // True when `name` was already present; otherwise it is stored.
  bool add(const OpenSP::StringC& name);
  void swap(StringSet& other);

 private:
  std::unordered_set<std::u32string> names;
};

}  // namespace tarno
