// The iterator without rows: what an atom answers when it is known to have
// no instances but the caller still wants an iterator.
#pragma once

#include "objectbase/Iterator.h"

namespace tarno {

class EmptyIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "EmptyIterator";

  int first() override { return 0; }
  int next() override { return 0; }
  InternalName atColumn(int) override { return InternalName::UndefinedObject; }
  int width() const override { return 0; }
  bool isA(const std::string& name) const override { return name == ClassName; }
};

}  // namespace tarno
