// One inherited fact waiting to be inserted at the end of a collecting
// trigger search. Every record owns its own copy of the method arguments.
#pragma once

#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class Trigger {
 public:
  // Leaves the three identifiers undefined and has no arguments.
  Trigger();
  // Takes over `args` (nargs entries, allocated with new[]).
  Trigger(InternalName host, InternalName method, InternalName* args, int nargs, MethodType type, InternalName value);
  Trigger(const Trigger& other);
  Trigger& operator=(const Trigger& other);
  ~Trigger();

  InternalName host;
  InternalName method;
  InternalName* args;
  int nargs;
  MethodType type;
  InternalName value;
};

}  // namespace tarno
