// The class object "classOMAccess" of the shell: its command "new" makes an
// access layer over a given object base. The document layer's access layers
// have class objects of their own, made the same way.
#pragma once

#include "access/OMAccess.h"
#include "shell/runtime/Meta.h"

namespace tarno {

using OMAccessMeta = Meta<OMAccess>;

}  // namespace tarno
