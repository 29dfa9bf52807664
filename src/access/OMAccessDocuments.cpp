// Navigation in stored documents: method atoms along an axis and the parent
// and tag of an element. The document layer fills them in; until then an
// atom along an axis other than none has no instances.
#include "access/OMAccess.h"
#include "shell/runtime/MemoryManager.h"

namespace tarno {

InternalName OMAccess::getMyParent(InternalName) { return InternalName::UndefinedObject; }

InternalName OMAccess::getMyTag(InternalName) { return InternalName::UndefinedObject; }

Iterator* OMAccess::match(MethodType type, Axis axis, InternalName* pattern, int width, Iterator* previous) {
  if (axis == NoAxis) return match(type, pattern, width, previous);
  MemoryManager::release(previous);
  return nullptr;
}

}  // namespace tarno
