// The class object of the object base.
#include "objectbase/OMMeta.h"

#include "objectbase/MainMemOM.h"
#include "shell/runtime/OutputChannel.h"

namespace tarno {

OM* MetaOM_newOM() { return new MainMemOM(); }

FLSysObject* OMMeta::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "new") return newOM(arguments);
  return FLSysObject::methodCall(name, arguments);
}

FLSysObject* OMMeta::newOM(ArgList* arguments) {
  if (!checkParams(arguments, nullptr)) return nullptr;
  return MetaOM_newOM();
}

void OMMeta::print(OutputChannel& channel) const { channel << "OM"; }

int OMMeta::isA(const std::string& className) const {
  return className == "OMMeta" ? 1 : FLSysObject::isA(className);
}

}  // namespace tarno
