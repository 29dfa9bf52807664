// Row order and the no-op text hooks of rows.
#include "objectbase/Tuple.h"

#include <istream>
#include <ostream>

namespace tarno {

int compare(const Tuple& a, const Tuple& b) {
  // Rows of one container have one length; a shorter second row must not be
  // read past its end, so the walk stops at the shorter row.
  int n = a.length < b.length ? a.length : b.length;
  for (int i = 0; i < n; ++i)
    if (int c = a.elements[i].comp(b.elements[i])) return c;
  return 0;
}

void Read(Tuple&, std::istream&) {}

void Print(const Tuple&, std::ostream&) {}

std::ostream& operator<<(std::ostream& stream, const Tuple&) { return stream; }

}  // namespace tarno
