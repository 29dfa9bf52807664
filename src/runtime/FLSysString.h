// The shell's string value: carries a text between system objects, and turns
// a double-quoted literal of a system command into a value.
#pragma once

#include <string>

#include "runtime/FLSysObject.h"

namespace tarno {

class FLSysString : public FLSysObject {
 public:
  explicit FLSysString(const std::string& text);

  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
  virtual std::string giveString() const;

  // At least two characters, beginning and ending with a double quote.
  static bool isString(const std::string& text);
  // The text without its quotes when isString, otherwise null.
  static FLSysString* makeWithQuotes(const std::string& text);
  static FLSysString* make(const std::string& text);

 private:
  std::string text;
};

}  // namespace tarno
