// The class object "classOMAccess" of the shell: its command "new" makes an
// access layer over a given object base. The document layer's class objects
// derive from it and put their own factory in place of newOMAccess.
#pragma once

#include "shell/runtime/FLSysObject.h"

namespace tarno {

class OMAccess;

class OMAccessMeta : public FLSysObject {
 public:
  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
  // A new access layer over the one "OM" argument, for the caller; null
  // after the argument check's report.
  virtual OMAccess* newOMAccess(ArgList* arguments);
};

}  // namespace tarno
