// The shell's integer value.
#include "runtime/FLSysInteger.h"

#include <cstdlib>

#include "runtime/OutputChannel.h"

namespace tarno {

FLSysInteger::FLSysInteger(int value) : value(value) {}

FLSysInteger::FLSysInteger(const std::string& text) : value(std::atoi(text.c_str())) {}

void FLSysInteger::display(OutputChannel& channel) {
  print(channel);
  channel << std::endl;
}

void FLSysInteger::print(OutputChannel& channel) const { channel << static_cast<int>(value); }

int FLSysInteger::isA(const std::string& className) const {
  return className == "FLSysInteger" || FLSysObject::isA(className);
}

FLSysInteger::operator int() { return value; }

// A minus sign is skipped only at the start: "-12" passes, "1-2" and "+5" do not. "-" alone leaves
// the loop nothing to reject, and atoi then reads it as 0.
bool FLSysInteger::isInteger(const std::string& text) {
  if (text.empty()) return false;
  for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// Stricter than the constructor: "12a" gives null here, whereas the constructor would read it as
// 12. Callers have to expect null.
FLSysInteger* FLSysInteger::make(const std::string& text) {
  return isInteger(text) ? new FLSysInteger(text) : nullptr;
}

}  // namespace tarno
