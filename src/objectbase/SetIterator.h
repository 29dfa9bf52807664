// Reads a set of identifiers row by row, one identifier per row, in the
// set's order. The set is neither copied nor owned.
#pragma once

#include "language/vocabulary/InternalName.h"
#include "objectbase/Iterator.h"
#include "objectbase/NameSet.h"

namespace tarno {

class SetIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "SetIterator";

  explicit SetIterator(NameSet* elements);
  void reinitialize(NameSet* elements);

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  int width() const override { return 1; }
  bool isA(const std::string& name) const override { return name == ClassName; }

  static const Error InvalidUse;

 private:
  NameSet* elements;
  int current;
  NameSet::item position;
};

}  // namespace tarno
