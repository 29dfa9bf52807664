// The error records of arrays and the content order of array sets.
#include "objectbase/cArray.h"

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

namespace {

// Holds the two error records behind the array template's reports and orders arrays by content for
// sets of pointers. A record is built when it is first reported, so it does not depend on the
// start-up order of static objects elsewhere.
const Error& illegalIndex() {
  static const Error record(6, 102, Error::RealError, "IllegalIndex",
                            "the specified index is not inside the previously defined range",
                            "cArray::operator[]", "");
  return record;
}

const Error& outOfMemory() {
  static const Error record(6, 101, Error::RealError, "OutOfMemory", "new memory could not be allocated",
                            "method", "");
  return record;
}

}  // namespace

void reportIllegalArrayIndex() { CentralErrorHandler.Report(illegalIndex()); }

void reportArrayOutOfMemory() { CentralErrorHandler.Report(outOfMemory()); }

// Neither pointer may be null, as both are followed.
int compare(const cArray<InternalName>* a, const cArray<InternalName>* b) { return a->comp(*b); }

}  // namespace tarno
