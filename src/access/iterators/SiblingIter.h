// The nodes sharing a parent with the atom's host (every node when the host
// is free): for each candidate, the child-axis rows of its parent, with the
// candidate in column 1.
#pragma once

#include <string>
#include <vector>

#include "objectbase/Iterator.h"

namespace tarno {

class OMAccess;
class Error;

class SiblingIter : public Iterator {
 public:
  static constexpr const char* ClassName = "SiblingIter";
  static const Error InvalidInit;

  SiblingIter(const InternalName* pattern, int n, OMAccess* access);
  ~SiblingIter() override;

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  int width() const override { return 3; }
  bool isA(const std::string& name) const override { return name == ClassName; }

 protected:
  virtual int nextObject();

 private:
  // The child rows of the candidate's parent; 0 when it has none.
  int openCandidate();
  void dropInner();

  OMAccess* access;
  InternalName candidate = InternalName::UndefinedObject;
  std::vector<InternalName> working;
  InternalName host;
  Iterator* inner = nullptr;
  Iterator* objects = nullptr;
  int rowCurrent = 0;
};

}  // namespace tarno
