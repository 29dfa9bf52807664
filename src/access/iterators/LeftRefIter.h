// Stored method facts of one bound host: its entries of the pattern's arrow
// and arity, or the one entry of a bound method.
#pragma once

#include "access/iterators/RefIter.h"

namespace tarno {

class LeftRefIter : public RefIter {
 public:
  static constexpr const char* ClassName = "LeftRefIter";

  LeftRefIter(InternalName* pattern, int width, MethodType type, OM* om) : RefIter(pattern, width, type, om) {}
  LeftRefIter() = default;

  int first() override;
  int next() override;
  bool isA(const std::string& name) const override { return name == ClassName; }
  int initialize() override;

  static const Error InvalidHost;
};

}  // namespace tarno
