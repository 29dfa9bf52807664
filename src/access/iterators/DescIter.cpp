// Listing the method keys of objects.
#include "access/iterators/DescIter.h"

#include <cmath>

#include "access/OMAccess.h"
#include "objectbase/OFrameIterator.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Lists method keys by walking the properties iterator of a host and filtering each key with
// matchIsOk. The base class holds the inputs, the key iterator and column access; one subclass
// stays on a single host, the other moves `host` along an iterator over all objects. In both,
// first opens the keys and tests the one it lands on, and next searches on from there. Columns can
// be read only while rowCurrent is set.
const Error DescIter::InvalidInit(6, 9, Error::RealError, "InvalidInit", "Invalid initalisation of desc iterator",
                                  "Subclass of DescIter", "");
const Error DescIter::InvalidUse(6, 6, Error::RealError, "InvalidUse",
                                 "Invalid use of DescIter::atColumn(int), the result is an undefined object ",
                                 "::atColumn(int) ", "");

DescIter::DescIter(const InternalName& host, const InternalName& method, int arity, MethodType type,
                   OMAccess* access)
    : host(host), method(method), arity(arity), methodType(type), access(MemoryManager::lock(access)) {}

DescIter::~DescIter() {
  MemoryManager::release(properties);
  MemoryManager::release(access);
}

void DescIter::reinitialize(const InternalName& newHost, const InternalName& newMethod, int newArity,
                            MethodType type, OMAccess* newAccess) {
  host = newHost;
  method = newMethod;
  arity = newArity;
  methodType = type;
  // The new access layer is locked before the old one is released, and an unchanged one keeps the
  // reference already held.
  if (newAccess != access) {
    MemoryManager::lock(newAccess);
    MemoryManager::release(access);
    access = newAccess;
  }
  // Until first() runs again, next answers 0 and atColumn reports InvalidUse, so no row of the old
  // inputs can be read as one of the new.
  rowCurrent = 0;
}

bool DescIter::openProperties() {
  MemoryManager::release(properties);
  properties = access->iterateOverAllProperties(host, methodType);
  return properties && properties->first();
}

int DescIter::matchIsOk() {
  if (method != InternalName::UndefinedObject && properties->atColumn(1) != method) return 0;
  // The stored arity is a number object, so it is truncated and compared as a float: a key holding
  // 2 passes for arity 2 and fails for arity 1.
  if (arity != -1 && std::trunc(properties->atColumn(3).asNumber()) != static_cast<float>(arity)) return 0;
  if (methodType != MtAny && properties->atColumn(4) != OFrameIterator::arrowMarker(methodType)) return 0;
  return 1;
}

InternalName DescIter::atColumn(int i) {
  if (!rowCurrent || i < 1 || i > 4) {
    CentralErrorHandler.Report(InvalidUse);
    return InternalName::UndefinedObject;
  }
  switch (i) {
    case 1: return host;
    // The key iterator has the method in its column 1, while arity and arrow sit in columns 3 and
    // 4 just as in the row answered here.
    case 2: return properties->atColumn(1);
    default: return properties->atColumn(i);
  }
}

// ---------------------------------------------------------------------------

HostSpecDescIter::HostSpecDescIter(const InternalName& host, const InternalName& method, int arity,
                                   MethodType type, OMAccess* access)
    : DescIter(host, method, arity, type, access) {}

int HostSpecDescIter::first() {
  rowCurrent = 0;
  if (!access || host == InternalName::UndefinedObject) {
    CentralErrorHandler.Report(InvalidInit);
    return 0;
  }
  if (!openProperties()) return 0;
  // openProperties has already placed the iterator on the first key, so that key is tested before
  // nextMatch advances; calling nextMatch alone would lose it.
  return rowCurrent = matchIsOk() || nextMatch();
}

int HostSpecDescIter::nextMatch() {
  while (properties->next())
    if (matchIsOk()) return 1;
  return 0;
}

int HostSpecDescIter::next() {
  if (!rowCurrent) return 0;
  return rowCurrent = nextMatch();
}

// ---------------------------------------------------------------------------

UnSpecDescIter::UnSpecDescIter(const InternalName& host, const InternalName& method, int arity, MethodType type,
                               OMAccess* access)
    : DescIter(host, method, arity, type, access) {}

UnSpecDescIter::~UnSpecDescIter() { MemoryManager::release(objects); }

int UnSpecDescIter::first() {
  rowCurrent = 0;
  if (!access) {
    CentralErrorHandler.Report(InvalidInit);
    return 0;
  }
  objects = access->iterateOverAllObjects(objects);
  if (!objects || !objects->first()) return 0;
  // Whatever host was passed in is overwritten here, so this kind never restricts by host.
  host = objects->atColumn(1);
  if (!openProperties() && !nextNonEmptyPropsIter()) return 0;
  return rowCurrent = matchIsOk() || nextMatch();
}

int UnSpecDescIter::nextNonEmptyPropsIter() {
  while (objects->next()) {
    // `host` has to be set first, because openProperties reads it to choose the frame.
    host = objects->atColumn(1);
    if (openProperties()) return 1;
  }
  return 0;
}

int UnSpecDescIter::nextMatch() {
  // The second operand runs only when the current host has no more keys, and it leaves properties
  // on the next host's first key, so matchIsOk can test either outcome without another step.
  while (properties->next() || nextNonEmptyPropsIter())
    if (matchIsOk()) return 1;
  return 0;
}

int UnSpecDescIter::next() {
  if (!rowCurrent) return 0;
  return rowCurrent = nextMatch();
}

}  // namespace tarno
