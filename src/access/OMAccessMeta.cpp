// The class object of the access layer.
#include "access/OMAccessMeta.h"

#include "access/OMAccess.h"
#include "objectbase/OM.h"
#include "shell/runtime/OutputChannel.h"

namespace tarno {

FLSysObject* OMAccessMeta::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "new") return newOMAccess(arguments);
  return FLSysObject::methodCall(name, arguments);
}

OMAccess* OMAccessMeta::newOMAccess(ArgList* arguments) {
  FLSysObject* om = nullptr;
  if (!checkParams(arguments, "OM", om, nullptr)) return nullptr;
  auto* base = dynamic_cast<OM*>(om);
  return base ? new OMAccess(base) : nullptr;
}

void OMAccessMeta::print(OutputChannel& channel) const { channel << "OMAccess"; }

int OMAccessMeta::isA(const std::string& className) const {
  return className == "OMAccessMeta" ? 1 : FLSysObject::isA(className);
}

}  // namespace tarno
