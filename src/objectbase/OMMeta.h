// The class object "classOM" of the shell: its command "new" makes a fresh,
// empty object base.
#pragma once

#include "objectbase/OM.h"
#include "runtime/Meta.h"

namespace tarno {

using OMMeta = Meta<OM>;

// Makes a new in-memory object base, owned by the caller.
OM* MetaOM_newOM();

}  // namespace tarno
