// Matching atoms against the object base: the iterator for each kind of atom
// and binding pattern, and the reuse of a caller's previous iterator. A
// previous iterator is reinitialised only when it is of exactly the class the
// new binding pattern calls for; otherwise it is released.
#include <typeinfo>

#include "access/OMAccess.h"
#include "access/iterators/CommonRefIter.h"
#include "access/iterators/EmptyIterator.h"
#include "access/iterators/EnhIsaIter.h"
#include "access/iterators/FuncOrPredIter.h"
#include "access/iterators/IsaIterator.h"
#include "access/iterators/LeftRefIter.h"
#include "access/iterators/RightRefIter.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

// `previous` reinitialised with `args` when its class is exactly T, else a
// new T (the previous one released).
template <class T, class... Args>
Iterator* reuseOrMake(Iterator* previous, const Args&... args) {
  if (previous && typeid(*previous) == typeid(T)) {
    static_cast<T*>(previous)->reinitialize(args...);
    return previous;
  }
  MemoryManager::release(previous);
  return new T(args...);
}

Iterator* dropped(Iterator* previous) {
  MemoryManager::release(previous);
  return nullptr;
}

bool isFreePosition(const InternalName& x) { return x == InternalName::UndefinedObject; }

bool isStoredType(MethodType type) { return type >= MtFunc && type <= MtAttrSig; }

bool isArithmeticType(MethodType type) { return type >= MtPlus && type <= MtDivide; }

bool validKind(InheritanceType kind) { return kind >= InhMember && kind <= InhParent; }

}  // namespace

Iterator* OMAccess::match(MethodType type, InternalName* pattern, int width, Iterator* previous) {
  // Every call answers a fresh iterator.
  MemoryManager::release(previous);
  if (inheritanceAccess) {
    inheritanceAccess = 0;
    Iterator* inherited = matchInherit(type, pattern, width, nullptr);
    inheritanceAccess = 1;
    if (inherited) return inherited;
  }
  if (signatureAccess) {
    signatureAccess = 0;
    Iterator* signatures = matchSig(type, pattern, width, nullptr);
    signatureAccess = 1;
    if (signatures) return signatures;
  }
  return matchBasic(type, pattern, width, nullptr);
}

Iterator* OMAccess::matchInherit(MethodType type, InternalName* pattern, int width, Iterator* previous) {
  MemoryManager::release(previous);
  // Inherited values exist only for data atoms, and only while a trigger
  // search runs.
  if (!searching || type < MtFunc || type > MtAttrInherit) return nullptr;
  // Once an inserting search has succeeded, its data atoms have no instances.
  if (successCount) return new EmptyIterator();
  return findTrigger(type, pattern, width);
}

Iterator* OMAccess::matchBasic(MethodType type, InternalName* pattern, int width, Iterator* previous) {
  // A pattern is never read beyond its width: a method atom has at least
  // host, method and result.
  const bool readable = pattern && width >= 3;
  if (isArithmeticType(type)) {
    MemoryManager::release(previous);
    return readable ? Arithmetic(pattern, 3, type) : nullptr;
  }
  if (!isStoredType(type) || !readable) {
    CentralErrorHandler.Report(WrongMetType);
    return dropped(previous);
  }
  if (!om) return dropped(previous);
  if (!isFreePosition(pattern[0])) return reuseOrMake<LeftRefIter>(previous, pattern, width, type, om);
  if (!isFreePosition(pattern[1])) return reuseOrMake<RightRefIter>(previous, pattern, width, type, om);
  return reuseOrMake<CommonRefIter>(previous, pattern, width, type, om);
}

namespace {

// An isa atom's iterator of one family (closure or direct), chosen by which of
// object and class are bound; a previous iterator of another family is
// reported and released.
template <class Family, class Left, class Unspec, class Right, class Full, class Source>
Iterator* isaMatch(const InternalName& object, const InternalName& cls, InheritanceType kind, Iterator* previous,
                   Source* source) {
  if (!validKind(kind)) {
    CentralErrorHandler.Report(OMAccess::WrongInhType);
    return dropped(previous);
  }
  if (previous && !previous->isA(Family::ClassName)) {
    CentralErrorHandler.Report(OMAccess::UnknownIterType);
    previous = dropped(previous);
  }
  if (!source) return dropped(previous);
  const bool objectFree = isFreePosition(object), classFree = isFreePosition(cls);
  if (!objectFree && classFree) return reuseOrMake<Left>(previous, object, cls, kind, source);
  if (objectFree && classFree) return reuseOrMake<Unspec>(previous, object, cls, kind, source);
  if (objectFree) return reuseOrMake<Right>(previous, object, cls, kind, source);
  return reuseOrMake<Full>(previous, object, cls, kind, source);
}

}  // namespace

Iterator* OMAccess::match(const InternalName& object, const InternalName& cls, InheritanceType kind,
                          Iterator* previous) {
  return isaMatch<EnhIsaIter, EnhLeftIsaIter, UnspecifiedIsaIter, EnhRightIsaIter, FullySpecifiedIsaIter>(
      object, cls, kind, previous, om ? this : nullptr);
}

Iterator* OMAccess::matchSpec(const InternalName& object, const InternalName& cls, InheritanceType kind,
                              Iterator* previous) {
  return isaMatch<IsaIterator, LeftSpecIsaIter, UnspecIsaIter, RightSpecIsaIter, FullySpecIsaIter>(
      object, cls, kind, previous, om);
}

Iterator* OMAccess::match(FSymbol predicate, InternalName* args, int n, Iterator* previous) {
  if (predicate.getType() == InternalName::BuiltInSym) return matchBuiltIn(predicate, args, n, previous);
  if (!om || n < 0 || (n > 0 && !args)) return dropped(previous);
  return reuseOrMake<FuncOrPredIter>(previous, args, n, MtPredicate, predicate, om);
}

Iterator* OMAccess::match(const InternalName& function, InternalName* args, int n, InternalName result,
                          Iterator* previous) {
  if (!om || n < 0 || (n > 0 && !args)) return dropped(previous);
  // The function's identifier has the fields of the function symbol.
  FSymbol symbol;
  static_cast<InternalName&>(symbol) = function;
  auto* term = new InternalName[n + 2];
  term[0] = function;
  for (int i = 0; i < n; ++i) term[i + 1] = args[i];
  term[n + 1] = result;
  Iterator* rows = reuseOrMake<FuncOrPredIter>(previous, term, n + 2, MtFunc, symbol, om);
  delete[] term;
  return rows;
}

}  // namespace tarno
