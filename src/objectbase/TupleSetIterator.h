// Reads a set of rows (a predicate frame, a row set of the algebra) in the
// set's order. The width is the caller's: it must not exceed the length of
// the stored rows.
#pragma once

#include "objectbase/RowSetIterator.h"
#include "objectbase/Tuple.h"
#include "platform/Containers.h"

namespace tarno {

class TupleSetIterator : public RowSetIterator<set<Tuple>> {
 public:
  static constexpr const char* ClassName = "TupleSetIterator";

  TupleSetIterator(set<Tuple>* rows, int width);

  bool isA(const std::string& name) const override { return name == ClassName; }

  static const Error InvalidUse;
};

}  // namespace tarno
