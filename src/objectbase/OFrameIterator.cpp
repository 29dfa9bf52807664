// Method entries of an object frame under a type and arity filter. Entries
// are ordered by type, arity and method, so the entries of one type (and
// arity) are one range of the frame: the iterator seeks its start and stops
// at its end.
#include "objectbase/OFrameIterator.h"

#include <climits>

#include "objectbase/MainMemObjFrame.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

// Reported by atColumn when no entry is current or the column is not 1 to 4; the caller still gets
// UndefinedObject.
const Error OFrameIterator::InvalidUse(
    6, 6, Error::RealError, "InvalidUse",
    "Invalid use of OFrameIterator::atColumn(int), the result is \nan undefined object ",
    "OFrameIterator::atColumn(int) ", "");

OFrameIterator::OFrameIterator(Methods* methods, MethodType type, int arity)
    : methods(methods), arityFilter(arity), typeFilter(type), position(), current(0) {}

OFrameIterator::OFrameIterator(Methods* methods, MethodType type) : OFrameIterator(methods, type, -1) {}

OFrameIterator::OFrameIterator(Methods* methods) : OFrameIterator(methods, MtAny, -1) {}

// The dictionary stays null here: a non-null frame is what makes first and next read by key.
OFrameIterator::OFrameIterator(OfFrame of, MethodType type, int arity) : OFrameIterator(nullptr, type, arity) {
  frame = of.frame;
}

void OFrameIterator::reinitialize(OfFrame of, MethodType type, int arity) {
  reinitialize(nullptr, type, arity);
  // Set after the call above, which resets frame to null.
  frame = of.frame;
}

void OFrameIterator::reinitialize(Methods* newMethods, MethodType type, int arity) {
  methods = newMethods;
  frame = nullptr;
  typeFilter = type;
  arityFilter = arity;
  position = nullptr;
  // With current at 0, next answers 0 until first has found an entry.
  current = 0;
}

void OFrameIterator::reinitialize(Methods* newMethods, MethodType type) { reinitialize(newMethods, type, -1); }

void OFrameIterator::reinitialize(Methods* newMethods) { reinitialize(newMethods, MtAny, -1); }

bool OFrameIterator::passes(const MethodKey& key) const {
  return (typeFilter == MtAny || typeFilter == key.type) && (arityFilter == -1 || arityFilter == key.arity);
}

int OFrameIterator::settle() {
  // A null position ends the loop before methods is touched, so first may come here without a
  // dictionary. Entries that fail the filters but lie before the range's end are stepped over.
  for (; position; position = methods->next_item(position)) {
    currentKey = methods->key(position);
    if (passes(currentKey)) return current = 1;
    if (pastRange(currentKey)) break;
  }
  return current = 0;
}

bool OFrameIterator::pastRange(const MethodKey& key) const {
  // Without a type filter the wanted arity can recur under a later type, so the reading must go on
  // to the last entry.
  if (typeFilter == MtAny) return false;
  // Type decides before arity. For type 2 and arity 1, the key (1, 5) is not past the range, while
  // (2, 2) and (3, 0) are.
  if (key.type != typeFilter) return key.type > typeFilter;
  return arityFilter != -1 && key.arity > arityFilter;
}

MethodKey OFrameIterator::rangeStart() const {
  static const InternalName lowest(INT_MIN, InternalName::PredicateSym, -128);
  // Without an arity filter the range starts from the lowest short, ahead of the type's real
  // arities.
  const int arity = arityFilter == -1 ? SHRT_MIN : arityFilter;
  return MethodKey(static_cast<MethodType>(typeFilter), arity, lowest);
}

int OFrameIterator::settleInFrame(bool fromStart) {
  // Every arrow kind starts at the first entry.
  const bool fromFirst = fromStart && typeFilter == MtAny;
  MethodKey from = fromStart ? rangeStart() : currentKey;
  bool after = !fromStart;
  // The null start holds for the first step alone. Were it passed again after an entry rejected
  // for its arity, the loop would read the first entry forever. Later steps ask for the entry
  // strictly after `from`.
  for (MethodKey key; frame->entryFrom(fromFirst && !after ? nullptr : &from, after, key); from = key, after = true) {
    if (passes(key)) {
      currentKey = key;
      return current = 1;
    }
    if (pastRange(key)) break;
  }
  return current = 0;
}

int OFrameIterator::first() {
  if (frame) return settleInFrame(true);
  if (!methods) {
    position = nullptr;
  } else if (typeFilter == MtAny) {
    position = methods->first_item();
  } else {
    // Finds the first entry at or above the range start; it may already lie past the range, which
    // settle checks.
    position = methods->locate_succ(rangeStart());
  }
  return settle();
}

int OFrameIterator::next() {
  if (!current) return 0;
  if (frame) return settleInFrame(false);
  position = methods->next_item(position);
  return settle();
}

InternalName OFrameIterator::arrowMarker(int type) {
  static const InternalName* const markers[] = {
      &InternalName::funcDataSym,    &InternalName::setDataSym,    &InternalName::attrDataSym,
      &InternalName::funcInheritSym, &InternalName::setInheritSym, &InternalName::attrInheritSym,
      &InternalName::funcSignatureSym, &InternalName::setSignatureSym, &InternalName::attrSignatureSym};
  // The type code indexes the table directly, so the markers must stand in the order of the enum's
  // codes, counted from 0.
  if (type >= MtFunc && type <= MtAttrSig) return *markers[type];
  return InternalName::UndefinedObject;
}

InternalName OFrameIterator::atColumn(int i) {
  if (current) {
    switch (i) {
      case 1:
        return currentKey.method;
      case 2:
        if (frame) {
          // Preset so that the answer is defined if the frame gives no value for the key.
          InternalName value = InternalName::UndefinedObject;
          frame->valueOf(currentKey, value);
          return value;
        }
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
