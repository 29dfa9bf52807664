// Predicate and function-term atoms.
#include "access/iterators/FuncOrPredIter.h"

#include "objectbase/Frame.h"
#include "objectbase/OM.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Delivers the stored tuples that agree with a predicate or function-term pattern. Each first()
// runs initialize(), which looks up the frame, obtains an iterator on it and notes whether the
// atom is fully bound, fully free or mixed. A fully bound atom is answered by the frame's
// appears(), a fully free one takes each row as it comes, and a mixed one filters rows through
// doesItMatch().
const Error FuncOrPredIter::InvalidMet(6, 8, Error::RealError, "",
                                       "Invalid use of FuncOrPredIter, got unknown MethodType",
                                       " RightRefIter::initialize() ", "");

FuncOrPredIter::FuncOrPredIter(InternalName* pattern, int width, MethodType type, const FSymbol& symbol, OM* om)
    : MatchIterator(width, om),
      pattern(copyPattern(pattern, width)),
      ready(0),
      predIter(nullptr),
      paramIter(nullptr),
      predicateFrame(nullptr),
      parameterFrame(nullptr),
      type(type),
      symbol(symbol),
      allBound(0),
      allFree(0) {}

FuncOrPredIter::~FuncOrPredIter() {
  delete[] pattern;
  MemoryManager::release(predIter);
  MemoryManager::release(paramIter);
}

// The old frame iterators are kept, and initialize() offers them to the frame for reuse. Clearing
// ready and valid blocks next() and atColumn() until first() has looked up the new atom.
void FuncOrPredIter::reinitialize(InternalName* newPattern, int width, MethodType newType, const FSymbol& newSymbol,
                                  OM* newOm) {
  replacePattern(pattern, columns, newPattern, width);
  columns = width;
  om = newOm;
  type = newType;
  symbol = newSymbol;
  ready = valid = 0;
}

int FuncOrPredIter::initialize() {
  ready = valid = 0;
  if (!om) return 0;
  if (type == MtPredicate) {
    predicateFrame = om->getPredicateFrame(symbol);
    if (!predicateFrame) return 0;
    predIter = predicateFrame->getIterator(pattern, boundPrefix(pattern, columns), predIter);
    if (!predIter) return 0;
  } else if (type == MtFunc) {
    if (!pattern) return 0;
    InternalName f;
    if (!om->mapToInternalName(symbol, f)) return 0;
    parameterFrame = om->getParameterFrame(f);
    if (!parameterFrame) return 0;
    // The pattern is f, a1..an, r, so the arguments start at index 1 and number columns - 2:
    // f(a,b) = r has width 4 and two arguments.
    paramIter = parameterFrame->getIterator(pattern + 1, boundPrefix(pattern + 1, columns - 2), paramIter);
    if (!paramIter) return 0;
  } else {
    CentralErrorHandler.Report(InvalidMet);
    return 0;
  }
  allBound = allFree = 1;
  for (int i = 0; i < columns; ++i) {
    if (isFree(pattern[i]))
      allBound = 0;
    else
      allFree = 0;
  }
  return ready = 1;
}

bool FuncOrPredIter::doesItMatch() {
  Iterator* it = rows();
  if (type == MtPredicate) {
    for (int i = 0; i < columns; ++i)
      if (!isFree(pattern[i]) && pattern[i] != it->atColumn(i + 1)) return false;
    return true;
  }
  // Stored rows hold a1..an, r without the function symbol, so pattern[1] is compared with column
  // 1. Index 0 is left out because the symbol already chose the frame.
  for (int i = 1; i < columns; ++i)
    if (!isFree(pattern[i]) && pattern[i] != it->atColumn(i)) return false;
  return true;
}

int FuncOrPredIter::first() {
  if (!initialize()) return 0;
  if (allBound) {
    // A 0-ary predicate holds by the existence of its frame.
    if (type == MtPredicate) return valid = columns == 0 || predicateFrame->appears(pattern, columns) ? 1 : 0;
    InternalName stored;
    // The lookup goes by the arguments alone and hands back the stored result, which must still
    // equal the one asked for.
    if (!parameterFrame->appears(pattern + 1, columns - 2, stored) || stored != pattern[columns - 1]) return 0;
    result = stored;
    return valid = 1;
  }
  valid = rows()->first();
  // next() refuses to move unless valid is 1, which the successful rows()->first() has just set.
  if (valid && !allFree && !doesItMatch()) valid = next();
  return valid;
}

int FuncOrPredIter::next() {
  if (!ready || !valid || allBound) return valid = 0;
  while (rows()->next())
    if (allFree || doesItMatch()) return valid = 1;
  return valid = 0;
}

InternalName FuncOrPredIter::atColumn(int i) {
  if (!valid || i < 1 || i > columns) return invalidUse();
  // A fully bound atom was answered without placing predIter on a row, so its columns come from
  // the pattern.
  if (type == MtPredicate) return allBound ? pattern[i - 1] : predIter->atColumn(i);
  if (allBound) return i == columns ? result : pattern[i - 1];
  if (i == 1) return symbol;
  return paramIter->atColumn(i - 1);
}

}  // namespace tarno
