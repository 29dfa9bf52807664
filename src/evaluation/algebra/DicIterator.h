// The cursor over the keys of a relation: one row of one column per key, in
// key order. It reads the relation's store in place and may be handed back
// to a relation for reuse.
#pragma once

#include <cstdint>

#include "objectbase/Iterator.h"

namespace tarno {

class RowStore;

class DicIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "DicIterator";

  // A null store has no keys.
  explicit DicIterator(RowStore* store);
  void reinitialize(RowStore* store);

  int first() override;
  int next() override;
  // The current key in column 1; UndefinedObject elsewhere and without a key.
  InternalName atColumn(int i) override;
  int width() const override { return 1; }
  bool isA(const std::string& name) const override { return name == ClassName; }

 private:
  RowStore* store;
  std::uint32_t position;
  int valid;
};

}  // namespace tarno
