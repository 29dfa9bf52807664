// Iterators over the frame manager's name tables: one row per filed frame,
// its identifier, in identifier order. One small class per frame kind, so
// that the reuse test by class name keeps the kinds apart.
#pragma once

#include "language/vocabulary/InternalName.h"
#include "objectbase/Iterator.h"
#include "objectbase/ObjFrameTable.h"
#include "objectbase/SetFrameTable.h"
#include "platform/Containers.h"

namespace tarno {

// The names of all frames of one kind.
using NameTable = HashedSet<InternalName, InternalNameHash>;

// The common reading of a name table; the class name comes from the kind.
template <class Table>
class NamesIterator : public Iterator {
 public:
  explicit NamesIterator(Table* names) : names(names) {}
  void reinitialize(Table* newNames) {
    names = newNames;
    current = 0;
    position = nullptr;
  }

  int first() override {
    position = names ? names->first_item() : nullptr;
    return take();
  }
  int next() override {
    if (!current) return 0;
    position = names->next_item(position);
    return take();
  }
  // Outside the row: UndefinedObject, without a report.
  InternalName atColumn(int i) override {
    if (!current || i != 1) return InternalName::UndefinedObject;
    return name;
  }
  int width() const override { return 1; }

 private:
  int take() {
    current = position ? 1 : 0;
    if (current) name = names->key(position);
    return current;
  }

  int current = 0;
  Table* names;
  typename Table::item position;
  InternalName name;
};

class ObjNamesIterator : public NamesIterator<ObjFrameTable> {
 public:
  static constexpr const char* ClassName = "ObjNamesIterator";
  using NamesIterator::NamesIterator;
  bool isA(const std::string& name) const override { return name == ClassName; }
};

class SetNamesIterator : public NamesIterator<SetFrameTable> {
 public:
  static constexpr const char* ClassName = "SetNamesIterator";
  using NamesIterator::NamesIterator;
  bool isA(const std::string& name) const override { return name == ClassName; }
};

class PredNamesIterator : public NamesIterator<NameTable> {
 public:
  static constexpr const char* ClassName = "PredNamesIterator";
  using NamesIterator::NamesIterator;
  bool isA(const std::string& name) const override { return name == ClassName; }
};

class ParamNamesIterator : public NamesIterator<NameTable> {
 public:
  static constexpr const char* ClassName = "ParamNamesIterator";
  using NamesIterator::NamesIterator;
  bool isA(const std::string& name) const override { return name == ClassName; }
};

}  // namespace tarno
