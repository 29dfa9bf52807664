// Isa atoms over the stored (direct) class links: memberships x : c,
// subclass links x :: c and document parent links. A row is (object, class).
// The four kinds differ by which of object and class are bound.
#pragma once

#include "access/iterators/MatchIterator.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class ObjectFrame;
class SetFrame;

class IsaIterator : public MatchIterator {
 public:
  static constexpr const char* ClassName = "IsaIterator";

  IsaIterator(const InternalName& object, const InternalName& cls, InheritanceType kind, OM* om);
  IsaIterator();

  InternalName atColumn(int i) override;
  // Every kind answers to the family's name only.
  bool isA(const std::string& name) const override { return name == ClassName; }
  // New inputs; the kind of iterator stays, whatever the binding pattern.
  virtual void reinitialize(const InternalName& object, const InternalName& cls, InheritanceType kind, OM* om);

  static const Error InvalidInit;

 protected:
  // Reports InvalidInit unless an object base is there and the binding of
  // object and class is the one the kind serves.
  bool fits(bool objectBound, bool classBound) const;
  // The set frame of x's direct links of the iterator's kind; null when x
  // has no frame or no such set.
  SetFrame* directLinks(const InternalName& x);

  InternalName object;
  InternalName cls;
  InheritanceType kind;
  ObjectFrame* objectFrame;
  SetFrame* setFrame;
  InternalName rowObject;
  InternalName rowClass;
};

// Both bound: one row when the link is stored.
class FullySpecIsaIter : public IsaIterator {
 public:
  using IsaIterator::IsaIterator;
  int first() override;
  int next() override;
};

// Object bound: its stored classes, superclasses or parents.
class LeftSpecIsaIter : public IsaIterator {
 public:
  using IsaIterator::IsaIterator;
  ~LeftSpecIsaIter() override;
  int first() override;
  int next() override;

 private:
  Iterator* setIter = nullptr;
};

// Class bound: its direct members, subclasses or children.
class RightSpecIsaIter : public IsaIterator {
 public:
  using IsaIterator::IsaIterator;
  ~RightSpecIsaIter() override;
  int first() override;
  int next() override;

 private:
  Iterator* setIter = nullptr;
};

// Both free: every stored link, objects in identifier order.
class UnspecIsaIter : public IsaIterator {
 public:
  using IsaIterator::IsaIterator;
  ~UnspecIsaIter() override;
  int first() override;
  int next() override;

 private:
  // From the object under objectIter on (after it when `advance`), the first
  // one with a link; false at the end of the objects.
  bool settle(bool advance);

  Iterator* objectIter = nullptr;
  Iterator* setIter = nullptr;
};

}  // namespace tarno
