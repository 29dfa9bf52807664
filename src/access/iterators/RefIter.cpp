// The row engine of the method-fact iterators.
#include "access/iterators/RefIter.h"

#include "objectbase/Frame.h"
#include "objectbase/OM.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Turns a method entry into rows by testing it against a pattern laid out as host, method,
// arguments, result. accessObjectFrame loads the entry's value and, when there are arguments,
// walks its parameter table through accessParameterFrame; resultMatches then decides on the value.
// inParams carries the position between calls, so a subclass must clear it when it moves to
// another host or method.
RefIter::RefIter(InternalName* pattern, int width, MethodType type, OM* om)
    : MatchIterator(width, om),
      pattern(copyPattern(pattern, width)),
      ready(0),
      inParams(0),
      objectFrame(nullptr),
      parameterFrame(nullptr),
      setFrame(nullptr),
      methodIter(nullptr),
      paramIter(nullptr),
      type(type),
      argsBound(1),
      methodBound(0) {
  readPattern();
}

RefIter::RefIter() : RefIter(nullptr, 0, MtFunc, nullptr) {}

RefIter::~RefIter() {
  delete[] pattern;
  MemoryManager::release(methodIter);
  MemoryManager::release(paramIter);
}

// With width 3 the loop has no arguments to test and argsBound stays 1; with width 5 it tests
// pattern[2] and pattern[3].
void RefIter::readPattern() {
  method = columns > 1 ? pattern[1] : InternalName::UndefinedObject;
  methodBound = !isFree(method);
  argsBound = 1;
  for (int i = 2; i <= columns - 2; ++i)
    if (isFree(pattern[i])) argsBound = 0;
}

void RefIter::reinitialize(InternalName* newPattern, int width, MethodType newType, OM* newOm) {
  replacePattern(pattern, columns, newPattern, width);
  columns = width;
  om = newOm;
  type = newType;
  ready = valid = inParams = 0;
  readPattern();
}

int RefIter::resultMatches() {
  const InternalName& r = pattern[columns - 1];
  if (value.getType() == InternalName::SetFrameName) {
    if (isFree(r)) return 1;
    setFrame = om->getSetFrame(value);
    if (!setFrame) return -1;
    // The set frame's lookup is the membership test: a failed lookup is final.
    if (!setFrame->appears(r)) return 0;
    // Overwrites the set's identifier with the member, so value must be loaded again before the
    // next test.
    value = r;
    return 1;
  }
  return isFree(r) || value == r ? 1 : 0;
}

int RefIter::accessObjectFrame() {
  if (methodBound) {
    if (!objectFrame->belongsTo(method, type, columns - 3, value)) {
      inParams = 0;
      return 0;
    }
  } else {
    // A free method relies on the subclass having placed methodIter on an entry.
    method = methodIter->atColumn(1);
    value = methodIter->atColumn(2);
  }
  if (!hasArguments()) {
    if (resultMatches() != 1) return 0;
    inParams = 1;
    return 1;
  }
  if (argsBound) {
    // A bound argument tuple is one lookup in the parameter table: at most
    // one row per method entry.
    if (inParams) return inParams = 0;
    parameterFrame = om->getParameterFrame(value);
    if (!parameterFrame || !parameterFrame->appears(pattern + 2, columns - 3, value)) return inParams = 0;
    if (resultMatches() != 1) return inParams = 0;
    return inParams = 1;
  }
  if (!inParams) {
    parameterFrame = om->getParameterFrame(value);
    if (!parameterFrame) return inParams = 0;
    paramIter = parameterFrame->getIterator(pattern + 2, boundPrefix(pattern + 2, columns - 3), paramIter);
    if (!paramIter || !paramIter->first()) return inParams = 0;
    return inParams = accessParameterFrame();
  }
  // Only value was reloaded above; paramIter kept its row, so the walk goes on where it stopped.
  if (paramIter->next()) return inParams = accessParameterFrame();
  return inParams = 0;
}

// Tests the current row before moving, so a caller advances first when that row was already
// served. Bound arguments behind a free one are compared here too.
int RefIter::accessParameterFrame() {
  do {
    bool agrees = true;
    for (int i = 2; i <= columns - 2 && agrees; ++i)
      if (!isFree(pattern[i]) && pattern[i] != paramIter->atColumn(i - 1)) agrees = false;
    if (agrees) {
      value = paramIter->atColumn(columns - 2);
      int answer = resultMatches();
      if (answer == 1) return 1;
      if (answer < 0) return 0;
    }
  } while (paramIter->next());
  return 0;
}

InternalName RefIter::atColumn(int i) {
  if (!ready || !valid || i < 1 || i > columns) return invalidUse();
  if (i == 1) return host;
  if (i == 2) return method;
  if (i == columns) return value;
  // For width 5, column 4 is pattern[3], or column 2 of the parameter row, which starts at the
  // first argument.
  if (argsBound) return pattern[i - 1];
  return paramIter->atColumn(i - 2);
}

}  // namespace tarno
