// Method entries of an object frame under a type and arity filter. Entries
// are ordered by type, arity and method, so the entries of one type (and
// arity) are one range of the frame: the iterator seeks its start and stops
// at its end.
#include "objectbase/OFrameIterator.h"

#include <climits>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

const Error OFrameIterator::InvalidUse(
    6, 6, Error::RealError, "InvalidUse",
    "Invalid use of OFrameIterator::atColumn(int), the result is \nan undefined object ",
    "OFrameIterator::atColumn(int) ", "");

OFrameIterator::OFrameIterator(Methods* methods, MethodType type, int arity)
    : methods(methods), arityFilter(arity), typeFilter(type), position(), current(0) {}

OFrameIterator::OFrameIterator(Methods* methods, MethodType type) : OFrameIterator(methods, type, -1) {}

OFrameIterator::OFrameIterator(Methods* methods) : OFrameIterator(methods, MtAny, -1) {}

void OFrameIterator::reinitialize(Methods* newMethods, MethodType type, int arity) {
  methods = newMethods;
  typeFilter = type;
  arityFilter = arity;
  position = nullptr;
  current = 0;
}

void OFrameIterator::reinitialize(Methods* newMethods, MethodType type) { reinitialize(newMethods, type, -1); }

void OFrameIterator::reinitialize(Methods* newMethods) { reinitialize(newMethods, MtAny, -1); }

bool OFrameIterator::passes(const MethodKey& key) const {
  return (typeFilter == MtAny || typeFilter == key.type) && (arityFilter == -1 || arityFilter == key.arity);
}

int OFrameIterator::settle() {
  for (; position; position = methods->next_item(position)) {
    currentKey = methods->key(position);
    if (passes(currentKey)) return current = 1;
    if (pastRange(currentKey)) break;
  }
  return current = 0;
}

bool OFrameIterator::pastRange(const MethodKey& key) const {
  if (typeFilter == MtAny) return false;
  if (key.type != typeFilter) return key.type > typeFilter;
  return arityFilter != -1 && key.arity > arityFilter;
}

int OFrameIterator::first() {
  if (!methods) {
    position = nullptr;
  } else if (typeFilter == MtAny) {
    position = methods->first_item();
  } else {
    static const InternalName lowest(INT_MIN, InternalName::PredicateSym, -128);
    const int arity = arityFilter == -1 ? SHRT_MIN : arityFilter;
    position = methods->locate_succ(MethodKey(static_cast<MethodType>(typeFilter), arity, lowest));
  }
  return settle();
}

int OFrameIterator::next() {
  if (!current) return 0;
  position = methods->next_item(position);
  return settle();
}

InternalName OFrameIterator::arrowMarker(int type) {
  static const InternalName* const markers[] = {
      &InternalName::funcDataSym,    &InternalName::setDataSym,    &InternalName::attrDataSym,
      &InternalName::funcInheritSym, &InternalName::setInheritSym, &InternalName::attrInheritSym,
      &InternalName::funcSignatureSym, &InternalName::setSignatureSym, &InternalName::attrSignatureSym};
  if (type >= MtFunc && type <= MtAttrSig) return *markers[type];
  return InternalName::UndefinedObject;
}

InternalName OFrameIterator::atColumn(int i) {
  if (current) {
    switch (i) {
      case 1:
        return currentKey.method;
      case 2:
        return methods->inf(position);
      case 3:
        return InternalName(currentKey.arity, InternalName::IntegerValue, 0);
      case 4:
        return arrowMarker(currentKey.type);
      default:
        break;
    }
  }
  CentralErrorHandler.Report(InvalidUse);
  return InternalName::UndefinedObject;
}

}  // namespace tarno
