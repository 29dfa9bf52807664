// Reads the rows of a predicate frame in row order. It stands where an
// iterator over a set of tuples stood and answers to that name, reports the
// same misuse, and is re-aimed the same way.
#pragma once

#include "objectbase/RowSetIterator.h"
#include "objectbase/TupleStore.h"
#include "objectbase/TupleSetIterator.h"

namespace tarno {

class TupleStoreIterator : public RowSetIterator<TupleStore> {
 public:
  static constexpr const char* ClassName = TupleSetIterator::ClassName;

  TupleStoreIterator(TupleStore* rows, int width) : RowSetIterator(rows, width, TupleSetIterator::InvalidUse) {}

  bool isA(const std::string& name) const override { return name == ClassName; }
};

}  // namespace tarno
