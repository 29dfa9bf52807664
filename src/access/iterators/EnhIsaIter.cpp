// The isa iterators with closure. Every walk expands a class at most once,
// so a cycle of links ends and a lattice of classes stays linear in its links.
#include "access/iterators/EnhIsaIter.h"

#include <algorithm>

#include "access/OMAccess.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Answers isa atoms over the closure by repeating the access layer's direct match. With one side
// bound, first gathers the complete answer, sorts it and lets a cursor walk it. With both sides
// bound, a search runs upwards from the object and ends once the class is met. With both free, a
// left-bound iterator is restarted for one object after another. reinitialize only swaps the
// inputs, so first has to be called again before rows can be read.
const Error EnhIsaIter::InvalidUse(6, 109, Error::RealError, "InvalidUse",
                                   "Invalid Use of atColumn, the result is an UndefinedObject", "Subclass of EnhIsaIter",
                                   "");
const Error EnhIsaIter::InvalidInit(6, 110, Error::RealError, "InvalidInit",
                                    "Invalid initalisation of enhanced isa iterator", "Subclass of EnhIsaIter", "");

namespace {

// In a match, the undefined identifier marks the position to be filled in.
const InternalName& freePosition() { return InternalName::UndefinedObject; }

bool isBound(const InternalName& x) { return x != InternalName::UndefinedObject; }

}  // namespace

EnhIsaIter::EnhIsaIter(const InternalName& object, const InternalName& cls, InheritanceType inheritance,
                       OMAccess* access)
    : object(object),
      cls(cls),
      inheritance(inheritance),
      access(MemoryManager::lock(access)),
      directIter(nullptr),
      rowCurrent(0) {}

EnhIsaIter::~EnhIsaIter() {
  MemoryManager::release(directIter);
  MemoryManager::release(access);
}

void EnhIsaIter::reinitialize(const InternalName& newObject, const InternalName& newClass,
                              InheritanceType newInheritance, OMAccess* newAccess) {
  object = newObject;
  cls = newClass;
  inheritance = newInheritance;
  if (newAccess != access) {
    MemoryManager::lock(newAccess);
    MemoryManager::release(access);
    access = newAccess;
  }
  rowCurrent = 0;
}

bool EnhIsaIter::fits(bool objectBound, bool classBound) const {
  // Each kind's first() passes the binding it can handle; a missing access layer is reported in
  // the same way as a wrong binding.
  if (access && isBound(object) == objectBound && isBound(cls) == classBound) return true;
  CentralErrorHandler.Report(InvalidInit);
  return false;
}

InternalName EnhIsaIter::invalidUse() {
  CentralErrorHandler.Report(InvalidUse);
  return InternalName::UndefinedObject;
}

template <class F>
bool EnhIsaIter::direct(Iterator*& slot, const InternalName& a, const InternalName& b, InheritanceType kind, F each) {
  // The slot stays in use until the loop ends, so `each` must not start another match through it.
  // The walks therefore only note identifiers in the callback and match them later.
  slot = access->matchSpec(a, b, kind, slot);
  if (!slot) return false;
  for (int more = slot->first(); more; more = slot->next()) each(slot->atColumn(1), slot->atColumn(2));
  return true;
}

// ---------------------------------------------------------------------------

void EnhLeftIsaIter::computeIsaHierarchy() {
  clearRows();
  // Only the first step uses the requested inheritance; later ones follow linkKind. For a
  // membership, x in c and c below d gives c here and d in the loop.
  direct(directIter, object, freePosition(), inheritance,
         [&](const InternalName&, const InternalName& c) { collect(c); });
  std::vector<InternalName> work = result;
  while (!work.empty()) {
    const InternalName k = work.back();
    work.pop_back();
    direct(directIter, k, freePosition(), linkKind(), [&](const InternalName&, const InternalName& c) {
      // Only an identifier that is new to the answer is queued, which bounds the work even when
      // links form a cycle.
      if (collect(c)) work.push_back(c);
    });
  }
}

void EnhSetIsaIter::clearRows() {
  result.clear();
  collected.clear();
  mayRepeat = false;
  cursor = 0;
}

bool EnhSetIsaIter::collect(const InternalName& x) {
  if (!collected.try_emplace(x, 1).second) return false;
  result.push_back(x);
  return true;
}

int EnhSetIsaIter::startRows() {
  // The order keys sort as comp does; members read from one set come in
  // order already.
  const auto before = [](const InternalName& a, const InternalName& b) { return a.orderKey() < b.orderKey(); };
  if (!std::is_sorted(result.begin(), result.end(), before)) std::sort(result.begin(), result.end(), before);
  // unique removes only equal neighbours, so it has to follow the sort: a, b, a becomes a, a, b
  // and then a, b.
  if (mayRepeat) result.erase(std::unique(result.begin(), result.end()), result.end());
  // The table is needed only while gathering; from here on the rows are read from result.
  collected.clear();
  cursor = 0;
  return rowCurrent = result.empty() ? 0 : 1;
}

int EnhSetIsaIter::next() {
  if (!rowCurrent) return 0;
  // With 2 rows the cursor goes from 0 to 1 and answers 1, then to 2 and answers 0. rowCurrent
  // then keeps atColumn from indexing past the end.
  return rowCurrent = ++cursor < result.size() ? 1 : 0;
}

int EnhLeftIsaIter::first() {
  rowCurrent = 0;
  if (!fits(true, false)) return 0;
  computeIsaHierarchy();
  // An object counts as its own subclass even without links. It is added after the walk because
  // computeIsaHierarchy clears the rows, and collect drops it if a cycle has already brought it
  // in.
  if (inheritance == InhSubclass) collect(object);
  return startRows();
}

InternalName EnhLeftIsaIter::atColumn(int i) {
  if (!rowCurrent || i < 1 || i > 2) return invalidUse();
  return i == 1 ? object : result[cursor];
}

// ---------------------------------------------------------------------------

EnhRightIsaIter::~EnhRightIsaIter() { MemoryManager::release(secondIter); }

void EnhRightIsaIter::computeIsaHierarchy1() {
  clearRows();
  direct(directIter, freePosition(), cls, inheritance,
         [&](const InternalName& x, const InternalName&) { collect(x); });
  std::vector<InternalName> work = result;
  while (!work.empty()) {
    const InternalName k = work.back();
    work.pop_back();
    // The same inheritance fits every depth, since first() sends InhMember to computeIsaHierarchy2
    // and linkKind would give no other value here.
    direct(secondIter, freePosition(), k, inheritance, [&](const InternalName& x, const InternalName&) {
      if (collect(x)) work.push_back(x);
    });
  }
}

void EnhRightIsaIter::computeIsaHierarchy2() {
  clearRows();
  // Members are only gathered: a member of two of the classes is dropped
  // once sorted, without a table of those met.
  mayRepeat = true;
  direct(directIter, freePosition(), cls, InhMember,
         [&](const InternalName& x, const InternalName&) { result.push_back(x); });
  set<InternalName> expanded;
  // The class itself counts as expanded from the start, so a cycle leading back to it does not
  // gather its members again.
  expanded.insert(cls);
  set<InternalName> work;
  direct(directIter, freePosition(), cls, InhSubclass, [&](const InternalName& x, const InternalName&) {
    if (!expanded.member(x)) work.insert(x);
  });
  while (!work.empty()) {
    const InternalName k = work.choose();
    work.del(k);
    expanded.insert(k);
    // Two passes per class: its members go into the answer, and its subclasses go only into the
    // work set. Being a set, that holds a class reached by two routes just once while it waits.
    direct(secondIter, freePosition(), k, InhMember,
           [&](const InternalName& x, const InternalName&) { result.push_back(x); });
    direct(secondIter, freePosition(), k, InhSubclass, [&](const InternalName& x, const InternalName&) {
      if (!expanded.member(x)) work.insert(x);
    });
  }
}

int EnhRightIsaIter::first() {
  rowCurrent = 0;
  if (!fits(false, true)) return 0;
  if (inheritance == InhMember) {
    computeIsaHierarchy2();
  } else {
    computeIsaHierarchy1();
    if (inheritance == InhSubclass) collect(cls);
  }
  return startRows();
}

InternalName EnhRightIsaIter::atColumn(int i) {
  if (!rowCurrent || i < 1 || i > 2) return invalidUse();
  return i == 1 ? result[cursor] : cls;
}

// ---------------------------------------------------------------------------

FullySpecifiedIsaIter::~FullySpecifiedIsaIter() { MemoryManager::release(secondIter); }

bool FullySpecifiedIsaIter::holds() {
  // The reflexive case needs no link, so it is settled before any match.
  if (inheritance == InhSubclass && object == cls) return true;
  directIter = access->matchSpec(object, cls, inheritance, directIter);
  if (!directIter) return false;
  if (directIter->first()) return true;
  set<InternalName> search, expanded;
  // The direct classes are queued without comparing them with cls, because the match above has
  // just shown that no such direct link exists.
  direct(secondIter, object, freePosition(), inheritance,
         [&](const InternalName&, const InternalName& c) { search.insert(c); });
  bool found = false;
  while (!search.empty() && !found) {
    const InternalName k = search.choose();
    search.del(k);
    expanded.insert(k);
    // For x in c, c below d and d below e, asking for x in e starts with c, expands it to d, and
    // finds e while expanding d.
    direct(secondIter, k, freePosition(), linkKind(), [&](const InternalName&, const InternalName& c) {
      if (c == cls)
        found = true;
      else if (!expanded.member(c))
        search.insert(c);
    });
  }
  return found;
}

int FullySpecifiedIsaIter::first() {
  rowCurrent = 0;
  if (!fits(true, true)) return 0;
  return rowCurrent = holds() ? 1 : 0;
}

// There is a single row at most, so any step ends the walk.
int FullySpecifiedIsaIter::next() { return rowCurrent = 0; }

InternalName FullySpecifiedIsaIter::atColumn(int i) {
  if (!rowCurrent || i < 1 || i > 2) return invalidUse();
  return i == 1 ? object : cls;
}

// ---------------------------------------------------------------------------

UnspecifiedIsaIter::UnspecifiedIsaIter(const InternalName& object, const InternalName& cls,
                                       InheritanceType inheritance, OMAccess* access)
    : EnhIsaIter(object, cls, inheritance, access), inner(new EnhLeftIsaIter(object, cls, inheritance, access)) {}

UnspecifiedIsaIter::~UnspecifiedIsaIter() { MemoryManager::release(inner); }

int UnspecifiedIsaIter::settle(bool advance) {
  for (int more = advance ? directIter->next() : 1; more; more = directIter->next()) {
    currentObject = directIter->atColumn(1);
    // The inner iterator accepts only a bound object with a free class. For InhSubclass it has at
    // least the row of the object with itself, so no object is passed over.
    inner->reinitialize(currentObject, freePosition(), inheritance, access);
    if (inner->first()) return 1;
  }
  return 0;
}

int UnspecifiedIsaIter::first() {
  rowCurrent = 0;
  if (!fits(false, false)) return 0;
  // directIter carries the walk over all objects here. The isa matches run through the inner
  // iterator's own slot, so both walks can stay open together.
  directIter = access->iterateOverAllObjects(directIter);
  if (!directIter || !directIter->first()) return 0;
  return rowCurrent = settle(false);
}

int UnspecifiedIsaIter::next() {
  if (!rowCurrent) return 0;
  // The remaining classes of the current object come first; only then does settle step to another
  // object.
  if (inner->next()) return 1;
  return rowCurrent = settle(true);
}

InternalName UnspecifiedIsaIter::atColumn(int i) {
  if (!rowCurrent || i < 1 || i > 2) return invalidUse();
  return i == 1 ? currentObject : inner->atColumn(2);
}

}  // namespace tarno
