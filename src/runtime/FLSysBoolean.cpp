// The shell's boolean value and its two shared instances.
#include "runtime/FLSysBoolean.h"

#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

FLSysBoolean::FLSysBoolean(int value) : value(value) {}

void FLSysBoolean::display(OutputChannel& channel) {
  print(channel);
  channel << std::endl;
}

void FLSysBoolean::print(OutputChannel& channel) const { channel << (value ? "true" : "false"); }

int FLSysBoolean::isA(const std::string& className) const {
  return className == "FLSysBoolean" || FLSysObject::isA(className);
}

// Any non-zero value selects the true instance. Both instances are shared, so each call adds a
// reference that its caller can give back without using up one held elsewhere.
FLSysBoolean* FLSysBoolean::make(int value) {
  return MemoryManager::lock(value ? &fLSysTrue : &fLSysFalse);
}

}  // namespace tarno
