// Parameter-frame row order with the result wildcard.
#include "objectbase/ExtendedTuple.h"

#include <ostream>

namespace tarno {

int tupcompare2(const Tuple& a, const Tuple& b) {
  // The result column is the last one of the shorter row, so neither row is
  // read or written past its end.
  int shorter = a.length < b.length ? a.length : b.length;
  if (shorter < 1) return 0;
  int n = shorter - 1;
  for (int i = 0; i < n; ++i)
    if (int c = a.elements[i].comp(b.elements[i])) return c;
  // Equal arguments: an undefined result takes over the other side's result.
  // The element arrays are not the rows' own (Tuple shares them), which is
  // why the write is possible through a const row.
  if (a.elements[n] == InternalName::UndefinedObject) {
    a.elements[n] = b.elements[n];
    return 0;
  }
  if (b.elements[n] == InternalName::UndefinedObject) {
    b.elements[n] = a.elements[n];
    return 0;
  }
  return a.elements[n].comp(b.elements[n]);
}

int compare(const ExtendedTuple& a, const ExtendedTuple& b) { return tupcompare2(a, b); }

std::ostream& operator<<(std::ostream& stream, const ExtendedTuple&) { return stream; }

}  // namespace tarno
