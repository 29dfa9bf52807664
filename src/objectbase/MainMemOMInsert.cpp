// Every write into the object base apart from equality: objects of symbols
// and function terms, predicate tuples, isa facts, method facts and path
// objects. Each insert answers whether it changed the store. While delta
// recording is on, a new fact is also copied into its delta predicate, if the
// record has one: that is how semi-naive evaluation sees what an iteration
// added. A fact without one is still a change, which keeps the rounds going.
#include <algorithm>

#include "objectbase/delta.h"
#include "objectbase/FrameManager.h"
#include "objectbase/MainMemOM.h"
#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// Decides the storage shape: a functional method keeps one value per argument tuple, every other
// type keeps a set. Signature types count as set-valued here, so one signature can name several
// classes.
bool singleValued(MethodType type) { return type == MtFunc || type == MtFuncInherit; }

}  // namespace

// ---------------------------------------------------------------------------
// Frame creation

MainMemSetFrame* MainMemOM::createSetFrame(InternalName& id) {
  // The key is drawn after the allocation has succeeded, so on nullptr the caller's id is
  // unchanged and no key has been used up.
  MainMemSetFrame* frame = frameManager->allocateSetFrame();
  if (!frame) return nullptr;
  id = InternalName(keys.giveSetKey(), InternalName::SetFrameName, 1);
  frameManager->insertSetFrame(id, frame);
  return frame;
}

// Files a new set holding just this element. A zero from insertSet means success, the reverse of
// the inserts in this class, hence the comparison.
bool MainMemOM::createSet(InternalName& id, const InternalName& element) {
  id = InternalName(keys.giveSetKey(), InternalName::SetFrameName, 1);
  return frameManager->insertSet(id, element) == 0;
}

MainMemObjFrame* MainMemOM::createObjFrame(const InternalName& object) {
  MainMemObjFrame* frame = frameManager->allocateObjFrame();
  if (!frame) return nullptr;
  frameManager->insertObjFrame(object, frame);
  return frame;
}

// The column count includes the result column: callers pass n + 1 and the identifier carries it as
// its arity. A method with two arguments thus gets an identifier of arity 3, from which the type
// check recovers the 2.
MainMemParamFrame* MainMemOM::createParamFrame(int columns, InternalName& id) {
  auto* frame = new (std::nothrow) MainMemParamFrame(columns);
  if (!frame) {
    CentralErrorHandler.Report(NoParamFrame);
    return nullptr;
  }
  id = InternalName(keys.giveParameterKey(), InternalName::ParamFrameName, columns);
  frameManager->insertParamFrame(id, frame);
  return frame;
}

// For writers, which need a frame to put the fact in. Pure questions such as giveResult use
// findObjFrame instead, so that asking about an unknown object creates nothing.
MainMemObjFrame* MainMemOM::findOrCreateObjFrame(const InternalName& x) {
  MainMemObjFrame* frame = findObjFrame(x);
  return frame ? frame : createObjFrame(x);
}

// ---------------------------------------------------------------------------
// Delta recording helpers

int MainMemOM::insertDelta(const FSymbol& predicate, int n) {
  // Inserts the first n entries of deltaRow, so the caller must have filled them just before. A
  // delta predicate without a frame gets an empty one of its own arity through clearPredFrame,
  // which the second lookup then finds.
  MainMemPredFrame* frame = findPredFrame(predicate);
  if (!frame) {
    if (!clearPredFrame(predicate)) return 0;
    frame = findPredFrame(predicate);
  }
  return frame->insert(deltaRow.data(), n);
}

// Lays out one delta row as method, host, arguments, value; note that the method comes before the
// host. With n = 2 and a value the width is 5: entries 0 and 1 are method and host, 2 and 3 the
// arguments, 4 the value. Without a value the width is 4.
int MainMemOM::fillDeltaRow(const InternalName& method, const InternalName& host, InternalName* args, int n,
                            const InternalName* value) {
  int width = n + (value ? 3 : 2);
  // The buffer grows but is not cut back, so entries of an earlier, longer row may remain behind
  // this one. The returned width tells insertDelta how much of it counts.
  if (static_cast<int>(deltaRow.size()) < width) deltaRow.resize(width);
  deltaRow[0] = method;
  deltaRow[1] = host;
  std::copy(args, args + n, deltaRow.begin() + 2);
  if (value) deltaRow[n + 2] = *value;
  return width;
}

bool MainMemOM::factDelta(MethodType type, int n, FSymbol& predicate) const {
  // The range test must come before the array access, since the type is used directly as an index.
  // On false the caller's predicate is left as it was.
  if (!deltaRecord || type < 0 || type >= delta::Categories) return false;
  auto it = deltaRecord->methodDeltas[type].lookup(n);
  if (!it) return false;
  predicate = deltaRecord->methodDeltas[type].inf(it);
  return true;
}

bool MainMemOM::methodKeyDelta(MethodType type, int n, FSymbol& predicate) const {
  if (!deltaRecord || type < 0 || type >= delta::Categories) return false;
  const delta::ArityTable* table = deltaRecord->emptySetDeltas[type];
  // A type may have no arity table at all, unlike methodDeltas, where each type has a table that
  // may merely lack this arity.
  if (!table) return false;
  auto it = table->lookup(n);
  if (!it) return false;
  predicate = table->inf(it);
  return true;
}

int MainMemOM::recordFact(const InternalName& host, const InternalName& method, InternalName* args, int n,
                          MethodType type, const InternalName& value) {
  FSymbol predicate;
  if (!factDelta(type, n, predicate)) return 0;
  // The row is built in the shared buffer while the arguments of insertDelta are evaluated, so
  // nothing can overwrite it before it is copied into the frame.
  return insertDelta(predicate, fillDeltaRow(method, host, args, n, &value));
}

// Records that the host has an entry for this method and argument tuple, whatever its value. The
// row is therefore one column shorter than that of recordFact.
int MainMemOM::recordMethodKey(const InternalName& host, const InternalName& method, InternalName* args, int n,
                               MethodType type) {
  FSymbol predicate;
  if (!methodKeyDelta(type, n, predicate)) return 0;
  return insertDelta(predicate, fillDeltaRow(method, host, args, n, nullptr));
}

// Callers test the recording flag first, as the record is used here without a test of its own. The
// row pairs the object with itself, the reflexive subclass fact that isarelation also answers with
// yes.
void MainMemOM::recordNewObject(const InternalName& object) {
  if (!deltaRecord->newObjFlag) return;
  if (deltaRow.size() < 2) deltaRow.resize(2);
  deltaRow[0] = object;
  deltaRow[1] = object;
  insertDelta(deltaRecord->subclDelta, 2);
}

// ---------------------------------------------------------------------------
// Objects

int MainMemOM::addObject(const FSymbol& symbol, InternalName& object) {
  // An answer of 0 for a known symbol still hands its internal name back through object; it says
  // that nothing was added, not that the call failed.
  if (mapToInternalName(symbol, object)) return 0;
  // Strings keep their own type in the internal name, because the isa closure tells string members
  // by that type alone.
  auto type = symbol.getType() == InternalName::StringValue ? InternalName::StringValue : InternalName::Object;
  object = InternalName(keys.giveObjectKey(), type, 0);
  // Both directions are entered together, so that a name found from a symbol can also be turned
  // back into that symbol.
  nameTable.assign(symbol, object);
  inverseNameTable.assign(object, symbol);
  if (recording) recordNewObject(object);
  return 1;
}

// All terms of one functor share a parameter frame whose last column is the object of the term.
// For f(a,b) the functor is bound to a frame of 3 columns and the term is the row a, b, object.
int MainMemOM::addObject(const FSymbol& functor, InternalName* args, int n, InternalName& object) {
  InternalName params;
  MainMemParamFrame* frame = nullptr;
  if (mapToInternalName(functor, params)) {
    // A functor bound to something else than a parameter frame (a predefined
    // object entered under a symbol with arguments) names no terms.
    frame = findParamFrame(params);
    if (!frame) return 0;
  } else {
    frame = createParamFrame(n + 1, params);
    if (!frame) return 0;
    nameTable.assign(functor, params);
    inverseNameTable.assign(params, functor);
  }
  // An existing term is handed back through object and answered with 0, so equal arguments give
  // the same object each time.
  if (frame->appears(args, n, object)) return 0;
  // The arity n + 1 sets a term apart from a plain symbol, which has 0, and from a path object,
  // which has -1.
  InternalName created(keys.giveObjectKey(), InternalName::Object, n + 1);
  if (!frame->insert(args, n, created)) return 0;
  object = created;
  if (recording) recordNewObject(object);
  return 1;
}

// ---------------------------------------------------------------------------
// Predicates

int MainMemOM::addPredicate(const FSymbol& predicate, InternalName* args, int n) {
  MainMemPredFrame* frame = findPredFrame(predicate);
  if (frame) {
    // A 0-ary predicate is true as soon as its frame exists, so finding the frame means the fact
    // was already there. With arguments, a duplicate row is likewise no change.
    if (n == 0 || !frame->insert(args, n)) return 0;
  } else {
    frame = new (std::nothrow) MainMemPredFrame(n);
    if (!frame) {
      CentralErrorHandler.Report(NoPredFrame);
      return 0;
    }
    frameManager->insertPredFrame(predicate, frame);
    if (n > 0 && !frame->insert(args, n)) return 0;
  }
  if (!recording) return 1;
  // Looks up the delta predicate paired with this one. Rows go there unchanged, without the method
  // and host columns that method facts have.
  auto it = deltaRecord->predDeltas.lookup(predicate);
  if (!it) return 1;
  const FSymbol& recorded = deltaRecord->predDeltas.inf(it);
  // A 0-ary delta predicate holds by the existence of its frame alone,
  // which enabling the record removed.
  if (n == 0) {
    // Called for its side effect: with no frame present, clearPredFrame creates one, and that
    // makes the 0-ary delta predicate true.
    if (!findPredFrame(recorded)) clearPredFrame(recorded);
    return 1;
  }
  if (static_cast<int>(deltaRow.size()) < n) deltaRow.resize(n);
  std::copy(args, args + n, deltaRow.begin());
  insertDelta(recorded, n);
  return 1;
}

// ---------------------------------------------------------------------------
// Membership, subclass and parent facts

void MainMemOM::updateIsaInfo(RelationTable& table, const InternalName& object, const InternalName& cls) {
  NameSet* const* filed = table.lookup(cls);
  NameSet* members = filed ? *filed : nullptr;
  if (!members) {
    members = new NameSet;
    table.insert(cls, members);
  }
  members->insert(object);
}

// A direct fact is held twice: in the set named by the object's frame, for walks upward, and in
// the relation table chosen here, for walks downward. The kind selects both, and an unknown kind
// is refused before either is touched.
int MainMemOM::addIsaInfo(const InternalName& object, const InternalName& cls, InheritanceType kind) {
  MainMemObjFrame* frame = findOrCreateObjFrame(object);
  if (!frame) return 0;
  InternalName info;
  RelationTable* table = nullptr;
  switch (kind) {
    case InhMember: info = frame->getClassInfo(); table = &ClassToObjTable; break;
    case InhSubclass: info = frame->getSuperClassInfo(); table = &SuperClassToClassTable; break;
    case InhParent: info = frame->getParentInfo(); table = &ParentToChildTable; break;
    default: return 0;
  }
  // The answer has three cases: positive for a new element, 0 for a duplicate, negative when the
  // frame names no set yet. The last means the object's first fact of this kind, so a set is made
  // for it.
  if (const int added = frameManager->insertIntoSet(info, cls); added >= 0) {
    if (!added) return 0;
  } else {
    InternalName setName;
    if (!createSet(setName, cls)) return 0;
    // The frame is the way back to the new set, so its identifier must be stored there; otherwise
    // the next fact of this kind would start another set.
    switch (kind) {
      case InhMember: frame->changeClassInfo(setName); break;
      case InhSubclass: frame->changeSuperClassInfo(setName); break;
      default: frame->changeParentInfo(setName); break;
    }
  }
  updateIsaInfo(*table, object, cls);

  if (!recording) return 1;
  // Parent links have no delta predicate of their own; they are not recorded.
  if (!deltaRecord->isaFlag || kind == InhParent) return 1;
  // A subclass fact needs both flags, isaFlag from the test above and subclFlag here, while a
  // membership fact needs isaFlag alone.
  if (kind == InhSubclass && !deltaRecord->subclFlag) return 1;
  if (deltaRow.size() < 2) deltaRow.resize(2);
  deltaRow[0] = object;
  deltaRow[1] = cls;
  insertDelta(kind == InhMember ? deltaRecord->isaDelta : deltaRecord->subclDelta, 2);
  return 1;
}

// ---------------------------------------------------------------------------
// Method facts

void MainMemOM::updateMetaMethodInfo(const InternalName& host, const InternalName& method, int n, MethodType type) {
  MethodKey key(type, n, method);
  auto it = MethodsTable.lookup(key);
  NameSet* hosts = it ? MethodsTable.inf(it) : nullptr;
  if (!hosts) {
    hosts = new (std::nothrow) NameSet;
    if (!hosts) return;
    MethodsTable.insert(key, hosts);
  }
  hosts->insert(host);
}

// Builds the storage for a host's first entry of a method, so the slot must not exist yet. A
// functional value without arguments is stored directly; a set-valued one is stored as a set name.
// With arguments the slot names a parameter frame whose last column holds that value or set name.
int MainMemOM::extendOFrame(MainMemObjFrame* frame, const InternalName& method, InternalName* args, int n,
                            MethodType type, const InternalName& value) {
  InternalName stored = value;
  if (singleValued(type)) {
    if (n > 0) {
      MainMemParamFrame* params = createParamFrame(n + 1, stored);
      if (!params) return 0;
      params->insert(args, n, value);
    }
  } else {
    InternalName setName;
    if (!createSet(setName, value)) return 0;
    if (n > 0) {
      MainMemParamFrame* params = createParamFrame(n + 1, stored);
      if (!params) return 0;
      params->insert(args, n, setName);
    } else {
      stored = setName;
    }
  }
  return frame->insert(method, stored, type, n);
}

// Descends from the object frame to the slot, then for n > 0 to the argument row, then to the
// value or set. At the first level that is missing, the levels below it are created; a fact found
// complete answers 0.
int MainMemOM::addProperty(const InternalName& host, const InternalName& method, InternalName* args, int n,
                           MethodType type, const InternalName& value) {
  if (type < MtFunc || type > MtAttrSig) {
    CentralErrorHandler.Report(WrongMetType);
    return 0;
  }
  MainMemObjFrame* frame = findOrCreateObjFrame(host);
  if (!frame) return 0;

  int changed = 0;
  InternalName stored;
  if (frame->belongsTo(method, type, n, stored)) {
    if (n == 0 && stored.representsObject()) {
      // A second value of a single-valued method: the two values are one
      // object. The equality is only recorded here and applied later.
      if (stored == value) return 0;
      // A successful declaration counts as a change even though no method fact is stored, and it
      // returns before recordFact, so no delta row is written for it.
      return declareAsEqual(stored, value, 0) ? 1 : 0;
    }
    if (n == 0) {
      changed = frameManager->insertIntoSet(stored, value) > 0;
    } else {
      MainMemParamFrame* params = findParamFrame(stored);
      if (!params) return 0;
      InternalName result;
      // The result column tells the shapes apart: an object is the value of a functional method,
      // anything else is taken as the name of a set to extend.
      if (params->appears(args, n, result)) {
        if (result.representsObject()) {
          if (result == value) return 0;
          return declareAsEqual(result, value, 0) ? 1 : 0;
        }
        changed = frameManager->insertIntoSet(result, value) > 0;
      } else if (singleValued(type)) {
        changed = params->insert(args, n, value);
      } else {
        // A new argument tuple of a known set-valued method needs a set of its own. If m@(a)
        // already holds {x}, adding y for m@(b) makes a second set and a second row in the same
        // parameter frame.
        InternalName setName;
        if (!createSet(setName, value)) return 0;
        changed = 1;
        params->insert(args, n, setName);
      }
    }
  } else {
    // The slot is created before the host is indexed and recorded, so a failed creation leaves
    // neither an index entry nor a delta row for it.
    if (!extendOFrame(frame, method, args, n, type, value)) return 0;
    updateMetaMethodInfo(host, method, n, type);
    if (recording) recordMethodKey(host, method, args, n, type);
    changed = 1;
  }

  if (!changed) return 0;
  if (recording) recordFact(host, method, args, n, type, value);
  return 1;
}

int MainMemOM::copySet(set<InternalName>& values, MainMemSetFrame* frame) {
  int changed = 0;
  for (const InternalName& value : values)
    if (frame->insert(value)) changed = 1;
  return changed;
}

int MainMemOM::copySet(set<InternalName>& values, MainMemSetFrame* frame, const InternalName& host,
                       const InternalName& method, InternalName* args, int n, MethodType type) {
  FSymbol predicate;
  // The delta predicate depends on type and arity alone, so one lookup serves the whole set. With
  // values {a, b} and a frame already holding a, one row is written, for b, and the answer is 1.
  bool record = factDelta(type, n, predicate);
  int answer = 0;
  for (const InternalName& value : values) {
    if (!frame->insert(value)) continue;
    answer = 1;
    if (record) insertDelta(predicate, fillDeltaRow(method, host, args, n, &value));
  }
  return answer;
}

// Adds a whole set at once and refuses the functional types, which hold one value. The set may be
// empty: a method new to the host still gets its slot, with an empty set in it.
int MainMemOM::addProperty(const InternalName& host, const InternalName& method, InternalName* args, int n,
                           MethodType type, set<InternalName>& values) {
  if (type < MtSet || type > MtAttrSig || singleValued(type)) {
    CentralErrorHandler.Report(WrongMetType);
    return 0;
  }
  MainMemObjFrame* frame = findOrCreateObjFrame(host);
  if (!frame) return 0;

  auto copy = [&](MainMemSetFrame* target) {
    return recording ? copySet(values, target, host, method, args, n, type) : copySet(values, target);
  };

  InternalName stored;
  if (frame->belongsTo(method, type, n, stored)) {
    if (n == 0) {
      MainMemSetFrame* target = findSetFrame(stored);
      return target ? copy(target) : 0;
    }
    MainMemParamFrame* params = findParamFrame(stored);
    if (!params) return 0;
    InternalName setName;
    MainMemSetFrame* target = nullptr;
    if (params->appears(args, n, setName)) {
      target = findSetFrame(setName);
      if (!target) return 0;
    } else {
      target = createSetFrame(setName);
      if (!target) return 0;
      // The row is linked before the set is filled. That works because createSetFrame has already
      // filed the frame under setName, so copy fills the same frame the row refers to.
      params->insert(args, n, setName);
    }
    return copy(target);
  }

  InternalName setName;
  MainMemSetFrame* target = createSetFrame(setName);
  if (!target) return 0;
  // For n > 0 createParamFrame overwrites entry with the identifier of the parameter frame. The
  // set name is kept separately, since it still has to go into the result column.
  InternalName entry = setName;
  if (n > 0) {
    MainMemParamFrame* params = createParamFrame(n + 1, entry);
    if (!params) return 0;
    params->insert(args, n, setName);
  }
  frame->insert(method, entry, type, n);
  updateMetaMethodInfo(host, method, n, type);
  int keyRecorded = recording ? recordMethodKey(host, method, args, n, type) : 0;
  int answer = copy(target);
  // An empty set of values makes copy answer 0, although the method itself is new. A recorded key
  // row reports that change.
  return keyRecorded ? 1 : answer;
}

// ---------------------------------------------------------------------------
// Paths

int MainMemOM::addPath(const InternalName& host, const InternalName& method, InternalName* args, int n,
                       MethodType type, InternalName& result) {
  if (!singleValued(type)) {
    CentralErrorHandler.Report(WrongMetType);
    return 0;
  }
  MainMemObjFrame* frame = findOrCreateObjFrame(host);
  if (!frame) return 0;

  InternalName stored;
  if (frame->belongsTo(method, type, n, stored)) {
    if (n == 0) {
      if (stored.representsObject()) result = stored;
      return 0;
    }
    MainMemParamFrame* params = findParamFrame(stored);
    if (!params) return 0;
    InternalName value;
    if (params->appears(args, n, value)) {
      if (value.representsObject()) result = value;
      return 0;
    }
    // The arity -1 marks an object that has no symbol or term behind it. The two tables keep the
    // host and method it came from.
    result = InternalName(keys.giveObjectKey(), InternalName::Object, -1);
    PathMapper.insert(result, host);
    PathMethodTable.insert(result, method);
    if (!params->insert(args, n, result)) return 0;
  } else {
    result = InternalName(keys.giveObjectKey(), InternalName::Object, -1);
    PathMapper.insert(result, host);
    PathMethodTable.insert(result, method);
    if (!extendOFrame(frame, method, args, n, type, result)) return 0;
    updateMetaMethodInfo(host, method, n, type);
  }
  if (recording) recordFact(host, method, args, n, type, result);
  return 1;
}

// The reading counterpart of addPath: it creates no frame and no object. Its answer has another
// sense, 1 when a value was found rather than when something was added.
int MainMemOM::giveResult(const InternalName& host, const InternalName& method, InternalName* args, int n,
                          MethodType type, InternalName& result) {
  if (!singleValued(type)) {
    CentralErrorHandler.Report(WrongMetType);
    return 0;
  }
  MainMemObjFrame* frame = findObjFrame(host);
  InternalName stored;
  if (!frame || !frame->belongsTo(method, type, n, stored)) return 0;
  if (n == 0) {
    if (!stored.representsObject()) return 0;
    result = stored;
    return 1;
  }
  MainMemParamFrame* params = findParamFrame(stored);
  InternalName value;
  if (!params || !params->appears(args, n, value) || !value.representsObject()) return 0;
  result = value;
  return 1;
}

// ---------------------------------------------------------------------------
// Delta recording

int MainMemOM::clearPredFrame(const FSymbol& p) {
  MainMemPredFrame* frame = findPredFrame(p);
  if (!frame) {
    frame = new (std::nothrow) MainMemPredFrame(p.getArity());
    if (!frame) {
      CentralErrorHandler.Report(NoPredFrame);
      return 0;
    }
    frameManager->insertPredFrame(p, frame);
  }
  frame->clear();
  return 1;
}

void MainMemOM::dropPredFrame(const FSymbol& p) {
  MainMemPredFrame* frame = findPredFrame(p);
  if (!frame) return;
  // Taken out of the manager before it is freed, so that no lookup can reach a deleted frame.
  frameManager->deletePredFrame(p);
  delete frame;
}

namespace {

// Every delta predicate of a record in the order they are prepared and shown.
template <class Visit>
bool forEachDeltaPredicate(const delta& record, bool forShow, Visit visit) {
  for (int type = 0; type < delta::Categories; ++type) {
    for (auto it : record.methodDeltas[type].items())
      if (!visit(record.methodDeltas[type].inf(it))) return false;
    if (const delta::ArityTable* keysTable = record.emptySetDeltas[type])
      for (auto it : keysTable->items())
        if (!visit(keysTable->inf(it))) return false;
  }
  for (auto it : record.predDeltas.items())
    if (!visit(record.predDeltas.inf(it))) return false;
  if (record.isaFlag && !visit(record.isaDelta)) return false;
  // recordNewObject writes to subclDelta under newObjFlag alone, so preparing must empty that
  // predicate then as well, even if subclass facts are not recorded.
  bool subcl = forShow ? record.subclFlag : (record.subclFlag || record.newObjFlag);
  if (subcl && !visit(record.subclDelta)) return false;
  return true;
}

}  // namespace

int MainMemOM::enableDeltaPreds(delta* record) {
  // The record is kept by pointer, not copied, so it must stay alive until disableDeltaPreds.
  deltaRecord = record;
  if (!record) return 0;
  // Emptied: a 0-ary one is true while its frame exists, so it goes.
  auto empty = [this](const FSymbol& p) {
    if (p.getArity() > 0) return clearPredFrame(p) != 0;
    dropPredFrame(p);
    return true;
  };
  if (!forEachDeltaPredicate(*record, false, empty)) return 0;
  // The widest method row needs three entries beside the arguments: method, host and value. A
  // maxArity of 2 gives 5, just what fillDeltaRow then asks for; a negative maxArity counts as 0.
  deltaRow.assign(std::max(record->maxArity, 0) + 3, InternalName());
  // Set last, so that inserts start recording once every delta predicate is empty and the row
  // buffer is ready.
  recording = 1;
  return 1;
}

void MainMemOM::disableDeltaPreds() {
  deltaRecord = nullptr;
  recording = 0;
  // Swapping with a temporary gives the memory back, where clear would keep the capacity.
  std::vector<InternalName>().swap(deltaRow);
}

void MainMemOM::showDeltas() {
  if (!recording || !deltaRecord) return;
  debugChannel << "Delta predicate frames:" << "\n" << "\n";
  throughFormatter([this] {
    forEachDeltaPredicate(*deltaRecord, true, [this](const FSymbol& p) {
      // A 0-ary delta predicate without a fact has no frame, so a missing one is skipped and the
      // walk goes on.
      if (MainMemPredFrame* frame = findPredFrame(p)) {
        printPredFrame(p, frame);
        debugChannel << "\n";
      }
      return true;
    });
  });
}

}  // namespace tarno
