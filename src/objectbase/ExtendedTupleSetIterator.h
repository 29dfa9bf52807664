// Reads the rows of a parameter frame (arguments followed by the result, the
// last column) in the set's order.
#pragma once

#include "objectbase/ExtendedTuple.h"
#include "objectbase/RowSetIterator.h"
#include "platform/Containers.h"

namespace tarno {

class ExtendedTupleSetIterator : public RowSetIterator<set<ExtendedTuple>> {
 public:
  static constexpr const char* ClassName = "ExtendedTupleSetIterator";

  ExtendedTupleSetIterator(set<ExtendedTuple>* rows, int width);

  bool isA(const std::string& name) const override { return name == ClassName; }

  static const Error InvalidUse;
};

}  // namespace tarno
