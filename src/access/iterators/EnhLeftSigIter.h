// The signatures of a bound host with their free positions expanded: each
// free argument ranges over the declared argument class and its subclasses,
// a free result over the declared result class and its superclasses (for a
// set of result classes: member by member). The combinations of one
// signature row are counted like an odometer, first argument fastest,
// result slowest, each position in identifier order; a row equal to one
// delivered before in the same walk is skipped.
#pragma once

#include <vector>

#include "access/iterators/EnhSigIter.h"
#include "objectbase/cArray.h"
#include "platform/Containers.h"

namespace tarno {

class BasicLeftSigIter;

class EnhLeftSigIter : public EnhSigIter {
 public:
  static constexpr const char* ClassName = "EnhLeftSigIter";

  EnhLeftSigIter(MethodType type, const InternalName* pattern, int width, OMAccess* access);
  ~EnhLeftSigIter() override;

  // Starts the walk afresh (the rows remembered so far are forgotten).
  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  bool isA(const std::string& name) const override { return name == ClassName; }

  virtual void initialize();
  // Releases the signature rows, the position iterators and the rows
  // delivered so far.
  virtual void cleanUp();
  // The next combination, from position i on; 0 when all are used up.
  virtual int stepIter(int i);
  // Puts every free position on the first value the current signature row
  // allows; 0 when a position has none.
  virtual int initializeIsaIterators();
  virtual void cleanUpIsaIterators();
  // Remembers the current row; 0 when it was delivered before.
  virtual int matchHasNotBeenUsed();
  // Not offered: reported, nothing changes.
  virtual void reinitialize(MethodType type, const InternalName* pattern, int width, OMAccess* access);

 private:
  // The current signature row declares a set of result classes.
  bool resultIsSet();
  // From the current combination on (after it when `step`), the first one
  // not delivered before, going on to later signature rows.
  int settle(bool step);

  BasicLeftSigIter* basic = nullptr;
  std::vector<Iterator*> positions;
  set<cArray<InternalName>*> usedRows;
  Iterator* memberIter = nullptr;
};

}  // namespace tarno
