// Process-wide allocator of managed objects. Blocks are pooled by exact byte
// size: a destroyed object's block goes on the free list of its size (a stack)
// and is handed out again for the next object of that size.
#pragma once

#include <cstddef>

namespace tarno {

class ManagedObject;

// One record per block, on exactly one (used or free) list of its size.
struct MMOListItem {
  MMOListItem* next;
  MMOListItem* previous;
  void* objectMemory;
  std::size_t size;
};

class MemoryManager {
 public:
  static void* newObject(std::size_t size);
  static void deleteObject(ManagedObject* object);
  static ManagedObject* lock(ManagedObject* object);
  static void release(ManagedObject* object);
  // all == 0: give back half of every free list (the blocks freed last);
  // otherwise give back every free block. Used lists are never touched.
  static void garbageCollection(int all);

  // Typed form of lock for holders that keep a derived pointer.
  template <class T>
  static T* lock(T* object) {
    lock(static_cast<ManagedObject*>(object));
    return object;
  }

  // Heads of the used and free lists, indexed by byte size 0..biggestObjectSize.
  static MMOListItem** memory;
  static MMOListItem** freeMemory;
  static int biggestObjectSize;

 private:
  friend class ManagedObject;

  static void increaseMemory(std::size_t size);
  static MMOListItem* unlinkFirstFree(std::size_t size);
  static void linkFirstUsed(MMOListItem* record);
  static MMOListItem* unlinkUsedObject(ManagedObject* object);
  static void linkFirstFree(MMOListItem* record);

  // Blocks handed out by newObject whose object has not been constructed
  // yet; the ManagedObject constructor takes its record from here.
  static MMOListItem* takePendingBlock(const void* object);
};

}  // namespace tarno
