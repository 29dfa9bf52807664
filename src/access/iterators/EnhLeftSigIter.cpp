// Signature rows of a bound host, expanded along the class hierarchy.
#include "access/iterators/EnhLeftSigIter.h"

#include "access/OMAccess.h"
#include "access/iterators/BasicLeftSigIter.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Turns each declared signature row into the rows that follow from it by narrowing free arguments
// and widening a free result. first() takes a declared row from basic, initializeIsaIterators()
// places one iterator per free position, and settle() alternates stepIter() with the duplicate
// check until a new row turns up. positions is indexed like pattern, so entry i belongs to column
// i + 1, and a null entry means that no iterator drives that position.
EnhLeftSigIter::EnhLeftSigIter(MethodType type, const InternalName* pattern, int width, OMAccess* access)
    : EnhSigIter(type, pattern, width, access) {
  initialize();
}

EnhLeftSigIter::~EnhLeftSigIter() {
  cleanUp();
  MemoryManager::release(memberIter);
}

void EnhLeftSigIter::initialize() {
  basic = new BasicLeftSigIter(methodType, pattern, columns, access);
  positions.assign(static_cast<std::size_t>(columns), nullptr);
}

// Afterwards first() returns 0 until initialize() has made a new basic iterator. memberIter is
// left alone here and goes in the destructor.
void EnhLeftSigIter::cleanUp() {
  MemoryManager::release(basic);
  basic = nullptr;
  cleanUpIsaIterators();
  positions.clear();
  for (cArray<InternalName>* row : usedRows) MemoryManager::release(row);
  usedRows.clear();
}

void EnhLeftSigIter::cleanUpIsaIterators() {
  for (Iterator*& it : positions) {
    MemoryManager::release(it);
    it = nullptr;
  }
}

void EnhLeftSigIter::reinitialize(MethodType, const InternalName*, int, OMAccess*) {
  reportSigFault(SigFault::NotImplemented);
}

bool EnhLeftSigIter::resultIsSet() { return basic->atColumn(columns).getType() == InternalName::SetFrameName; }

int EnhLeftSigIter::initializeIsaIterators() {
  // The position iterators are handed back to the access layer for reuse:
  // each free position keeps the iterator class it needs from row to row.
  const InternalName free = InternalName::UndefinedObject;
  // Arguments lie between method and result: with columns = 5 the loop visits positions 2 and 3,
  // and position 4 is the result, handled below.
  for (int i = 2; i <= columns - 2; ++i) {
    if (bound(i)) continue;
    Iterator*& below = positions[static_cast<std::size_t>(i)];
    below = access->match(free, basic->atColumn(i + 1), InhSubclass, below);
    if (!below) {
      reportSigFault(SigFault::NoIterator);
      return 0;
    }
    if (!below->first()) return 0;
  }
  const int last = columns - 1;
  if (bound(last)) return 1;
  Iterator*& above = positions[static_cast<std::size_t>(last)];
  InternalName declared = basic->atColumn(columns);
  if (resultIsSet()) {
    memberIter = access->getSetIterator(declared, memberIter);
    if (!memberIter) return 0;
    if (!memberIter->first()) {
      // No result classes: the row shows the set itself.
      MemoryManager::release(above);
      // The null entry makes stepIter() pass over the result and atColumn() read it from the
      // signature row.
      above = nullptr;
      return 1;
    }
    declared = memberIter->atColumn(1);
  }
  above = access->match(declared, free, InhSubclass, above);
  if (!above) {
    reportSigFault(SigFault::NoIterator);
    return 0;
  }
  return above->first();
}

// With values a1, a2 and b1, b2 for two free arguments, the step from (a2,b1) finds position 2
// used up, puts it back to a1 and moves position 3 to b2, giving (a1,b2).
int EnhLeftSigIter::stepIter(int i) {
  for (int j = i; j >= 2 && j < columns; ++j) {
    Iterator* it = positions[static_cast<std::size_t>(j)];
    if (!it) continue;
    if (it->next()) return 1;
    // A used-up result iterator goes on to the next class of the declared set. The arguments were
    // already reset on the way here, so they run through again for that class.
    if (j == columns - 1 && resultIsSet() && memberIter->next()) {
      Iterator*& above = positions[static_cast<std::size_t>(j)];
      above = access->match(memberIter->atColumn(1), InternalName::UndefinedObject, InhSubclass, above);
      if (above && above->first()) return 1;
      return 0;
    }
    // This digit turns over: back to its first value, carry to the next.
    it->first();
  }
  return 0;
}

int EnhLeftSigIter::matchHasNotBeenUsed() {
  auto* row = new cArray<InternalName>(columns, 1);
  const int wasCurrent = rowCurrent;
  // atColumn() refuses to read while rowCurrent is 0, as first() and next() leave it during
  // settle(), so the flag is raised just for this copy.
  rowCurrent = 1;
  for (int i = 1; i <= columns; ++i) (*row)[i] = atColumn(i);
  rowCurrent = wasCurrent;
  if (usedRows.member(row)) {
    MemoryManager::release(row);
    return 0;
  }
  usedRows.insert(row);
  return 1;
}

int EnhLeftSigIter::settle(bool step) {
  for (;;) {
    if (step) {
      if (!stepIter(2)) {
        // The next signature row that can be expanded.
        do {
          if (!basic->next()) return 0;
        } while (!initializeIsaIterators());
      }
    }
    // The first round may test a combination that first() has already placed; after a duplicate
    // every further round has to step, or the same row would be tested forever.
    step = true;
    if (matchHasNotBeenUsed()) return 1;
  }
}

int EnhLeftSigIter::first() {
  rowCurrent = more = 0;
  if (!basic) return 0;
  for (cArray<InternalName>* row : usedRows) MemoryManager::release(row);
  usedRows.clear();
  if (!basic->first()) return 0;
  // A first signature row that cannot be expanded does not end the walk.
  bool expanded = initializeIsaIterators();
  while (!expanded) {
    if (!basic->next()) return 0;
    expanded = initializeIsaIterators();
  }
  if (!settle(false)) return 0;
  rowCurrent = more = 1;
  return 1;
}

int EnhLeftSigIter::next() {
  if (!more) return 0;
  rowCurrent = 0;
  rowCurrent = settle(true);
  return rowCurrent;
}

InternalName EnhLeftSigIter::atColumn(int i) {
  if (!rowCurrent || i < 1 || i > columns) return invalidSigColumn();
  if (i == 1) return pattern[0];
  if (bound(i - 1)) return pattern[i - 1];
  if (i == 2) return basic->atColumn(2);
  Iterator* position = positions[static_cast<std::size_t>(i - 1)];
  // The result iterator was matched with the declared class on the left, so its superclasses are
  // in column 2; argument iterators have it on the right and give subclasses in column 1.
  if (i == columns) return position ? position->atColumn(2) : basic->atColumn(columns);
  return position->atColumn(1);
}

}  // namespace tarno
