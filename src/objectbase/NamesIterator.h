// Iterators over the frame manager's name tables: one row per filed frame,
// its identifier, in identifier order. One small class per frame kind, so
// that the reuse test by class name keeps the kinds apart.
#pragma once

#include "language/vocabulary/InternalName.h"
#include "objectbase/Iterator.h"
#include "platform/Containers.h"

namespace tarno {

// The names of all frames of one kind.
using NameTable = HashedSet<InternalName, InternalNameHash>;

// The common reading of a name table; the class name comes from the kind.
class NamesIterator : public Iterator {
 public:
  explicit NamesIterator(NameTable* names);
  void reinitialize(NameTable* names);

  int first() override;
  int next() override;
  // Outside the row: UndefinedObject, without a report.
  InternalName atColumn(int i) override;
  int width() const override { return 1; }

 private:
  int current;
  NameTable* names;
  NameTable::item position;
  InternalName name;
};

class ObjNamesIterator : public NamesIterator {
 public:
  static constexpr const char* ClassName = "ObjNamesIterator";
  using NamesIterator::NamesIterator;
  bool isA(const std::string& name) const override { return name == ClassName; }
};

class SetNamesIterator : public NamesIterator {
 public:
  static constexpr const char* ClassName = "SetNamesIterator";
  using NamesIterator::NamesIterator;
  bool isA(const std::string& name) const override { return name == ClassName; }
};

class PredNamesIterator : public NamesIterator {
 public:
  static constexpr const char* ClassName = "PredNamesIterator";
  using NamesIterator::NamesIterator;
  bool isA(const std::string& name) const override { return name == ClassName; }
};

class ParamNamesIterator : public NamesIterator {
 public:
  static constexpr const char* ClassName = "ParamNamesIterator";
  using NamesIterator::NamesIterator;
  bool isA(const std::string& name) const override { return name == ClassName; }
};

}  // namespace tarno
