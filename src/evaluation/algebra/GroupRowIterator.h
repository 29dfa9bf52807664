// The cursor over the rows a relation files under one key, in row order,
// with one column per variable of the relation's pattern. It reads the
// relation's store in place and may be handed back to a relation for reuse.
#pragma once

#include <cstdint>

#include "objectbase/Iterator.h"

namespace tarno {

class RowStore;

class GroupRowIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "GroupRowIterator";

  // The rows of group `group` of the store (RowStore numbering).
  GroupRowIterator(RowStore* store, std::uint32_t group);
  void reinitialize(RowStore* store, std::uint32_t group);

  int first() override;
  int next() override;
  // Column i (from 1) of the current row; UndefinedObject outside the row.
  InternalName atColumn(int i) override;
  int width() const override;
  bool isA(const std::string& name) const override { return name == ClassName; }

 private:
  RowStore* store;
  std::uint32_t group;
  const std::uint32_t* current;
  const std::uint32_t* end;
};

}  // namespace tarno
