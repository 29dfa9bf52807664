// Pools by exact size, LIFO reuse, trimming, reference counting, and the
// block link of objects created in the optimised build.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/ManagedObject.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "platform/Sanitizers.h"

namespace tarno {
namespace {

// Follows block records as they move between the memory lists of blocks in use and the freeMemory
// lists, both indexed by object size. Several tests first call garbageCollection(1), because free
// lists outlive the test that filled them. A record has to be fetched with giveBlock before the
// last release, since the object is gone afterwards while its record stays on a list.
// destroyedCount is shared by all blobs, so tests compare it with a value taken earlier.
int destroyedCount = 0;

// A managed object of its own exact size, so tests do not share free lists.
template <std::size_t N>
struct Blob : ManagedObject {
  Blob() = default;
  Blob(const Blob&) = default;
  ~Blob() override { ++destroyedCount; }
  // Being virtual, a correct answer also shows that the object's table pointer is intact.
  virtual int answer() const { return 42; }
  char pad[N];
};

// No user-provided constructor: `new Plain()` zero-initialises the object
// after operator new has handed out the block.
struct Plain : ManagedObject {
  long a;
  long b;
};

// Allocates another managed object while it is itself being built.
struct Holder : ManagedObject {
  // Takes over the caller's reference without locking; the destructor gives it back.
  explicit Holder(ManagedObject* inner) : inner(inner) {}
  ~Holder() override { MemoryManager::release(inner); }
  ManagedObject* inner;
};

int listLength(MMOListItem* head) {
  int n = 0;
  for (; head; head = head->next) ++n;
  return n;
}

int freeCount(std::size_t size) {
  // The arrays end at biggestObjectSize, so a larger size counts as 0 and is not looked up.
  return static_cast<int>(size) <= MemoryManager::biggestObjectSize ? listLength(MemoryManager::freeMemory[size]) : 0;
}

bool onList(MMOListItem* head, MMOListItem* record) {
  for (; head; head = head->next)
    if (head == record) return true;
  return false;
}

bool blockIsOwn(const ManagedObject* object) {
  // The link must hold both ways: the object names its record, and the record points back at the
  // start of the object. An object without a block gives false.
  return object->giveBlock() && object->giveBlock()->objectMemory == static_cast<const void*>(object);
}

TEST(MemoryManager, FreedBlocksAreReusedLastFreedFirstAndOnlyForTheirExactSize) {
  using A = Blob<200>;
  using B = Blob<204>;
  // Alignment could round both sizes to the same number, and then the test would prove nothing.
  ASSERT_NE(sizeof(A), sizeof(B));
  MemoryManager::garbageCollection(1);  // start from empty free lists
  auto* first = new A;
  auto* second = new A;
  void* firstMemory = first;
  void* secondMemory = second;
  MemoryManager::release(first);
  MemoryManager::release(second);
  EXPECT_EQ(freeCount(sizeof(A)), 2);

  auto* other = new B;
  // The two free blocks of the other size are left alone, so the count for A stays at 2.
  EXPECT_NE(static_cast<void*>(other), firstMemory);
  EXPECT_NE(static_cast<void*>(other), secondMemory);
  EXPECT_EQ(freeCount(sizeof(A)), 2);

  auto* again1 = new A;
  auto* again2 = new A;
  // second was released last and so lies at the head of the list; it comes out first, then first.
  EXPECT_EQ(static_cast<void*>(again1), secondMemory);
  EXPECT_EQ(static_cast<void*>(again2), firstMemory);
  EXPECT_TRUE(blockIsOwn(again1));
  EXPECT_TRUE(blockIsOwn(again2));
  EXPECT_EQ(again1->giveUseCount(), 1);
  for (ManagedObject* o : std::vector<ManagedObject*>{other, again1, again2}) MemoryManager::release(o);
}

TEST(MemoryManager, ArraysGrowExactlyToTheLargestSizeAndKeepTheirLists) {
  auto* small = new Blob<20000>;
  // A larger object may have been made earlier in the process, so only a lower limit is certain
  // here.
  EXPECT_GE(MemoryManager::biggestObjectSize, static_cast<int>(sizeof(Blob<20000>)));
  auto* large = new Blob<30000>;
  EXPECT_EQ(MemoryManager::biggestObjectSize, static_cast<int>(sizeof(Blob<30000>)));
  // The record was entered before the arrays grew for the larger blob, so finding it shows that
  // the old lists were carried over.
  EXPECT_TRUE(onList(MemoryManager::memory[sizeof(Blob<20000>)], small->giveBlock()));
  EXPECT_TRUE(onList(MemoryManager::memory[sizeof(Blob<30000>)], large->giveBlock()));
  EXPECT_EQ(small->answer(), 42);
  MemoryManager::release(small);
  MemoryManager::release(large);
}

TEST(MemoryManager, LockAndReleaseCountReferencesAndDestroyAtTheLast) {
  using T = Blob<208>;
  MemoryManager::garbageCollection(1);  // start from empty free lists
  auto* object = new T;
  MMOListItem* record = object->giveBlock();
  int destroyedBefore = destroyedCount;

  EXPECT_EQ(MemoryManager::lock(object), object);
  EXPECT_EQ(object->giveUseCount(), 2);
  MemoryManager::release(object);
  EXPECT_EQ(object->giveUseCount(), 1);
  EXPECT_EQ(destroyedCount, destroyedBefore);
  // One of two references is gone, so the record must still be on the list of blocks in use.
  EXPECT_TRUE(onList(MemoryManager::memory[sizeof(T)], record));

  MemoryManager::release(object);
  EXPECT_EQ(destroyedCount, destroyedBefore + 1);
  // The last release destroys the object and puts its record at the head of the free list.
  EXPECT_EQ(MemoryManager::freeMemory[sizeof(T)], record);
  EXPECT_FALSE(onList(MemoryManager::memory[sizeof(T)], record));

  // Null is allowed: lock hands it back and release does nothing.
  EXPECT_EQ(MemoryManager::lock(static_cast<ManagedObject*>(nullptr)), nullptr);
  MemoryManager::release(nullptr);
}

TEST(MemoryManager, DeletingASharedObjectDestroysItButKeepsItsBlockInUse) {
  using T = Blob<212>;
  auto* object = new T;
  MMOListItem* record = object->giveBlock();
  MemoryManager::lock(object);
  int destroyedBefore = destroyedCount;
  // delete runs the destructor whatever the count says. With a second reference outstanding the
  // block stays in use, so its memory is not given to a new object while a holder still points
  // there. From here on only the record may be looked at.
  delete object;
  EXPECT_EQ(destroyedCount, destroyedBefore + 1);
  EXPECT_TRUE(onList(MemoryManager::memory[sizeof(T)], record));
  EXPECT_FALSE(onList(MemoryManager::freeMemory[sizeof(T)], record));
}

TEST(MemoryManager, ACopyIsANewObjectWithItsOwnBlock) {
  using T = Blob<216>;
  MemoryManager::garbageCollection(1);  // start from empty free lists
  auto* source = new T;
  // Raises the source to 2, so that a count copied along with the object would show up as 2 in the
  // copy.
  MemoryManager::lock(source);
  auto* copy = new T(*source);
  EXPECT_EQ(copy->giveUseCount(), 1);
  EXPECT_TRUE(blockIsOwn(copy));
  EXPECT_NE(copy->giveBlock(), source->giveBlock());
  MMOListItem* copyRecord = copy->giveBlock();
  MemoryManager::release(copy);
  EXPECT_EQ(MemoryManager::freeMemory[sizeof(T)], copyRecord);
  EXPECT_EQ(freeCount(sizeof(T)), 1);
  EXPECT_EQ(source->giveUseCount(), 2);
  // Once for the lock and once for the creation.
  MemoryManager::release(source);
  MemoryManager::release(source);
}

// The block link must be right however the object is created, including
// value-initialisation and objects allocated while another is being built.
TEST(MemoryManager, EveryHeapObjectKnowsItsBlockAndNoOtherObjectHasOne) {
  auto* plain = new Plain();
  EXPECT_TRUE(blockIsOwn(plain));
  EXPECT_EQ(plain->giveUseCount(), 1);
  // The zero shows that the object really was cleared after its allocation, and so that the link
  // checked above survived the clearing.
  EXPECT_EQ(plain->a, 0);

  // Since C++17 the memory for the holder is allocated before its argument is evaluated. Two
  // allocations are then open at once, and each object must still find its own block.
  auto* holder = new Holder(new Plain());
  EXPECT_TRUE(blockIsOwn(holder));
  EXPECT_TRUE(blockIsOwn(holder->inner));

  Blob<8> onStack;
  // Objects on the stack and static ones such as the channels have no block, yet they start with
  // one reference too.
  EXPECT_EQ(onStack.giveBlock(), nullptr);
  EXPECT_EQ(onStack.giveUseCount(), 1);
  EXPECT_EQ(answerChannel.giveBlock(), nullptr);

  // Every block goes back to its own free list when released.
  MMOListItem* plainRecord = plain->giveBlock();
  MemoryManager::release(plain);
  EXPECT_EQ(MemoryManager::freeMemory[sizeof(Plain)], plainRecord);
  MemoryManager::release(holder);
  // Releasing the holder releases its inner object as well, which makes two with the one above.
  // Other blocks of this size may already be free, hence the lower limit.
  EXPECT_GE(freeCount(sizeof(Plain)), 2);
}

TEST(MemoryManager, TrimmingHalvesEveryFreeListFromTheLastFreedAndFullCollectionEmptiesThem) {
  struct Case {
    std::size_t size;
    int freed;
    int keptAfterHalving;
  };
  // Distinct sizes with 0, 1, 2 and 5 free blocks.
  std::vector<Case> cases = {{sizeof(Blob<300>), 0, 0},
                             {sizeof(Blob<308>), 1, 1},
                             {sizeof(Blob<316>), 2, 1},
                             {sizeof(Blob<324>), 5, 3}};
  MemoryManager::garbageCollection(1);  // start from empty free lists
  // The size of a blob is fixed at compile time, so the size is mapped back to its type here.
  auto make = [](std::size_t size) -> ManagedObject* {
    if (size == sizeof(Blob<300>)) return new Blob<300>;
    if (size == sizeof(Blob<308>)) return new Blob<308>;
    if (size == sizeof(Blob<316>)) return new Blob<316>;
    return new Blob<324>;
  };
  // Has the same size as the case with five blocks, and must survive both collections untouched.
  auto* live = new Blob<324>;
  std::vector<std::vector<MMOListItem*>> freedInOrder(cases.size());
  for (std::size_t c = 0; c < cases.size(); ++c) {
    std::vector<ManagedObject*> objects;
    for (int i = 0; i < cases[c].freed; ++i) objects.push_back(make(cases[c].size));
    for (ManagedObject* o : objects) {
      // The record is noted before the release, while the object can still be asked for it.
      freedInOrder[c].push_back(o->giveBlock());
      MemoryManager::release(o);
    }
  }

  // Half of each list is dropped and an odd block stays: 5 keeps 3, 2 keeps 1 and 1 keeps 1.
  MemoryManager::garbageCollection(0);
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(cases[c].freed);
    EXPECT_EQ(freeCount(cases[c].size), cases[c].keptAfterHalving);
    // What stays are the blocks freed first, the oldest at the bottom.
    MMOListItem* record = MemoryManager::freeMemory[cases[c].size];
    // The head is the block freed last. Of the blocks 0 to 4 the trimming takes 4 and 3, so the
    // walk expects 2, 1, 0.
    for (int i = cases[c].keptAfterHalving - 1; i >= 0; --i, record = record->next)
      EXPECT_EQ(record, freedInOrder[c][i]);
  }

  MemoryManager::garbageCollection(1);
  for (int size = 0; size <= MemoryManager::biggestObjectSize; ++size) EXPECT_EQ(freeCount(size), 0) << size;
  EXPECT_EQ(live->answer(), 42);
  EXPECT_TRUE(blockIsOwn(live));
  MemoryManager::release(live);
}

TEST(MemoryManager, AHolderKeepsExactlyOneReference) {
  using T = Blob<220>;
  int destroyedBefore = destroyedCount;
  {
    // adopt takes over the reference that new made, so the count stays at 1, while building from a
    // plain pointer or copying adds one each, which gives 3.
    ManagedRef<T> owner = ManagedRef<T>::adopt(new T);
    EXPECT_EQ(owner->giveUseCount(), 1);
    ManagedRef<T> second(owner.get());
    ManagedRef<T> copy = second;
    EXPECT_EQ(owner->giveUseCount(), 3);
    // A move hands the reference on and leaves the source empty, so the count does not change.
    ManagedRef<T> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(owner->giveUseCount(), 3);
    // Assigning an empty holder gives back the old reference, 3 to 2.
    second = ManagedRef<T>();
    EXPECT_EQ(owner->giveUseCount(), 2);
    // detach lets go of the pointer without releasing, so the count stays at 2 and the reference
    // must be released by hand. The owner's last one goes at the end of the block.
    T* kept = moved.detach();
    EXPECT_EQ(kept->giveUseCount(), 2);
    MemoryManager::release(kept);
  }
  EXPECT_EQ(destroyedCount, destroyedBefore + 1);
}

TEST(MemoryManagerDeathTest, RunningOutOfMemoryEndsTheProcessWithAMessage) {
#if TARNO_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer stops oversized allocations itself";
#endif
  // The request is far too large to be met. It runs in a child process, so the exit with code 1
  // does not end the test run.
  EXPECT_EXIT(MemoryManager::newObject(SIZE_MAX / 16), ::testing::ExitedWithCode(1), "Memory allocation failed.");
}

TEST(MemoryManager, DeletingNullIsReportedAndChangesNothing) {
  ::testing::internal::CaptureStderr();
  // The whole error output is compared, so the message must be the only thing written.
  MemoryManager::deleteObject(nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Trying to delete NULL pointer!\n");
}

}  // namespace
}  // namespace tarno
