// The shell's boolean value. There are exactly two shared instances; make()
// hands one of them out with a reference added for the caller.
#pragma once

#include "runtime/FLSysObject.h"

namespace tarno {

class FLSysBoolean : public FLSysObject {
 public:
  explicit FLSysBoolean(int value);

  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
  int giveValue() const { return value; }

  static FLSysBoolean* make(int value);

  static FLSysBoolean& fLSysTrue;
  static FLSysBoolean& fLSysFalse;

 private:
  int value;
};

}  // namespace tarno
