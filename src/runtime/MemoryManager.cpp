// Pools of memory blocks by exact object size, with a free list per size that
// is used as a stack, and the reference counting that hands blocks back.
#include "runtime/MemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/ManagedObject.h"
#include "runtime/MemoryBound.h"

namespace tarno {

MMOListItem** MemoryManager::memory = nullptr;
MMOListItem** MemoryManager::freeMemory = nullptr;
int MemoryManager::biggestObjectSize = -1;

namespace {

// Blocks handed out by newObject whose ManagedObject constructor has not run
// yet. Usually one entry; more while constructor arguments allocate objects
// of their own. Plain data so that it is ready before any static initialiser.
struct PendingBlock {
  const char* start;
  std::size_t size;
  MMOListItem* record;
};
PendingBlock* pendingBlocks = nullptr;
std::size_t pendingCount = 0;
std::size_t pendingCapacity = 0;

// Where a block starts behind its record: aligned as the system allocator
// aligns its own blocks.
constexpr std::size_t blockOffset =
    (sizeof(MMOListItem) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

// The pools have no failure path: an allocation that fails takes the memory
// reserve (which cancels the running statement) and is tried again; without
// one left the process ends.
void* allocateOrDie(std::size_t size) {
  void* memory;
  while (!(memory = std::malloc(size ? size : 1)))
    if (!useMemoryReserve()) endOutOfMemory();
  return memory;
}

void addPending(MMOListItem* record) {
  if (pendingCount == pendingCapacity) {
    std::size_t capacity = pendingCapacity ? pendingCapacity * 2 : 16;
    auto* grown = static_cast<PendingBlock*>(allocateOrDie(capacity * sizeof(PendingBlock)));
    if (pendingCount) std::memcpy(grown, pendingBlocks, pendingCount * sizeof(PendingBlock));
    std::free(pendingBlocks);
    pendingBlocks = grown;
    pendingCapacity = capacity;
  }
  pendingBlocks[pendingCount++] = {static_cast<const char*>(record->objectMemory), record->size, record};
}

}  // namespace

MMOListItem* MemoryManager::takePendingBlock(const void* object) {
  const char* address = static_cast<const char*>(object);
  // The newest allocation is the one being constructed almost always.
  for (std::size_t i = pendingCount; i-- > 0;) {
    const PendingBlock& entry = pendingBlocks[i];
    if (address >= entry.start && address < entry.start + entry.size) {
      MMOListItem* record = entry.record;
      pendingBlocks[i] = pendingBlocks[--pendingCount];
      return record;
    }
  }
  return nullptr;
}

void* MemoryManager::newObject(std::size_t size) {
  if (static_cast<long long>(size) > biggestObjectSize) increaseMemory(size);
  MMOListItem* record;
  if (freeMemory[size]) {
    record = unlinkFirstFree(size);
  } else {
    // The record and its block share one allocation (the block right after
    // the record), which halves the calls to the system allocator and its
    // per-chunk overhead; the block is still exactly `size` bytes of its own.
    record = static_cast<MMOListItem*>(allocateOrDie(blockOffset + size));
    record->objectMemory = reinterpret_cast<char*>(record) + blockOffset;
    record->size = size;
  }
  linkFirstUsed(record);
  addPending(record);
  return record->objectMemory;
}

void MemoryManager::deleteObject(ManagedObject* object) {
  if (!object) {
    std::fputs("Trying to delete NULL pointer!\n", stderr);
    return;
  }
  if (--object->useCount < 0) {
    object->useCount = 0;
    return;
  }
  if (object->useCount == 0) {
    if (MMOListItem* record = unlinkUsedObject(object)) linkFirstFree(record);
  }
}

ManagedObject* MemoryManager::lock(ManagedObject* object) {
  if (object && object->useCount >= 1) ++object->useCount;
  return object;
}

void MemoryManager::release(ManagedObject* object) {
  if (!object) return;
  if (object->useCount == 1)
    delete object;
  else
    --object->useCount;
}

void MemoryManager::garbageCollection(int all) {
  if (biggestObjectSize < 0) return;
  for (int size = 0; size <= biggestObjectSize; ++size) {
    int count = 0;
    for (MMOListItem* record = freeMemory[size]; record; record = record->next) ++count;
    if (!all) count /= 2;
    while (count-- > 0) {
      MMOListItem* record = unlinkFirstFree(size);
      std::free(record);  // the block goes with its record
    }
  }
}

void MemoryManager::increaseMemory(std::size_t size) {
  auto** newUsed = static_cast<MMOListItem**>(allocateOrDie((size + 1) * sizeof(MMOListItem*)));
  auto** newFree = static_cast<MMOListItem**>(allocateOrDie((size + 1) * sizeof(MMOListItem*)));
  for (std::size_t i = 0; i <= size; ++i) {
    bool old = static_cast<long long>(i) <= biggestObjectSize;
    newUsed[i] = old ? memory[i] : nullptr;
    newFree[i] = old ? freeMemory[i] : nullptr;
  }
  std::free(memory);
  std::free(freeMemory);
  memory = newUsed;
  freeMemory = newFree;
  biggestObjectSize = static_cast<int>(size);
}

MMOListItem* MemoryManager::unlinkFirstFree(std::size_t size) {
  MMOListItem* record = freeMemory[size];
  if (!record) return nullptr;
  freeMemory[size] = record->next;
  if (record->next) record->next->previous = nullptr;
  record->previous = nullptr;
  return record;
}

namespace {

void pushOn(MMOListItem** heads, MMOListItem* record) {
  MMOListItem*& head = heads[record->size];
  if (head) head->previous = record;
  record->next = head;
  record->previous = nullptr;
  head = record;
}

}  // namespace

void MemoryManager::linkFirstUsed(MMOListItem* record) { pushOn(memory, record); }

void MemoryManager::linkFirstFree(MMOListItem* record) { pushOn(freeMemory, record); }

MMOListItem* MemoryManager::unlinkUsedObject(ManagedObject* object) {
  MMOListItem* record = object->block;
  if (!record) return nullptr;
  if (record->next) record->next->previous = record->previous;
  if (record->previous)
    record->previous->next = record->next;
  else
    memory[record->size] = record->next;
  return record;
}

}  // namespace tarno
