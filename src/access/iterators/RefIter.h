// The row engine shared by the iterators over stored method facts
// host[method@(a1..ak) arrow result]. A row is host, method, the arguments
// and the value. The subclasses differ only in how they step through the
// candidate hosts and methods: a bound host, the holders of a bound method,
// or every object.
#pragma once

#include "access/iterators/MatchIterator.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class ObjectFrame;
class ParameterFrame;
class SetFrame;

class RefIter : public MatchIterator {
 public:
  RefIter(InternalName* pattern, int width, MethodType type, OM* om);
  RefIter();
  ~RefIter() override;

  InternalName atColumn(int i) override;

  // Decides whether the current method entry of the current host gives a
  // row; for entries with arguments, moves on to the next agreeing row.
  virtual int accessObjectFrame();
  // From the parameter table's current row on, the first row that agrees
  // with the pattern.
  virtual int accessParameterFrame();
  virtual int initialize() = 0;
  // Serves a new pattern; the class stays, whatever the binding pattern.
  virtual void reinitialize(InternalName* pattern, int width, MethodType type, OM* om);

 protected:
  // Whether `value` answers the pattern's result: 1 (a member of a set value
  // becomes the value), 0, or -1 when a set value has no set frame.
  int resultMatches();
  bool hasArguments() const { return columns > 3; }

  InternalName* pattern;
  int ready;
  int inParams;
  ObjectFrame* objectFrame;
  ParameterFrame* parameterFrame;
  SetFrame* setFrame;
  Iterator* methodIter;
  Iterator* paramIter;
  MethodType type;
  int argsBound;
  int methodBound;
  InternalName host;
  InternalName method;
  InternalName value;

 private:
  void readPattern();
};

}  // namespace tarno
