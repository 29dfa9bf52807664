// Shared pieces of the signature iterators.
#include "access/iterators/EnhSigIter.h"

#include "access/OMAccess.h"
#include "access/iterators/MatchIterator.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Holds what the signature iterators share: a counted reference to the access layer, a private
// copy of the atom's pattern and the fault reports. The reference taken here is given back by the
// destructor or exchanged by replaceAccess(). A negative width counts as 0 wherever columns is
// set.
EnhMatchIterator::EnhMatchIterator(int width, OMAccess* access)
    : access(MemoryManager::lock(access)), columns(width < 0 ? 0 : width) {}

EnhMatchIterator::~EnhMatchIterator() { MemoryManager::release(access); }

void EnhMatchIterator::replaceAccess(OMAccess* newAccess) {
  if (newAccess == access) return;
  // Locking the new layer before releasing the old one keeps it alive even if the old layer held
  // the last other reference to it.
  MemoryManager::lock(newAccess);
  MemoryManager::release(access);
  access = newAccess;
}

EnhSigIter::EnhSigIter(MethodType type, const InternalName* pattern, int width, OMAccess* access)
    : EnhMatchIterator(width, access), methodType(type), pattern(copyPattern(pattern, columns)) {}

EnhSigIter::~EnhSigIter() { delete[] pattern; }

void EnhSigIter::replacePattern(MethodType type, const InternalName* newPattern, int width) {
  // The call needs the old width as well as the new one, so columns may change only afterwards.
  // The qualifier is required because this method hides the free function of the same name.
  tarno::replacePattern(pattern, columns, newPattern, width < 0 ? 0 : width);
  columns = width < 0 ? 0 : width;
  methodType = type;
}

void reportSigFault(SigFault fault, const char* place) {
  struct Text {
    int number;
    const char* id;
    const char* message;
  };
  static const Text texts[] = {
      {104, "NotImplemented", "method is not yet implemented"},
      {105, "Couldn't get Iterator", "no Iterator was returned"},
      {106, "IllegalCall", "at least one parameter was an undefined object"},
      {109, "InvaliddUse", "Invalid Use of method, the result is an UndefinedObject"},
      {116, "IllegalArgument", "The first argument cannot be used in the construction of this Iterator"},
  };
  // The enum value is the index, so the table must keep the order of SigFault: InvalidUse is 3 and
  // selects number 109.
  const Text& text = texts[static_cast<int>(fault)];
  CentralErrorHandler.Report(Error(6, text.number, Error::RealError, text.id, text.message, place, ""));
}

InternalName invalidSigColumn() {
  reportSigFault(SigFault::InvalidUse);
  return InternalName::UndefinedObject;
}

}  // namespace tarno
