// The common base of the iterators that answer atoms from the stored facts:
// the row width, the object base they read and whether a row is current.
#pragma once

#include "objectbase/Iterator.h"
#include "runtime/Error.h"

namespace tarno {

class OM;

class MatchIterator : public Iterator {
 public:
  int width() const override { return columns; }

  static const Error InvalidUse;

 protected:
  MatchIterator(int width, OM* om) : columns(width), om(om), valid(0) {}
  MatchIterator() : columns(0), om(nullptr), valid(0) {}

  // Reports a column read outside a row or outside the width; the answer is
  // the undefined identifier.
  static InternalName invalidUse();

  int columns;
  OM* om;  // not referenced: the access layer that made the iterator holds the object base
  int valid;
};

// A copy of `width` pattern entries; null for an empty pattern.
InternalName* copyPattern(const InternalName* pattern, int width);

// Replaces `copy` (of `oldWidth` entries) by a copy of `pattern`, reusing its
// array when the widths agree.
void replacePattern(InternalName*& copy, int oldWidth, const InternalName* pattern, int width);

inline bool isFree(const InternalName& x) { return x == InternalName::UndefinedObject; }

// The number of leading entries of `pattern` (of n) that are bound: the
// stored rows that can agree are one range of the frame's ordered rows.
inline int boundPrefix(const InternalName* pattern, int n) {
  int bound = 0;
  while (bound < n && !isFree(pattern[bound])) ++bound;
  return bound;
}

}  // namespace tarno
