// The program driver as the normaliser sees it: the object that holds the
// program being built from consulted facts and rules. The shell's driver
// derives from it, so the normaliser can read the program without reaching
// up into the shell.
#pragma once

#include "runtime/FLSysObject.h"

namespace tarno {

class FProgram;

class ProgramDriver : public FLSysObject {
 public:
  // The program being built (borrowed), the driver's empty placeholder when
  // nothing was consulted, or null when the driver refuses.
  virtual FProgram* program(ArgList* arguments) = 0;
};

}  // namespace tarno
