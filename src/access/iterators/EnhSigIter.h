// The base of the signature iterators: signatures stored for a class hold
// for all its subclasses, with argument classes narrowed to their subclasses
// and the result class widened to its superclasses. A row has the columns
// of the atom's pattern: host, method, arguments, result.
#pragma once

#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/Iterator.h"

namespace tarno {

class OMAccess;

// An iterator over rows that the access layer derives on the spot.
class EnhMatchIterator : public Iterator {
 public:
  ~EnhMatchIterator() override;
  int width() const override { return columns; }

 protected:
  // Takes a reference to the access layer.
  EnhMatchIterator(int width, OMAccess* access);
  void replaceAccess(OMAccess* newAccess);

  OMAccess* access;
  int columns;
  // 1 after a successful first(); next() does nothing while it is 0.
  int more = 0;
  // 1 while a row is current: atColumn refuses to read otherwise.
  int rowCurrent = 0;
};

class EnhSigIter : public EnhMatchIterator {
 public:
  ~EnhSigIter() override;

 protected:
  // Copies the pattern (width entries).
  EnhSigIter(MethodType type, const InternalName* pattern, int width, OMAccess* access);
  // Takes over a new pattern and its width.
  void replacePattern(MethodType type, const InternalName* newPattern, int width);
  bool bound(int position) const { return pattern[position] != InternalName::UndefinedObject; }

  MethodType methodType;
  InternalName* pattern;
};

// The reports of the signature iterators.
enum class SigFault { NotImplemented, NoIterator, IllegalCall, InvalidUse, IllegalArgument };
void reportSigFault(SigFault fault, const char* place = "method");
// Reports InvalidUse; the answer is the undefined identifier.
InternalName invalidSigColumn();

}  // namespace tarno
