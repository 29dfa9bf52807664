// Reads a set of rows (a predicate frame, a row set of the algebra) in the
// set's order. The width is the caller's: it must not exceed the length of
// the stored rows.
#pragma once

#include "objectbase/Iterator.h"
#include "objectbase/Tuple.h"
#include "platform/Containers.h"

namespace tarno {

class TupleSetIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "TupleSetIterator";

  TupleSetIterator(set<Tuple>* rows, int width);
  void reinitialize(set<Tuple>* rows, int width);

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  int width() const override { return columns; }
  bool isA(const std::string& name) const override { return name == ClassName; }

  static const Error InvalidUse;

 private:
  set<Tuple>* rows;
  int columns;
  int current;
  set<Tuple>::item position;
};

}  // namespace tarno
