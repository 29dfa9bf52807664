// One row of identifiers: an element of a predicate frame, of the algebra's
// row sets and the key of aggregation groups. A copy shares the element
// array, which belongs to whoever stored the row.
#pragma once

#include <iosfwd>

#include "language/vocabulary/InternalName.h"

namespace tarno {

class Tuple {
 public:
  Tuple() : elements(nullptr), length(0) {}
  Tuple(InternalName* elements, int length) : elements(elements), length(static_cast<short>(length)) {}

  InternalName* elements;  // not owned
  short length;
};

// Row order: element by element, stopping at the shorter row; lengths
// themselves are never compared, so a row of length 0 equals every row.
int compare(const Tuple& a, const Tuple& b);

// Rows are never read from or written to text: these hooks do nothing.
void Read(Tuple& row, std::istream& stream);
void Print(const Tuple& row, std::ostream& stream);
std::ostream& operator<<(std::ostream& stream, const Tuple& row);

}  // namespace tarno
