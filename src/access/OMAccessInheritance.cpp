// Non-monotonic inheritance of values and the inheritance of signatures.
//
// A class c with c[m *-> v] gives each member o the value o[m -> v] and each
// subclass d the value d[m *-> v], unless o (or d) has a value of its own for
// m with those arguments. The evaluator brackets a trigger search with
// startSearch/stopSearch; in between, every data atom it matches goes through
// findTrigger, which looks for the values the atom's hosts would inherit and
// inserts them (stopping at the first success) or records them as triggers
// for stopSearch to insert.
#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

#include "access/OMAccess.h"
#include "access/Trigger.h"
#include "access/iterators/BigIterator.h"
#include "access/iterators/EnhLeftSigIter.h"
#include "access/iterators/EnhRightSigIter.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

const Error IllegalMethodType(6, 107, Error::RealError, "IllegalMethodType",
                              "the given MethodType could not be processed", "OMAccess::setCorrectTypes", "");

bool isSetValued(MethodType type) {
  return type == MtSet || type == MtAttr || type == MtSetInherit || type == MtAttrInherit;
}

bool isSetName(const InternalName& x) { return x.getType() == InternalName::SetFrameName; }

bool isFreePosition(const InternalName& x) { return x == InternalName::UndefinedObject; }

// A copy of the arguments for a trigger record, which owns it.
InternalName* copyArguments(const InternalName* args, int n) {
  auto* copy = new InternalName[static_cast<std::size_t>(n)];
  std::copy(args, args + n, copy);
  return copy;
}

using Rows = ManagedRef<Iterator>;

// Puts a pattern entry back when the search leaves the scope.
class RestoreEntry {
 public:
  explicit RestoreEntry(InternalName& entry) : entry(entry), saved(entry) {}
  ~RestoreEntry() { entry = saved; }
  RestoreEntry(const RestoreEntry&) = delete;
  RestoreEntry& operator=(const RestoreEntry&) = delete;

 private:
  InternalName& entry;
  InternalName saved;
};

}  // namespace

// ---------------------------------------------------------------------------
// Search control

int OMAccess::startSearch(int collect, int trace) {
  if (searching) return 0;
  tracingBeforeSearch = insertTracing;
  traceAllBeforeSearch = traceAll;
  if (trace) debugOn(nullptr);
  successCount = 0;
  if (collect) {
    killTriggerList();
    triggerList = new leda_list<Trigger>();
    insertAtOnce = 0;
  }
  searching = 1;
  return 1;
}

int OMAccess::stopSearch() {
  // The recorded facts are inserted while the search's tracing still holds.
  if (!insertAtOnce) {
    insertTriggerList();
    insertAtOnce = 1;
  }
  if (!searching) return 0;
  insertTracing = tracingBeforeSearch;
  traceAll = traceAllBeforeSearch;
  searching = 0;
  return 1;
}

int OMAccess::searchSuccessful() { return successCount; }

int OMAccess::clearSuccess() {
  const int count = successCount;
  successCount = 0;
  return count;
}

// ---------------------------------------------------------------------------
// The trigger search

void OMAccess::setCorrectTypes(MethodType type, MethodType& inheritable, InheritanceType& kind) {
  switch (type) {
    case MtFunc:
    case MtSet:
    case MtAttr:
      inheritable = static_cast<MethodType>(type + 3);
      kind = InhMember;
      return;
    case MtFuncInherit:
    case MtSetInherit:
    case MtAttrInherit:
      inheritable = type;
      kind = InhSubclass;
      return;
    default:
      CentralErrorHandler.Report(IllegalMethodType);
  }
}

set<InternalName>* OMAccess::findDirectSuperclasses(InternalName x, InheritanceType kind) {
  set<InternalName> classes;
  // A match without iterator means that x has no classes.
  if (Rows closure = Rows::adopt(match(x, InternalName::UndefinedObject, kind, nullptr))) {
    for (int more = closure->first(); more; more = closure->next()) {
      const InternalName c = closure->atColumn(2);
      if (c != x) classes.insert(c);
    }
  }
  return getLowestClasses(&classes);
}

Iterator* OMAccess::simpleFindTrigger(MethodType type, InternalName* pattern, int width) {
  if (!pattern || width < 3) return nullptr;
  MethodType inheritable = MtAny;
  InheritanceType kind = InhNone;
  setCorrectTypes(type, inheritable, kind);
  if (kind == InhNone) return nullptr;

  const InternalName host = pattern[0];
  RestoreEntry restoreHost(pattern[0]);
  RestoreEntry restoreResult(pattern[width - 1]);
  std::unique_ptr<set<InternalName>> classes(findDirectSuperclasses(host, kind));
  if (!classes) return nullptr;

  // A class first receives what it inherits itself. A class met again on
  // the way up lies on a cycle of links and is not completed twice.
  completing.insert(host);
  for (const InternalName& c : *classes) {
    if (completing.member(c) || (rememberCompleted && completed.member(c))) continue;
    pattern[0] = c;
    Iterator* rows = simpleFindTrigger(inheritable, pattern, width);
    if (successCount && insertAtOnce) {
      completing.del(host);
      return rows;
    }
    MemoryManager::release(rows);
    if (rememberCompleted) completed.insert(c);
  }
  completing.del(host);

  // Then the values of the classes, each row a candidate for the host.
  for (const InternalName& c : *classes) {
    pattern[0] = c;
    // A bound scalar result selects that value; a set value is read whole.
    if (isSetValued(type)) pattern[width - 1] = InternalName::UndefinedObject;
    Rows rows = Rows::adopt(match(inheritable, pattern, width, nullptr));
    if (!rows) continue;
    for (int more = rows->first(); more; more = rows->next()) {
      Iterator* inherited = insertionIsNew(rows.get(), host, width, type);
      if (!inherited) continue;
      ++successCount;
      if (insertAtOnce) return inherited;
      MemoryManager::release(inherited);
    }
  }
  return nullptr;
}

Iterator* OMAccess::insertionIsNew(Iterator* rows, InternalName host, int width, MethodType type) {
  if (!rows || width < 3) return nullptr;
  const int k = width - 3;
  std::vector<InternalName> own(static_cast<std::size_t>(width), InternalName::UndefinedObject);
  own[0] = host;
  own[1] = rows->atColumn(2);
  for (int i = 0; i < k; ++i) own[static_cast<std::size_t>(i) + 2] = rows->atColumn(i + 3);
  InternalName* args = k > 0 ? own.data() + 2 : nullptr;

  // Any value of the host's own for this method and these arguments blocks.
  if (Rows mine = Rows::adopt(match(type, own.data(), width, nullptr)); mine && mine->first()) return nullptr;

  // The inherited facts: the value, or each member of a set value.
  std::vector<InternalName> values;
  const InternalName value = rows->atColumn(width);
  if (isSetValued(type) && isSetName(value)) {
    if (Rows members = Rows::adopt(getSetIterator(value, nullptr)))
      for (int more = members->first(); more; more = members->next()) values.push_back(members->atColumn(1));
  } else {
    values.push_back(value);
  }

  if (!insertAtOnce && triggerList) {
    for (const InternalName& v : values)
      triggerList->append(Trigger(host, own[1], k > 0 ? copyArguments(args, k) : nullptr, k, type, v));
    return nullptr;
  }
  int inserted = 0;
  for (const InternalName& v : values)
    if (insertProp(host, own[1], args, k, type, v)) inserted = 1;
  if (!inserted) return nullptr;
  // The host's values for the method and arguments, the inherited included.
  return match(type, own.data(), width, nullptr);
}

namespace {

// While a search for one data atom runs, the classes completed without
// success are remembered (and forgotten when it ends).
class RememberCompleted {
 public:
  RememberCompleted(int& flag, set<InternalName>& completed) : flag(flag), completed(completed) {
    flag = 1;
    completed.clear();
  }
  ~RememberCompleted() {
    flag = 0;
    completed.clear();
  }
  RememberCompleted(const RememberCompleted&) = delete;
  RememberCompleted& operator=(const RememberCompleted&) = delete;

 private:
  int& flag;
  set<InternalName>& completed;
};

}  // namespace

Iterator* OMAccess::findTrigger(MethodType type, InternalName* pattern, int width) {
  if (!pattern || width < 3) return nullptr;
  RememberCompleted memo(rememberCompleted, completed);
  if (!isFreePosition(pattern[0])) return simpleFindTrigger(type, pattern, width);

  MethodType inheritable = MtAny;
  InheritanceType kind = InhNone;
  setCorrectTypes(type, inheritable, kind);
  if (kind == InhNone) return nullptr;

  RestoreEntry restoreHost(pattern[0]);
  auto found = ManagedRef<BigIterator>::adopt(new BigIterator());
  auto stopped = [this] { return successCount != 0 && insertAtOnce; };
  // One host tried: its rows (if any) join the answer.
  auto tryHost = [&](const InternalName& x) {
    pattern[0] = x;
    Iterator* rows = simpleFindTrigger(type, pattern, width);
    if (rows && !found->append(rows)) MemoryManager::release(rows);
  };

  if (isFreePosition(pattern[1])) {
    // Any method: every object may inherit something.
    Rows objects = Rows::adopt(iterateOverAllObjects(nullptr));
    if (!objects) return nullptr;
    for (int more = objects->first(); more && !stopped(); more = objects->next()) tryHost(objects->atColumn(1));
  } else {
    // The classes carrying the method pass it to their members and to their
    // subclasses; each host is tried once per role.
    Rows carriers = Rows::adopt(match(inheritable, pattern, width, nullptr));
    set<InternalName> members, subclasses;
    auto walk = [&](const InternalName& c, InheritanceType link, set<InternalName>& visited) {
      Rows below = Rows::adopt(match(InternalName::UndefinedObject, c, link, nullptr));
      if (!below) return;
      for (int more = below->first(); more && !stopped(); more = below->next()) {
        const InternalName x = below->atColumn(1);
        if (visited.member(x)) continue;
        visited.insert(x);
        tryHost(x);
      }
    };
    if (carriers) {
      for (int more = carriers->first(); more && !stopped(); more = carriers->next()) {
        const InternalName c = carriers->atColumn(1);
        walk(c, kind, members);
        if (kind == InhMember && !stopped()) walk(c, InhSubclass, subclasses);
      }
    }
  }
  if (!found->first()) return nullptr;
  return found.detach();
}

// ---------------------------------------------------------------------------
// Signature atoms

Iterator* OMAccess::matchSig(MethodType type, InternalName* pattern, int width, Iterator* previous) {
  if (type < MtFuncSig || type > MtAttrSig || !om || !pattern || width < 3) {
    MemoryManager::release(previous);
    return nullptr;
  }
  if (!isFreePosition(pattern[0])) {
    MemoryManager::release(previous);
    return new EnhLeftSigIter(type, pattern, width, this);
  }
  if (previous && typeid(*previous) == typeid(EnhRightSigIter)) {
    static_cast<EnhRightSigIter*>(previous)->reinitialize(type, pattern, width, this);
    return previous;
  }
  MemoryManager::release(previous);
  return new EnhRightSigIter(type, pattern, width, this);
}

}  // namespace tarno
