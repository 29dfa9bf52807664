// The rows of a method atom along a document axis: an inner iterator chosen
// per axis supplies candidate nodes in one of its columns (set values member
// by member), and only the rows whose node passes the axis test are kept.
// Every row has the columns context node, element name, node reached.
#pragma once

#include <string>
#include <vector>

#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/Iterator.h"

namespace tarno {

class OMAccess;
class Error;

class MatchAxisIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "MatchAxisIterator";
  static const Error InvalidUse;

  // Copies the n positions of the pattern and takes over the inner iterator;
  // candidates come from the inner column k. The fourth argument is unused.
  MatchAxisIterator(const InternalName* pattern, int n, Axis axis, int, Iterator* inner, int k, OMAccess* access);
  ~MatchAxisIterator() override;

  int first() override;
  int next() override;
  // A column outside 1..n is reported and answers UndefinedObject.
  InternalName atColumn(int i) override;
  int width() const override { return static_cast<int>(pattern.size()); }
  bool isA(const std::string& name) const override { return name == ClassName; }

 protected:
  virtual int nextMatch();
  virtual int nextValue();
  virtual int matchIsOk();

 private:
  // Takes the inner row's column k as the value, opening a set's members;
  // 0 for an empty set.
  int takeValue();
  InternalName value() const { return current; }
  bool isFree(const InternalName& x) const { return x == InternalName::UndefinedObject; }
  InternalName tagOfValue();

  std::vector<InternalName> pattern;
  Axis axis;
  Iterator* inner;
  Iterator* members = nullptr;
  bool inSet = false;
  int column;
  int rowCurrent = 0;
  OMAccess* access;
  InternalName tagCache = InternalName::UndefinedObject;
  bool tagKnown = false;
  InternalName current = InternalName::UndefinedObject;
};

}  // namespace tarno
