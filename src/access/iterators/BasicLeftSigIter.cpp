// Stored signatures along the superclasses of a host.
#include "access/iterators/BasicLeftSigIter.h"

#include <vector>

#include "access/OMAccess.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

bool isSetName(const InternalName& x) { return x.getType() == InternalName::SetFrameName; }

}  // namespace

// Pattern index i corresponds to iterator column i + 1: host, method, arguments, then the result
// last, hence at least three columns. After a rejected pattern the signature list stays empty and
// first() returns 0.
BasicLeftSigIter::BasicLeftSigIter(MethodType type, const InternalName* pattern, int width, OMAccess* access)
    : EnhSigIter(type, pattern, width, access) {
  if (columns < 3 || !bound(0)) {
    reportSigFault(SigFault::IllegalArgument, "BasicLeftSigIter::BasicLeftSigIter");
    return;
  }
  initialize();
}

BasicLeftSigIter::~BasicLeftSigIter() {
  for (Iterator* it : signatures) MemoryManager::release(it);
  MemoryManager::release(memberIter);
  MemoryManager::release(testIter);
}

void BasicLeftSigIter::initialize() {
  if (!access) return;
  Iterator* closure = access->match(pattern[0], InternalName::UndefinedObject, InhSubclass, nullptr);
  if (!closure) {
    reportSigFault(SigFault::NoIterator);
    return;
  }
  // The signatures of each class: method as the atom has it, the rest free.
  std::vector<InternalName> signature(static_cast<std::size_t>(columns), InternalName::UndefinedObject);
  signature[1] = pattern[1];
  for (int more = closure->first(); more; more = closure->next()) {
    signature[0] = closure->atColumn(2);
    Iterator* rows = access->matchBasic(methodType, signature.data(), columns, nullptr);
    if (!rows) {
      reportSigFault(SigFault::NoIterator);
      break;
    }
    // Only iterators with rows are listed, and the list owns them until the destructor; one
    // without rows is released at once.
    if (rows->first())
      signatures.append(rows);
    else
      MemoryManager::release(rows);
  }
  MemoryManager::release(closure);
}

void BasicLeftSigIter::cleanUp() { reportSigFault(SigFault::NotImplemented); }

void BasicLeftSigIter::reinitialize(MethodType, const InternalName*, int, OMAccess*) {
  reportSigFault(SigFault::NotImplemented);
}

bool BasicLeftSigIter::enter(leda_list<Iterator*>::item at) {
  // Every listed iterator has rows; a second walk starts each one afresh.
  for (position = at; position; position = signatures.next_item(position)) {
    current = signatures.inf(position);
    if (current->first()) return true;
  }
  current = nullptr;
  // Clearing this makes later nextMatch() calls return 0 before they touch the null current.
  listRowsLeft = 0;
  return false;
}

int BasicLeftSigIter::first() {
  rowCurrent = more = 0;
  listRowsLeft = 1;
  if (!enter(signatures.first_item())) return 0;
  // enter() already stands on a row, which must be tested before nextMatch() moves on, or the
  // first signature would be lost.
  if (matchIsOk() || nextMatch()) rowCurrent = more = 1;
  return rowCurrent;
}

int BasicLeftSigIter::next() {
  if (!more) return 0;
  rowCurrent = nextMatch();
  return rowCurrent;
}

int BasicLeftSigIter::nextMatch() {
  if (!listRowsLeft) return 0;
  for (;;) {
    // When a class runs out, enter() lands on the first row of the next one, and that row is
    // tested below like any other.
    if (!current->next() && !enter(signatures.next_item(position))) return 0;
    if (matchIsOk()) return 1;
  }
}

int BasicLeftSigIter::matchIsOk() {
  if (!current) return 0;
  if (bound(1) && current->atColumn(2) != pattern[1]) return 0;
  const int last = columns - 1;
  if (bound(last)) {
    const InternalName declared = current->atColumn(columns);
    if (isSetName(declared)) {
      // memberIter is still walking while isSubclassOf matches anew into testIter, so each needs
      // its own field. One fitting member is enough: with person asked, a declared set of car and
      // student fits if student is a subclass of person.
      memberIter = access->getSetIterator(declared, memberIter);
      bool fits = false;
      if (memberIter)
        for (int m = memberIter->first(); m && !fits; m = memberIter->next())
          fits = isSubclassOf(memberIter->atColumn(1), pattern[last]);
      if (!fits) return 0;
    } else if (!isSubclassOf(declared, pattern[last])) {
      return 0;
    }
  }
  // Arguments lie between method and result: with four columns last is 3, so only pattern[2] is
  // compared, with column 3. Here the pattern's value is the subclass side, the reverse of the
  // result test.
  for (int i = 2; i < last; ++i)
    if (bound(i) && !isSubclassOf(pattern[i], current->atColumn(i + 1))) return 0;
  return 1;
}

int BasicLeftSigIter::isSubclassOf(InternalName a, InternalName b) {
  if (a == InternalName::UndefinedObject || b == InternalName::UndefinedObject) {
    reportSigFault(SigFault::IllegalCall, "BasicLeftSigIter::isSubclassOf");
    return 0;
  }
  testIter = access->match(a, b, InhSubclass, testIter);
  if (!testIter) {
    reportSigFault(SigFault::NoIterator);
    return 0;
  }
  return testIter->first();
}

InternalName BasicLeftSigIter::atColumn(int i) {
  // After the last row current is null; the rowCurrent test keeps a free column from reading
  // through it.
  if (!rowCurrent || i < 1 || i > columns) return invalidSigColumn();
  if (i == 1) return pattern[0];
  if (bound(i - 1)) return pattern[i - 1];
  return current->atColumn(i);
}

}  // namespace tarno
