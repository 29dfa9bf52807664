// Stored method facts of a bound method over a free host: the hosts come
// from the object base's index of the objects holding the method.
#pragma once

#include "access/iterators/RefIter.h"

namespace tarno {

class RightRefIter : public RefIter {
 public:
  static constexpr const char* ClassName = "RightRefIter";

  RightRefIter(InternalName* pattern, int width, MethodType type, OM* om)
      : RefIter(pattern, width, type, om), objectIter(nullptr) {}
  RightRefIter() : objectIter(nullptr) {}
  ~RightRefIter() override;

  int first() override;
  int next() override;
  bool isA(const std::string& name) const override { return name == ClassName; }
  int initialize() override;

  static const Error InvalidMet;

 private:
  // Moves host and objectFrame to the holder under objectIter, or past it
  // when it has no frame; false at the end of the holders.
  bool settleOnHolder(bool advance);

  Iterator* objectIter;
};

}  // namespace tarno
