// Every document node of the object base with its parent and the parent's
// element name: the rows (node, element name of the parent, parent).
#pragma once

#include <string>
#include <vector>

#include "objectbase/Iterator.h"

namespace tarno {

class OMAccess;
class Error;

class ParentIter : public Iterator {
 public:
  static constexpr const char* ClassName = "ParentIter";
  static const Error InvalidInit;

  ParentIter(const InternalName* pattern, int n, OMAccess* access);
  ~ParentIter() override;

  int first() override;
  int next() override;
  // Outside 1..3 UndefinedObject, without a report.
  InternalName atColumn(int i) override;
  int width() const override { return 3; }
  bool isA(const std::string& name) const override { return name == ClassName; }

 protected:
  virtual int matchIsOk();
  virtual int nextMatch();

 private:
  InternalName node = InternalName::UndefinedObject;
  InternalName parent = InternalName::UndefinedObject;
  InternalName parentTag = InternalName::UndefinedObject;
  Iterator* objects = nullptr;
  OMAccess* access;
  int rowCurrent = 0;
  std::vector<InternalName> pattern;
};

}  // namespace tarno
