// The isa part carrier of the grammars.
#include "language/IsaSpec.h"

#include "language/Path.h"
#include "runtime/MemoryManager.h"

namespace tarno {

IsaSpec::IsaSpec(InheritanceType inheritance, Path* superclass) : inheritance(inheritance), superclass(superclass) {
  if (superclass) MemoryManager::lock(superclass);
}

IsaSpec::~IsaSpec() { MemoryManager::release(superclass); }

}  // namespace tarno
