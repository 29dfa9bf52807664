// The built-in predicates of the access layer, answered by name and argument
// count. Until they are in place every built-in atom has no instances.
#include "access/OMAccess.h"
#include "shell/runtime/MemoryManager.h"

namespace tarno {

Iterator* OMAccess::matchBuiltIn(FSymbol, InternalName*, int, Iterator* previous) {
  MemoryManager::release(previous);
  return nullptr;
}

Iterator* OMAccess::Arithmetic(InternalName*, int, MethodType) { return nullptr; }

int OMAccess::equiv(InternalName, InternalName) { return 0; }

int OMAccess::String2Numeric(InternalName&, InternalName&) { return 0; }

int OMAccess::String2Object(InternalName&, InternalName&) { return 0; }

Iterator* OMAccess::describe(InternalName*, int) { return nullptr; }

int OMAccess::mapToInternalName(const FSymbol& symbol, InternalName& x) {
  return om ? om->mapToInternalName(symbol, x) : 0;
}

int OMAccess::Literal2String(InternalName&, InternalName&) { return 0; }

int OMAccess::Literal2String(InternalName&) { return 0; }

}  // namespace tarno
