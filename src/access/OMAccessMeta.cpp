// The class object of the access layer.
#include "access/OMAccessMeta.h"

#include "objectbase/OM.h"

namespace tarno {

std::span<const Command<FLSysObject>> OMAccess::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("OM"),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         auto* om = dynamic_cast<OM*>(call.checked[0]);
         return om ? new OMAccess(om) : nullptr;
       }},
  };
  return table;
}

}  // namespace tarno
