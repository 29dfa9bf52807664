// Rows of a parameter frame.
#include "objectbase/ExtendedTupleSetIterator.h"

#include "runtime/Error.h"

namespace tarno {

// Defines the error that the constructor hands to the shared row iterator base, along with the
// rows and their width; the base does the reading.
const Error ExtendedTupleSetIterator::InvalidUse(
    6, 11, Error::RealError, "InvalidUse",
    "Invalid use of ExtendedTupleSetIterator::atColumn(int), the result is an \nundefined object ",
    "::atColumn(int) ", "");

ExtendedTupleSetIterator::ExtendedTupleSetIterator(set<ExtendedTuple>* rows, int width)
    : RowSetIterator(rows, width, InvalidUse) {}

}  // namespace tarno
