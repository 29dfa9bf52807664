// A row of a parameter frame: the argument identifiers followed by the result.
// Its order treats an undefined result as a wildcard that takes over the
// other side's result, so a set membership test finds the result of given
// arguments.
#pragma once

#include <iosfwd>

#include "objectbase/Tuple.h"

namespace tarno {

class ExtendedTuple : public Tuple {
 public:
  // Leaves both fields for the caller to set.
  ExtendedTuple() = default;
  ExtendedTuple(const Tuple& row) : Tuple(row) {}
  ExtendedTuple(InternalName* elements, int length) : Tuple(elements, length) {}
  ExtendedTuple(const ExtendedTuple&) = default;
  ExtendedTuple& operator=(const ExtendedTuple&) = default;
};

// Arguments first, then the result with the wildcard rule. Writes the found
// result into the element array of the side whose result is
// InternalName::UndefinedObject: parameter-frame lookups read it from there.
int tupcompare2(const Tuple& a, const Tuple& b);
int compare(const ExtendedTuple& a, const ExtendedTuple& b);

std::ostream& operator<<(std::ostream& stream, const ExtendedTuple& row);

}  // namespace tarno
