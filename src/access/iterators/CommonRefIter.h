// Stored method facts with host and method free: every object's entries of
// the pattern's arrow and arity, objects in identifier order.
#pragma once

#include "access/iterators/RefIter.h"

namespace tarno {

class CommonRefIter : public RefIter {
 public:
  static constexpr const char* ClassName = "CommonRefIter";

  CommonRefIter(InternalName* pattern, int width, MethodType type, OM* om)
      : RefIter(pattern, width, type, om), objectIter(nullptr) {}
  CommonRefIter() : objectIter(nullptr) {}
  ~CommonRefIter() override;

  int first() override;
  int next() override;
  bool isA(const std::string& name) const override { return name == ClassName; }
  int initialize() override;

 private:
  // From the object under objectIter on (after it when `advance`), the first
  // object whose frame has entries of the arrow and arity, with methodIter on
  // its first entry; false at the end of the objects.
  bool settleOnHost(bool advance);

  Iterator* objectIter;
};

}  // namespace tarno
