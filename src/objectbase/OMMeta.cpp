// The class object of the object base.
#include "objectbase/OMMeta.h"

#include "objectbase/MainMemOM.h"

namespace tarno {

OM* MetaOM_newOM() { return new MainMemOM(); }

std::span<const Command<FLSysObject>> OM::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args(), [](FLSysObject&, CommandCall&) -> FLSysObject* { return MetaOM_newOM(); }},
  };
  return table;
}

}  // namespace tarno
