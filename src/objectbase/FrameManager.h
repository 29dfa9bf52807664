// Files the frames of one object base under their identifiers (object
// frames, one per object, and set frames, several per object, in tables by
// number; the few predicate and parameter frames in ordered
// ones), keeps the names of all frames of each kind for ordered iteration,
// and hands out
// object and set frames from large preallocated blocks, since an object base
// makes one object frame per object and several set frames per object.
#pragma once

#include "language/vocabulary/InternalName.h"
#include "objectbase/MainMemObjFrame.h"
#include "objectbase/MainMemParamFrame.h"
#include "objectbase/MainMemPredFrame.h"
#include "objectbase/MainMemSetFrame.h"
#include "objectbase/NamesIterator.h"
#include "objectbase/ObjFrameTable.h"
#include "objectbase/SetFrameTable.h"
#include "platform/Containers.h"
#include "runtime/Error.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class MainMemOM;
class SymTab;

class FrameManager : public ManagedObject {
 public:
  FrameManager(MainMemOM* owner, SymTab* symbols);
  FrameManager(const FrameManager&) = delete;
  FrameManager& operator=(const FrameManager&) = delete;
  // Destroys the pooled frames; the owner clears the manager first.
  ~FrameManager() override;

  // The next frame of the current block that was never handed out; null
  // once a block could not be obtained.
  MainMemSetFrame* allocateSetFrame();
  MainMemObjFrame* allocateObjFrame();

  // Lookups: `frame` receives the frame or null; the answer is always 0. An
  // object frame is found whatever the name's annotated-literal flag. A set
  // held without a frame gets its frame here, for whoever wants one.
  int getObjFrame(MainMemObjFrame*& frame, const InternalName& name);
  int getSetFrame(MainMemSetFrame*& frame, const InternalName& name);
  int getPredFrame(MainMemPredFrame*& frame, const InternalName& name);
  int getParamFrame(MainMemParamFrame*& frame, const InternalName& name);

  // Filing: 0 on success, 1 on failure (reported as the specific error and
  // then the insert failure of the kind).
  int insertObjFrame(const InternalName& name, MainMemObjFrame* frame);
  int insertSetFrame(const InternalName& name, MainMemSetFrame* frame);
  int insertPredFrame(const InternalName& name, MainMemPredFrame* frame);
  int insertParamFrame(const InternalName& name, MainMemParamFrame* frame);

  // Sets read and written without giving a set held as its one element a
  // frame. Files {element} under name, without a frame where the table can
  // hold it so: 0 on success, 1 on failure (reported as for insertSetFrame).
  int insertSet(const InternalName& name, const InternalName& element);
  // 1 when element was new to the set, 0 when it was an element already,
  // -1 when no set is filed under name. A second element gives the set a frame.
  int insertIntoSet(const InternalName& name, const InternalName& element);
  bool hasSet(const InternalName& name) const { return setFrames.defined(name); }
  // 1 when element is in the set, 0 when not, -1 when no set is filed under name.
  int setHolds(const InternalName& name, const InternalName& element);
  // As MainMemSetFrame::replace; 0 also when no set is filed under name.
  int replaceInSet(const InternalName& name, const InternalName& oldName, const InternalName& newName);
  // The elements of the set filed under name, or null when there is none: a
  // frame's own, or `scratch` holding the one element of a set without one.
  // Valid until the next insert.
  const NameSet* readSet(const InternalName& name, NameSet& scratch) const;
  // A reader of the set's elements in identifier order, reusing `previous`
  // when it is a SetIterator; null (previous released) when no set is filed
  // under name. A reader of a set without a frame looks the set up again at
  // every step, so it goes on over elements inserted meanwhile.
  Iterator* readSet(const InternalName& name, Iterator* previous);

  // Removes a filing and its name, never the frame: 0 on success, 1 on
  // failure (the specific error, then the delete failure of the kind).
  int deleteObjFrame(const InternalName& name);
  int deleteSetFrame(const InternalName& name);
  int deletePredFrame(const InternalName& name);
  int deleteParamFrame(const InternalName& name);

  // Empties every table, destroys the predicate and parameter frames and the
  // full blocks; the allocation position is kept, so no frame is handed out twice.
  void clear();
  bool existFrames();

  // Name iterators in identifier order, reusing `previous` when it is of the
  // right class; another iterator is reported, destroyed and replaced.
  Iterator* iterateOverObjFrames(Iterator* previous);
  Iterator* iterateOverSetFrames(Iterator* previous);
  Iterator* iterateOverPredFrames(Iterator* previous);
  Iterator* iterateOverParamFrames(Iterator* previous);

  static const Error ObjFrameExists;
  static const Error SetFrameExists;
  static const Error PredFrameExists;
  static const Error ParamFrameExists;
  static const Error InternalNameExists;
  static const Error Failed2InsertObjFrame;
  static const Error Failed2InsertSetFrame;
  static const Error Failed2InsertPredFrame;
  static const Error Failed2InsertParamFrame;
  static const Error ObjFrameNotExists;
  static const Error SetFrameNotExists;
  static const Error PredFrameNotExists;
  static const Error ParamFrameNotExists;
  static const Error InternalNameNotExists;
  static const Error Failed2DeleteObjFrame;
  static const Error Failed2DeleteSetFrame;
  static const Error Failed2DeletePredFrame;
  static const Error Failed2DeleteParamFrame;
  static const Error GotUnknownIterator;
  static const Error NoSetFrame;
  static const Error NoObjFrame;

 private:
  template <class Frames, class F>
  int fileFrame(Frames& frames, NameTable& names, const InternalName& key,
                const InternalName& name, F* frame, const Error& exists, const Error& failed);
  template <class Frames>
  int unfileFrame(Frames& frames, NameTable& names, const InternalName& key,
                  const InternalName& name, const Error& missing, const Error& failed);
  template <class F>
  F* allocateFrame(F*& block, leda_list<F*>& fullBlocks, int blockSize, int& next, const Error& failure);
  template <class T, class Names>
  Iterator* iterateOver(Names& names, Iterator* previous);

  MainMemOM* owner;
  SymTab* symbols;
  ObjFrameTable objFrames;
  SetFrameTable setFrames;
  leda_dictionary<InternalName, MainMemParamFrame*> paramFrames;
  leda_dictionary<InternalName, MainMemPredFrame*> predFrames;
  NameTable PredNames;
  NameTable ParamNames;
  leda_list<MainMemSetFrame*> fullSetBlocks;
  leda_list<MainMemObjFrame*> fullObjBlocks;
  MainMemSetFrame* setBlock;
  MainMemObjFrame* objBlock;
  int setBlockSize;
  int objBlockSize;
  int nextSetFrame;
  int nextObjFrame;
  int allocationUsable;
};

}  // namespace tarno
