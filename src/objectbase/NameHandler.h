// Hands out the fresh keys from which an object base makes new objects and
// strings (from 101), set frames and parameter frames (from 1). Every object
// base owns one, so creating or clearing one object base never changes the
// keys of another.
#pragma once

#include "runtime/ManagedObject.h"

namespace tarno {

class NameHandler : public ManagedObject {
 public:
  NameHandler();

  int giveObjectKey() { return ++oCount; }
  int giveSetKey() { return ++sCount; }
  int giveParameterKey() { return ++pCount; }
  // Back to the start values; the object base calls it when it is cleared.
  void reset();

 private:
  int oCount;
  int sCount;
  int pCount;
};

}  // namespace tarno
