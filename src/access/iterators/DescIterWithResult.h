// Every value of every method application of the described keys: rows
// (host, method, arity, arrow, result), the applications read through the
// access layer's main match (so its switches apply), a set value member by
// member. A bound result keeps only the rows with that value.
#pragma once

#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/Iterator.h"
#include "runtime/Error.h"

namespace tarno {

class DescIter;
class OMAccess;

class DescIterWithResult : public Iterator {
 public:
  static constexpr const char* ClassName = "DescIterWithResult";

  // Takes a reference to the access layer; a bound host describes that host
  // alone, a free one every object.
  DescIterWithResult(const InternalName& host, const InternalName& method, const InternalName& result, int arity,
                     MethodType type, OMAccess* access);
  ~DescIterWithResult() override;

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  int width() const override { return 5; }
  bool isA(const std::string& name) const override { return name == ClassName; }

  virtual int nextMatch();
  // The next described key that has a value.
  virtual int nextProperty();
  // The next application of the same key that has a value.
  virtual int nextParameters();
  virtual int matchIsOk();

  static const Error InvalidInit;
  static const Error InvalidUse;

 private:
  // The applications of the current key, on the first one.
  bool openApplications();
  // The value of the current application; for a set, its first member.
  bool openValue();
  InternalName currentValue();

  OMAccess* access;
  MethodType currentType = MtAny;
  int rowCurrent = 0;
  DescIter* described;
  Iterator* applications = nullptr;
  Iterator* members = nullptr;
  int valueIsSet = 0;
  InternalName result;
  int applicationWidth = 0;
};

}  // namespace tarno
