// The stored signatures of a bound host's classes (the host and all its
// superclasses) that fit the atom's bound positions: a bound argument must be
// a subclass of the declared argument class, a bound result a superclass of
// the declared result class (of one member, for a set of result classes).
// Rows come class by class in identifier order, within a class in the order
// of the stored facts; they are not made unique here.
#pragma once

#include "access/iterators/EnhSigIter.h"
#include "platform/Containers.h"

namespace tarno {

class BasicLeftSigIter : public EnhSigIter {
 public:
  static constexpr const char* ClassName = "BasicLeftSigIter";

  // A free host is reported; the iterator then has no rows.
  BasicLeftSigIter(MethodType type, const InternalName* pattern, int width, OMAccess* access);
  ~BasicLeftSigIter() override;

  int first() override;
  int next() override;
  // Column 1 is the pattern's host; a free position shows the signature's
  // entry, a bound one the pattern's value.
  InternalName atColumn(int i) override;
  bool isA(const std::string& name) const override { return name == ClassName; }

  // Collects one stored-signature iterator per class that has rows.
  virtual void initialize();
  // Not offered: reported, nothing changes.
  virtual void cleanUp();
  // From the current signature row on, the next one that fits.
  virtual int nextMatch();
  virtual int matchIsOk();
  // a :: b in the reflexive closure; an undefined side is reported.
  virtual int isSubclassOf(InternalName a, InternalName b);
  // Not offered: reported, nothing changes.
  virtual void reinitialize(MethodType type, const InternalName* pattern, int width, OMAccess* access);

 private:
  // Makes the list element `at` current, on its first row.
  bool enter(leda_list<Iterator*>::item at);

  leda_list<Iterator*> signatures;
  leda_list<Iterator*>::item position = nullptr;
  Iterator* current = nullptr;
  int listRowsLeft = 0;
  Iterator* memberIter = nullptr;
  Iterator* testIter = nullptr;
};

}  // namespace tarno
