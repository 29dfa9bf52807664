// Order of method keys: arrow kind, arity, method.
#include "objectbase/MethodKey.h"

#include <istream>
#include <ostream>

namespace tarno {

int compare(const MethodKey& a, const MethodKey& b) {
  if (a.type != b.type) return a.type < b.type ? -1 : 1;
  if (a.arity != b.arity) return a.arity < b.arity ? -1 : 1;
  return a.method.comp(b.method);
}

void Read(MethodKey&, std::istream&) {}

void Print(const MethodKey&, std::ostream&) {}

}  // namespace tarno
