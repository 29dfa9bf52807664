// The shell's integer value; numbers in system commands become these.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/FLSysObject.h"

namespace tarno {

class FLSysInteger : public FLSysObject {
 public:
  explicit FLSysInteger(int value);
  // Read like the C library's atoi: no leading digits reads as 0.
  explicit FLSysInteger(const std::string& text);

  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
  virtual operator int();

  // Not empty, an optional leading "-", then only digits ("-" alone counts).
  static bool isInteger(const std::string& text);
  static FLSysInteger* make(const std::string& text);

 private:
  std::int32_t value;
};

}  // namespace tarno
