// The class object of the access layer.
#include "access/OMAccessMeta.h"


namespace tarno {

std::span<const Command<FLSysObject>> OMAccess::classCommands() { return accessLayerClassCommands<OMAccess>(); }

}  // namespace tarno
