// Root of every reference-counted heap object of the system. Objects are
// shared by counting references through MemoryManager::lock/release; their
// memory comes from the MemoryManager's pools of blocks of one exact size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarno {

struct MMOListItem;

class ManagedObject {
 public:
  ManagedObject();
  // A copy is a new object: count 1 and a block of its own, never the source's.
  ManagedObject(const ManagedObject&);
  ManagedObject& operator=(const ManagedObject&) { return *this; }
  virtual ~ManagedObject();

  static void* operator new(std::size_t size);
  static void operator delete(void* memory);

  std::int32_t giveUseCount() const { return useCount; }
  MMOListItem* giveBlock() const { return block; }

 private:
  friend class MemoryManager;

  // 32 bits: a 16-bit count wraps and would free an object still held.
  std::int32_t useCount;
  // The block record that owns this object's memory; null for an object in
  // static or automatic storage.
  MMOListItem* block;
};

}  // namespace tarno
