// The shell's symbol value, and the escape result built on it: an FLSysEsc
// with the text "end" or "return" ends the interactive run or a nested shell.
#pragma once

#include <string>

#include "runtime/FLSysObject.h"

namespace tarno {

class FLSysSymbol : public FLSysObject {
 public:
  explicit FLSysSymbol(const std::string& text);

  operator std::string() const override;
  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

 private:
  std::string text;
};

class FLSysEsc : public FLSysSymbol {
 public:
  explicit FLSysEsc(const std::string& text);

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
};

// True when the result is the escape that ends the interactive run.
bool isEndEscape(FLSysObject* result);

}  // namespace tarno
