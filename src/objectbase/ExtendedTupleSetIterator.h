// Reads the rows of a parameter frame (arguments followed by the result, the
// last column) in the set's order.
#pragma once

#include "objectbase/ExtendedTuple.h"
#include "objectbase/Iterator.h"
#include "platform/Containers.h"

namespace tarno {

class ExtendedTupleSetIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "ExtendedTupleSetIterator";

  ExtendedTupleSetIterator(set<ExtendedTuple>* rows, int width);
  void reinitialize(set<ExtendedTuple>* rows, int width);

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  int width() const override { return columns; }
  bool isA(const std::string& name) const override { return name == ClassName; }

  static const Error InvalidUse;

 private:
  set<ExtendedTuple>* rows;
  int columns;
  int current;
  set<ExtendedTuple>::item position;
};

}  // namespace tarno
