// Reads a set of identifiers row by row, one identifier per row, in the
// set's order. The set is neither copied nor owned. A set filed in a frame
// manager may instead be read by its name: every step then looks the set up
// again and goes on after the element read last, wherever the set is kept.
#pragma once

#include "language/vocabulary/InternalName.h"
#include "objectbase/Iterator.h"
#include "objectbase/NameSet.h"

namespace tarno {

class FrameManager;

class SetIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "SetIterator";

  explicit SetIterator(NameSet* elements);
  SetIterator(const FrameManager* manager, const InternalName& name);
  void reinitialize(NameSet* elements);
  void reinitialize(const FrameManager* manager, const InternalName& name);

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  int width() const override { return 1; }
  bool isA(const std::string& name) const override { return name == ClassName; }

  static const Error InvalidUse;

 private:
  // The element after `after` (the first when `fromStart`) of the named set.
  int stepByName(bool fromStart);

  NameSet* elements;
  int current;
  NameSet::item position;
  // Reading by name: the manager, the set's name and the element read last.
  const FrameManager* manager = nullptr;
  InternalName name;
  InternalName at;
};

}  // namespace tarno
