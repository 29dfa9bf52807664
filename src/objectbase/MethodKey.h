// The key of a method fact inside an object frame and of the object base's
// table of method owners: arrow kind, arity, method. Its order groups an
// object's facts by arrow kind, then arity, then method.
#pragma once

#include <iosfwd>

#include "language/vocabulary/LanguageEnums.h"
#include "language/vocabulary/InternalName.h"
#include "platform/Containers.h"

namespace tarno {

class MethodKey {
 public:
  MethodKey() : type(0), arity(0) {}
  MethodKey(MethodType type, int arity, const InternalName& method)
      : type(static_cast<short>(type)), arity(static_cast<short>(arity)), method(method) {}
  MethodKey(const MethodKey&) = default;
  MethodKey& operator=(const MethodKey&) = default;

  short type;  // a MethodType code
  short arity;
  InternalName method;
};

int compare(const MethodKey& a, const MethodKey& b);

// Element input and output hooks of the container kit; both do nothing.
void Read(MethodKey& key, std::istream& stream);
void Print(const MethodKey& key, std::ostream& stream);

// The method entries of one object frame: most objects have a few, so they
// lie in one sorted array rather than in a tree node each.
template <>
class leda_dictionary<MethodKey, InternalName> : public FlatDictionary<MethodKey, InternalName> {};

}  // namespace tarno
