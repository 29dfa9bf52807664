// The class object "classOM" of the shell: its command "new" makes a fresh,
// empty object base.
#pragma once

#include "shell/runtime/FLSysObject.h"

namespace tarno {

class OM;

class OMMeta : public FLSysObject {
 public:
  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
  // A new object base for the caller; with any argument the count check's
  // report and null.
  virtual FLSysObject* newOM(ArgList* arguments);
};

// Makes a new in-memory object base, owned by the caller.
OM* MetaOM_newOM();

}  // namespace tarno
