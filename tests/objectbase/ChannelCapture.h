// Shared by the object base tests that read what the store writes on an
// output channel (traces, type-check reports, the all-clear line).
#pragma once

#include <sstream>
#include <string>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "support/ChannelCapture.h"

namespace tarno {

// While it lives, the error handler shows every real error on errorChannel
// as its message alone, and errorChannel collects in memory.
class ErrorCapture : public ErrorChannelCapture {
 public:
  ErrorCapture() : ErrorChannelCapture(2) {}
  // How one report with this message appears.
  static std::string shown(const std::string& message) { return "\n*** ERROR : " + message + "\n\n"; }
};

}  // namespace tarno
