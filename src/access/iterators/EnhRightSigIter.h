// The signatures of every host: the rows of an EnhLeftSigIter for each
// candidate host in turn, hosts in ascending identifier order. With the
// method bound, the candidates are the classes storing a signature of that
// method (arrow and arity) and their subclasses; otherwise every object.
#pragma once

#include "access/iterators/EnhSigIter.h"
#include "platform/Containers.h"

namespace tarno {

class EnhLeftSigIter;

class EnhRightSigIter : public EnhSigIter {
 public:
  static constexpr const char* ClassName = "EnhRightSigIter";

  // A bound host is reported; the iterator then has no rows.
  EnhRightSigIter(MethodType type, const InternalName* pattern, int width, OMAccess* access);
  ~EnhRightSigIter() override;

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  bool isA(const std::string& name) const override { return name == ClassName; }

  virtual void initialize();
  virtual void cleanUp();
  // A new atom (host free): the next first() walks the hosts anew.
  virtual void reinitialize(MethodType type, const InternalName* pattern, int width, OMAccess* access);

 private:
  // The first host (or, when `advance`, the one after the current) whose
  // signatures give a row.
  int settle(bool advance);
  // The next candidate host; false at the end.
  bool nextHost(bool restart, InternalName& host);

  Iterator* objects = nullptr;
  // The candidate hosts of a bound method, and the position among them.
  set<InternalName> candidates;
  set<InternalName>::item candidate = nullptr;
  EnhLeftSigIter* inner = nullptr;
  int usable = 0;
};

}  // namespace tarno
