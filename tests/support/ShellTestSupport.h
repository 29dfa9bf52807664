// Helpers for the shell tests: capture what a channel writes, and set the
// error handler's process-wide state for one test.
#pragma once

#include <sstream>
#include <string>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "support/ChannelCapture.h"

namespace tarno::testing {

// Binds a channel to an in-memory stream for the lifetime of the capture.
using Capture = ChannelCapture;

// The error handler as start-up leaves it (filter 2, real errors shown,
// replacement by seriousness), restored afterwards.
class HandlerState {
 public:
  HandlerState(int filter = 2, int mask = 4, ErrorHandler::ReplacementType strategy = ErrorHandler::ReplaceIfSerious)
      : savedFilter(Error::filter),
        savedMask(CentralErrorHandler.giveSeriousnessMask()),
        savedStrategy(CentralErrorHandler.giveReplacementStrategy()) {
    Error::filter = filter;
    CentralErrorHandler.SetOutputFilter(mask);
    CentralErrorHandler.SetReplacementStrategy(strategy);
    CentralErrorHandler.Reset();
  }
  ~HandlerState() {
    Error::filter = savedFilter;
    CentralErrorHandler.SetOutputFilter(savedMask);
    CentralErrorHandler.SetReplacementStrategy(savedStrategy);
    CentralErrorHandler.Reset();
  }

 private:
  int savedFilter;
  int savedMask;
  ErrorHandler::ReplacementType savedStrategy;
};

// The text a real error shows under the start-up settings.
inline std::string shownError(const std::string& message) { return "\n*** ERROR : " + message + "\n\n"; }

}  // namespace tarno::testing
