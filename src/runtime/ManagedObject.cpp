// Reference-counted root object: its memory and block record come from the
// MemoryManager, its last release destroys it.
#include "runtime/ManagedObject.h"

#include "runtime/MemoryManager.h"

namespace tarno {

// The block is taken from the manager's table of blocks handed out but not
// yet constructed, rather than written into the object by operator new: a
// value-initialising `new T()` zeroes the object after operator new returned,
// and the optimiser may drop stores made before the lifetime begins. Objects
// in static or automatic storage find no entry and get a null block.
ManagedObject::ManagedObject() : useCount(1), block(MemoryManager::takePendingBlock(this)) {}

ManagedObject::ManagedObject(const ManagedObject&) : useCount(1), block(MemoryManager::takePendingBlock(this)) {}

ManagedObject::~ManagedObject() = default;

void* ManagedObject::operator new(std::size_t size) { return MemoryManager::newObject(size); }

void ManagedObject::operator delete(void* memory) {
  if (!memory) return;
  auto* object = static_cast<ManagedObject*>(memory);
  if (object->useCount == 1)
    MemoryManager::deleteObject(object);
  else if (object->useCount > 1)
    --object->useCount;  // still held elsewhere: the block stays in use
}

}  // namespace tarno
