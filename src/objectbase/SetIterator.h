// Reads a set of identifiers row by row, one identifier per row, in the
// set's order. The set is neither copied nor owned.
#pragma once

#include "language/vocabulary/InternalName.h"
#include "objectbase/Iterator.h"
#include "platform/Containers.h"

namespace tarno {

class SetIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "SetIterator";

  explicit SetIterator(set<InternalName>* elements);
  void reinitialize(set<InternalName>* elements);

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  int width() const override { return 1; }
  bool isA(const std::string& name) const override { return name == ClassName; }

  static const Error InvalidUse;

 private:
  set<InternalName>* elements;
  int current;
  set<InternalName>::item position;
};

}  // namespace tarno
