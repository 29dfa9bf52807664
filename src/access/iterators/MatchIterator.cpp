// Shared pieces of the match iterators.
#include "access/iterators/MatchIterator.h"

#include <algorithm>

#include "runtime/ErrorHandler.h"

namespace tarno {

// Reports bad column reads for the match iterators, and manages the plain pattern arrays they
// hold, which the holder frees with delete[].
const Error MatchIterator::InvalidUse(6, 6, Error::RealError, "InvalidUse",
                                      "Invalid use of MatchIterator::atColumn(int), the result is an \nundefined object ",
                                      "::atColumn(int) ", "");

InternalName MatchIterator::invalidUse() {
  CentralErrorHandler.Report(InvalidUse);
  return InternalName::UndefinedObject;
}

InternalName* copyPattern(const InternalName* pattern, int width) {
  if (width <= 0) return nullptr;
  auto* copy = new InternalName[width];
  if (pattern) std::copy(pattern, pattern + width, copy);
  return copy;
}

void replacePattern(InternalName*& copy, int oldWidth, const InternalName* pattern, int width) {
  // Going from 3 entries to 2 allocates anew; `pattern` must not point into `copy` then, since the
  // old array is freed before it is read.
  if (width != oldWidth || !copy) {
    delete[] copy;
    copy = copyPattern(pattern, width);
    return;
  }
  if (pattern) std::copy(pattern, pattern + width, copy);
}

}  // namespace tarno
