// Filing, lookup and pooled allocation of the object base's frames.
#include "objectbase/FrameManager.h"

#include <new>
#include <unordered_set>

#include "objectbase/SetIterator.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

// Keeps the object base's four kinds of frames filed under their names and reports name clashes
// and missing names to CentralErrorHandler. Object and set frames come from blocks that are
// allocated and freed whole, while predicate and parameter frames arrive as pointers and are
// destroyed one by one in clear. A set of one element may lie in setFrames without a frame: the
// set methods work on it directly, and getSetFrame turns it into a real frame on demand. The get
// methods return 0 in every case and show a missing frame by a null pointer, whereas filing and
// deleting methods return 1 on failure.
Error managerError(const char* id, const char* message) {
  return Error(5, 800, Error::RealError, id, message, "FrameManager::*", "");
}

}  // namespace

// The errors made by managerError share the numbers 5 and 800, so only the id and the message tell
// them apart.
const Error FrameManager::ObjFrameExists = managerError("ObjFrameExists", "Object frame already exists!!!");
const Error FrameManager::SetFrameExists = managerError("SetFrameExists", "Set frame already exists!!!");
const Error FrameManager::PredFrameExists = managerError("PredFrameExists", "Predicate frame already existx!!!");
const Error FrameManager::ParamFrameExists = managerError("ParamFrameExists", "Parameter frame already exists!!!");
const Error FrameManager::InternalNameExists = managerError("InternalNameExists", "InternalName exists already!!!");
const Error FrameManager::Failed2InsertObjFrame =
    managerError("Failed2InsertObjFrame", "Failed to insert object frame");
const Error FrameManager::Failed2InsertSetFrame = managerError("Failed2InsertSetFrame", "Failed to insert set frame");
const Error FrameManager::Failed2InsertPredFrame =
    managerError("Failed2InsertPredFrame", "Failed to insert predicate frame");
const Error FrameManager::Failed2InsertParamFrame =
    managerError("Failed2InsertParamFrame", "Failed to insert parameter frame");
const Error FrameManager::ObjFrameNotExists = managerError("ObjFrameNotExists", "Object frame doesn't exist!!!");
const Error FrameManager::SetFrameNotExists = managerError("SetFrameNotExists", "Set frame doesn't exist!!!");
const Error FrameManager::PredFrameNotExists = managerError("PredFrameNotExists", "Predicate frame doesn't exist!!!");
const Error FrameManager::ParamFrameNotExists =
    managerError("ParamNameNotExists", "Parameter frame doesn't exist!!!");
const Error FrameManager::InternalNameNotExists =
    managerError("InternalNameNotExists", "InternalName doesn't exist!!!");
const Error FrameManager::Failed2DeleteObjFrame =
    managerError("Failed2DeleteObjFrame", "Failed to delete object frame");
const Error FrameManager::Failed2DeleteSetFrame = managerError("Failed2DeleteSetFrame", "Failed to delete set frame");
const Error FrameManager::Failed2DeletePredFrame =
    managerError("Failed2DeletePredFrame", "Failed to delete predicate frame");
const Error FrameManager::Failed2DeleteParamFrame =
    managerError("Failed2DeleteParamFrame", "Failed to delete parameter frame");
const Error FrameManager::GotUnknownIterator =
    managerError("GotUnknownIterator", "theFrameMgr: Got unknown iterator!!!");
const Error FrameManager::NoSetFrame(5, 40, Error::RealError, "NoSetFrame", "Allocation of new set frame failed",
                                     "FrameManager::allocateSetFrame", "");
const Error FrameManager::NoObjFrame(5, 41, Error::RealError, "NoObjFrame", "Allocation of new object frame failed",
                                     "FrameManager::allocateObjFrame", "");

FrameManager::FrameManager(MainMemOM* owner, SymTab* symbols)
    : owner(owner),
      symbols(symbols),
      setBlock(nullptr),
      objBlock(nullptr),
      setBlockSize(10000),
      objBlockSize(5000),
      nextSetFrame(0),
      nextObjFrame(0),
      allocationUsable(1) {
  // The nothrow form gives null instead of an exception, which the test below relies on. One
  // failed block clears allocationUsable, and that stops both pools, not just the one concerned.
  setBlock = new (std::nothrow) MainMemSetFrame[setBlockSize];
  if (!setBlock) {
    CentralErrorHandler.Report(NoSetFrame);
    allocationUsable = 0;
  }
  objBlock = new (std::nothrow) MainMemObjFrame[objBlockSize];
  if (!objBlock) {
    CentralErrorHandler.Report(NoObjFrame);
    allocationUsable = 0;
  }
}

FrameManager::~FrameManager() {
  // Predicate and parameter frames belong to the manager as long as they are
  // filed; the owner normally clears them first.
  clear();
  // clear has freed the full blocks but kept the current ones, so these go here. Deleting a null
  // block, left by a failed allocation, does nothing.
  delete[] setBlock;
  delete[] objBlock;
}

// Hands out the next frame of the current block and starts a new block when that one is used up.
// Frames are not given back singly and blocks do not move, so a frame's address holds until its
// whole block is deleted. Null means that memory ran out, now or in an earlier call.
template <class F>
F* FrameManager::allocateFrame(F*& block, leda_list<F*>& fullBlocks, int blockSize, int& next,
                               const Error& failure) {
  if (!allocationUsable) return nullptr;
  if (next < blockSize) return &block[next++];
  // The full block is noted before the variable is overwritten, since clear can find it only
  // through this list.
  fullBlocks.append(block);
  block = new (std::nothrow) F[blockSize];
  if (!block) {
    CentralErrorHandler.Report(failure);
    allocationUsable = 0;
    return nullptr;
  }
  // Frame 0 of the new block goes out at once, so the next free one is 1. With 10000 set frames to
  // a block, calls 1 to 10000 take frames 0 to 9999, and call 10001 gets frame 0 of the second
  // block.
  next = 1;
  return &block[0];
}

MainMemSetFrame* FrameManager::allocateSetFrame() {
  return allocateFrame(setBlock, fullSetBlocks, setBlockSize, nextSetFrame, NoSetFrame);
}

MainMemObjFrame* FrameManager::allocateObjFrame() {
  return allocateFrame(objBlock, fullObjBlocks, objBlockSize, nextObjFrame, NoObjFrame);
}

namespace {

template <class F>
int lookupFrame(const leda_dictionary<InternalName, F*>& frames, F*& frame, const InternalName& key) {
  auto it = frames.lookup(key);
  frame = it ? frames.inf(it) : nullptr;
  return 0;
}


}  // namespace

int FrameManager::getObjFrame(MainMemObjFrame*& frame, const InternalName& name) {
  frame = objFrames.lookup(name);
  return 0;
}

// Gives the set's frame, making one first when the set is held as a single element. The new frame
// receives that element before giveFrame files it under the name, so no member is lost in the
// change. The frame is null when no set has this name or none could be allocated.
int FrameManager::getSetFrame(MainMemSetFrame*& frame, const InternalName& name) {
  const SetFrameTable::Filed filed = setFrames.find(name);
  frame = filed.frame;
  if (!filed.single) return 0;
  frame = allocateSetFrame();
  if (!frame) return 0;
  frame->insert(filed.element);
  setFrames.giveFrame(name, frame);
  return 0;
}

// Files a new set of one element, as a bare element where setFrames accepts it and otherwise in a
// frame from the pool.
int FrameManager::insertSet(const InternalName& name, const InternalName& element) {
  if (setFrames.insertSingle(name, element)) return 0;
  // A refusal by insertSingle alone does not prove a clash, so the name is checked here, before a
  // pool frame is spent on it.
  if (setFrames.defined(name)) {
    CentralErrorHandler.Report(SetFrameExists);
    CentralErrorHandler.Report(Failed2InsertSetFrame);
    return 1;
  }
  MainMemSetFrame* frame = allocateSetFrame();
  if (!frame) return 1;
  frame->insert(element);
  return insertSetFrame(name, frame);
}

// Adds an element to a set that must be filed already; -1 means there is none. For a set held as
// just a, adding a returns 0 and makes no frame, while adding b first makes a frame holding a and
// then inserts b.
int FrameManager::insertIntoSet(const InternalName& name, const InternalName& element) {
  const SetFrameTable::Filed filed = setFrames.find(name);
  if (!filed) return -1;
  if (filed.single && filed.element == element) return 0;
  MainMemSetFrame* frame = nullptr;
  getSetFrame(frame, name);
  return frame ? frame->insert(element) : 0;
}

// Tests membership without making a frame: -1 for an unknown set, 1 or 0 for a single element, and
// otherwise the answer of the frame.
int FrameManager::setHolds(const InternalName& name, const InternalName& element) {
  const SetFrameTable::Filed filed = setFrames.find(name);
  if (!filed) return -1;
  if (filed.single) return filed.element == element ? 1 : 0;
  return filed.frame->appears(element);
}

// Puts newName in the place of oldName. A single element is exchanged in the table, with 1
// returned; a different element or an unknown set gives 0 and changes nothing.
int FrameManager::replaceInSet(const InternalName& name, const InternalName& oldName, const InternalName& newName) {
  const SetFrameTable::Filed filed = setFrames.find(name);
  if (filed.frame) return filed.frame->replace(oldName, newName);
  if (!filed.single || filed.element != oldName) return 0;
  setFrames.changeSingle(name, newName);
  return 1;
}

// Lets a caller read a set without copying a frame's members. The result points into the frame or,
// for a single element, at scratch, whose former content is lost, so it must not outlive either
// one. Null means that no set has this name.
const NameSet* FrameManager::readSet(const InternalName& name, NameSet& scratch) const {
  const SetFrameTable::Filed filed = setFrames.find(name);
  if (filed.frame) return &filed.frame->members();
  if (!filed.single) return nullptr;
  scratch.clear();
  scratch.insert(filed.element);
  return &scratch;
}

Iterator* FrameManager::readSet(const InternalName& name, Iterator* previous) {
  const SetFrameTable::Filed filed = setFrames.find(name);
  if (filed.frame) return filed.frame->getIterator(previous);
  if (!filed.single) {
    // No iterator goes back to the caller, so the old one is released here and must not be used by
    // the caller afterwards.
    if (previous) MemoryManager::release(previous);
    return nullptr;
  }
  // A single element has no frame to supply an iterator, so this one is set up with the manager
  // and the set's name.
  return reuseIterator<SetIterator>(previous, this, name);
}

int FrameManager::getPredFrame(MainMemPredFrame*& frame, const InternalName& name) {
  return lookupFrame(predFrames, frame, name);
}

int FrameManager::getParamFrame(MainMemParamFrame*& frame, const InternalName& name) {
  return lookupFrame(paramFrames, frame, name);
}

// Enters the frame in its dictionary and the name in the table that iteration reads, so the two
// have to be kept in step. A key already in use is refused before either is changed, and the frame
// filed there stays.
template <class Frames, class F>
int FrameManager::fileFrame(Frames& frames, NameTable& names, const InternalName& key,
                            const InternalName& name, F* frame, const Error& exists, const Error& failed) {
  if (frames.defined(key)) {
    CentralErrorHandler.Report(exists);
    CentralErrorHandler.Report(failed);
    return 1;
  }
  frames.insert(key, frame);
  if (names.defined(name)) {
    CentralErrorHandler.Report(InternalNameExists);
    CentralErrorHandler.Report(failed);
    return 1;
  }
  names.insert(name);
  return 0;
}

int FrameManager::insertObjFrame(const InternalName& name, MainMemObjFrame* frame) {
  // The object frame table checks frame and name itself and tells which was taken. A second report
  // then names the operation that failed.
  switch (objFrames.insert(name, frame)) {
    case ObjFrameTable::Done: return 0;
    case ObjFrameTable::FrameExists: CentralErrorHandler.Report(ObjFrameExists); break;
    default: CentralErrorHandler.Report(InternalNameExists); break;
  }
  CentralErrorHandler.Report(Failed2InsertObjFrame);
  return 1;
}

int FrameManager::insertSetFrame(const InternalName& name, MainMemSetFrame* frame) {
  // The set frame table files the names with the frames.
  if (setFrames.insert(name, frame)) return 0;
  CentralErrorHandler.Report(SetFrameExists);
  CentralErrorHandler.Report(Failed2InsertSetFrame);
  return 1;
}

int FrameManager::insertPredFrame(const InternalName& name, MainMemPredFrame* frame) {
  return fileFrame(predFrames, PredNames, name, name, frame, PredFrameExists, Failed2InsertPredFrame);
}

int FrameManager::insertParamFrame(const InternalName& name, MainMemParamFrame* frame) {
  return fileFrame(paramFrames, ParamNames, name, name, frame, ParamFrameExists, Failed2InsertParamFrame);
}

// Takes the frame out of its dictionary and the name out of its table but does not destroy the
// frame. Whoever deletes it needs a pointer of their own, because clear no longer finds it.
template <class Frames>
int FrameManager::unfileFrame(Frames& frames, NameTable& names,
                              const InternalName& key, const InternalName& name, const Error& missing,
                              const Error& failed) {
  if (!frames.defined(key)) {
    CentralErrorHandler.Report(missing);
    CentralErrorHandler.Report(failed);
    return 1;
  }
  frames.del(key);
  if (!names.member(name)) {
    CentralErrorHandler.Report(InternalNameNotExists);
    CentralErrorHandler.Report(failed);
    return 1;
  }
  names.del(name);
  return 0;
}

int FrameManager::deleteObjFrame(const InternalName& name) {
  switch (objFrames.del(name)) {
    case ObjFrameTable::Done: return 0;
    case ObjFrameTable::NoFrame: CentralErrorHandler.Report(ObjFrameNotExists); break;
    default: CentralErrorHandler.Report(InternalNameNotExists); break;
  }
  CentralErrorHandler.Report(Failed2DeleteObjFrame);
  return 1;
}

int FrameManager::deleteSetFrame(const InternalName& name) {
  if (setFrames.del(name)) return 0;
  CentralErrorHandler.Report(SetFrameNotExists);
  CentralErrorHandler.Report(Failed2DeleteSetFrame);
  return 1;
}

int FrameManager::deletePredFrame(const InternalName& name) {
  return unfileFrame(predFrames, PredNames, name, name, PredFrameNotExists, Failed2DeletePredFrame);
}

int FrameManager::deleteParamFrame(const InternalName& name) {
  return unfileFrame(paramFrames, ParamNames, name, name, ParamFrameNotExists, Failed2DeleteParamFrame);
}

namespace {

// Destroys every frame filed in `frames` once, even one filed under two names.
template <class F>
void destroyFiled(leda_dictionary<InternalName, F*>& frames) {
  // For one frame filed under p and q, the first insertion succeeds and deletes it; the second
  // finds the pointer known and skips it.
  std::unordered_set<F*> destroyed;
  for (auto it : frames.items())
    if (destroyed.insert(frames.inf(it)).second) delete frames.inf(it);
  frames.clear();
}

}  // namespace

// Full blocks are freed, while the current ones stay allocated with their frames emptied. Pointers
// into full blocks and to filed predicate or parameter frames are therefore dead after this call.
void FrameManager::clear() {
  for (MainMemSetFrame* block : fullSetBlocks) delete[] block;
  fullSetBlocks.clear();
  for (MainMemObjFrame* block : fullObjBlocks) delete[] block;
  fullObjBlocks.clear();
  if (setBlock)
    for (int i = 0; i < setBlockSize; ++i) setBlock[i].clear();
  if (objBlock)
    for (int i = 0; i < objBlockSize; ++i) objBlock[i].clear();
  objFrames.clear();
  setFrames.clear();
  // These frames lie in no block, so each must be deleted by itself while the dictionary still
  // leads to it.
  destroyFiled(predFrames);
  destroyFiled(paramFrames);
  // The names have to go with the frames: a name left here would make fileFrame report
  // InternalNameExists when it is used again.
  PredNames.clear();
  ParamNames.clear();
}

bool FrameManager::existFrames() {
  return !objFrames.empty() || !setFrames.empty() || !predFrames.empty() || !paramFrames.empty();
}

// An iterator of a foreign class is reported, but the call goes on and still returns one of class
// T over the given names.
template <class T, class Names>
Iterator* FrameManager::iterateOver(Names& names, Iterator* previous) {
  if (isForeignIterator<T>(previous)) CentralErrorHandler.Report(GotUnknownIterator);
  return reuseIterator<T>(previous, &names);
}

Iterator* FrameManager::iterateOverObjFrames(Iterator* previous) {
  return iterateOver<ObjNamesIterator>(objFrames, previous);
}

Iterator* FrameManager::iterateOverSetFrames(Iterator* previous) {
  return iterateOver<SetNamesIterator>(setFrames, previous);
}

// Reads the name table and not the dictionary of frames, so it depends on fileFrame and
// unfileFrame updating both.
Iterator* FrameManager::iterateOverPredFrames(Iterator* previous) {
  return iterateOver<PredNamesIterator>(PredNames, previous);
}

Iterator* FrameManager::iterateOverParamFrames(Iterator* previous) {
  return iterateOver<ParamNamesIterator>(ParamNames, previous);
}

}  // namespace tarno
