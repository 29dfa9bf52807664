// Isa atoms over the transitive class hierarchy: memberships through chains
// of subclass links, the reflexive subclass closure, and chains of document
// parent links. Built on the access layer's direct isa match, whose
// iterators each kind keeps and hands back for reuse. A row is (object, class).
#pragma once

#include <vector>

#include "access/IdentifierTable.h"
#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/Iterator.h"
#include "platform/Containers.h"
#include "runtime/Error.h"

namespace tarno {

class OMAccess;

class EnhIsaIter : public Iterator {
 public:
  static constexpr const char* ClassName = "EnhIsaIter";

  // Takes a reference to the access layer.
  EnhIsaIter(const InternalName& object, const InternalName& cls, InheritanceType inheritance, OMAccess* access);
  ~EnhIsaIter() override;

  int width() const override { return 2; }
  // Every kind answers to the family's name only.
  bool isA(const std::string& name) const override { return name == ClassName; }
  // New inputs; the kind, its sets and its direct iterators stay for reuse.
  virtual void reinitialize(const InternalName& object, const InternalName& cls, InheritanceType inheritance,
                            OMAccess* access);

  static const Error InvalidUse;
  static const Error InvalidInit;

 protected:
  // Reports InvalidInit unless the binding of object and class is the one
  // the kind serves.
  bool fits(bool objectBound, bool classBound) const;
  // Reports InvalidUse; the answer is the undefined identifier.
  static InternalName invalidUse();
  // The rows of the direct isa match (a, b, kind), read through `slot`,
  // which is handed back to the match and takes the iterator it returns.
  // Calls `each` with the object and class of every row; false when the
  // match gave no iterator.
  template <class F>
  bool direct(Iterator*& slot, const InternalName& a, const InternalName& b, InheritanceType kind, F each);
  // The kind of link that leads further up (or down) from a class.
  InheritanceType linkKind() const { return inheritance == InhParent ? InhParent : InhSubclass; }

  InternalName object;
  InternalName cls;
  InheritanceType inheritance;
  OMAccess* access;
  Iterator* directIter;
  int rowCurrent;
};

// The kinds that compute their answer once and walk it: each identifier is
// collected once, and the rows come in ascending identifier order.
class EnhSetIsaIter : public EnhIsaIter {
 public:
  using EnhIsaIter::EnhIsaIter;

  int next() override;

 protected:
  // Sorts what was collected and positions on its first element.
  int startRows();
  void clearRows();
  // Adds x to the answer; false when it was there already.
  bool collect(const InternalName& x);

  std::vector<InternalName> result;
  IdentifierTable<char> collected;
  // Set when identifiers went into result without collect: startRows then
  // drops the repeated ones.
  bool mayRepeat = false;
  std::size_t cursor = 0;
};

// The classes (or superclasses, or ancestors) of a bound object, in
// identifier order, each once.
class EnhLeftIsaIter : public EnhSetIsaIter {
 public:
  using EnhSetIsaIter::EnhSetIsaIter;

  int first() override;
  InternalName atColumn(int i) override;
  virtual void computeIsaHierarchy();
};

// The members (or subclasses, or descendants) of a bound class, in
// identifier order, each once.
class EnhRightIsaIter : public EnhSetIsaIter {
 public:
  using EnhSetIsaIter::EnhSetIsaIter;
  ~EnhRightIsaIter() override;

  int first() override;
  InternalName atColumn(int i) override;
  // The subclasses or descendants of the class.
  virtual void computeIsaHierarchy1();
  // The members of the class and of all its subclasses.
  virtual void computeIsaHierarchy2();

 protected:
  Iterator* secondIter = nullptr;
};

// Both bound: one row when the relation holds in the closure.
class FullySpecifiedIsaIter : public EnhIsaIter {
 public:
  using EnhIsaIter::EnhIsaIter;
  ~FullySpecifiedIsaIter() override;

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;

 private:
  bool holds();

  Iterator* secondIter = nullptr;
};

// Both free: every object with its classes, objects in the order of the
// all-objects iterator.
class UnspecifiedIsaIter : public EnhIsaIter {
 public:
  UnspecifiedIsaIter(const InternalName& object, const InternalName& cls, InheritanceType inheritance,
                     OMAccess* access);
  ~UnspecifiedIsaIter() override;

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;

 private:
  // From the object under directIter on (after it when `advance`), the first
  // one with a row of the inner iterator.
  int settle(bool advance);

  EnhLeftIsaIter* inner;
  InternalName currentObject;
};

}  // namespace tarno
