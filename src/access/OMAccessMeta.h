// The class object "classOMAccess" of the shell: its command "new" makes an
// access layer over a given object base. The document layer's access layers
// have class objects of their own, made the same way.
#pragma once

#include <span>

#include "access/OMAccess.h"
#include "objectbase/OM.h"
#include "runtime/Meta.h"

namespace tarno {

// The commands of an access layer's class object: "new" over one "OM".
template <class Layer>
std::span<const Command<FLSysObject>> accessLayerClassCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("OM"),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         auto* om = dynamic_cast<OM*>(call.checked[0]);
         return om ? new Layer(om) : nullptr;
       }},
  };
  return table;
}

using OMAccessMeta = Meta<OMAccess>;

}  // namespace tarno
