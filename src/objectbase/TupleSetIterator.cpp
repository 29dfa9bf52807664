// Rows of a set of tuples.
#include "objectbase/TupleSetIterator.h"

#include "runtime/Error.h"

namespace tarno {

const Error TupleSetIterator::InvalidUse(
    6, 11, Error::RealError, "InvalidUse",
    "Invalid use of TupleSetIterator::atColumn(int), the result is an \nundefined object ", "::atColumn(int) ", "");

TupleSetIterator::TupleSetIterator(set<Tuple>* rows, int width) : RowSetIterator(rows, width, InvalidUse) {}

}  // namespace tarno
