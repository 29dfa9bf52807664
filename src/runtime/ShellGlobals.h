// The shell's static objects (error records, channels, error handler,
// booleans, central timer and statistics) are built in one fixed order the
// first time any translation unit that includes this header is initialised,
// and torn down in reverse order after the last one is finished, so they can
// be used during every other module's static initialisation and destruction.
#pragma once

namespace tarno {

class ShellGlobalsInit {
 public:
  ShellGlobalsInit();
  ~ShellGlobalsInit();
  ShellGlobalsInit(const ShellGlobalsInit&) = delete;
  ShellGlobalsInit& operator=(const ShellGlobalsInit&) = delete;
};

static ShellGlobalsInit shellGlobalsInit;

}  // namespace tarno
