// Shared by the object base tests that read what the store writes on an
// output channel (traces, type-check reports, the all-clear line).
#pragma once

#include <sstream>
#include <string>

#include "shell/Error.h"
#include "shell/ErrorHandler.h"
#include "shell/FLSysOStream.h"
#include "shell/MemoryManager.h"
#include "shell/OutputChannel.h"

namespace tarno {

// While it lives, everything written on the channel collects in memory.
class ChannelCapture {
 public:
  explicit ChannelCapture(OutputChannel& channel) : channel(channel), hadStream(channel.giveCurrentStream()) {
    auto* stream = new FLSysOStreamImpl<std::ostringstream>(collected, 0);
    channel.setStream(stream);
    MemoryManager::release(stream);
  }
  ~ChannelCapture() {
    // A channel without a stream before has no earlier stream to return to.
    if (hadStream)
      channel.resetStream();
    else
      channel.releaseStreams();
  }
  ChannelCapture(const ChannelCapture&) = delete;
  ChannelCapture& operator=(const ChannelCapture&) = delete;

  std::string text() const { return collected.str(); }

 private:
  std::ostringstream collected;
  OutputChannel& channel;
  bool hadStream;
};

// While it lives, the error handler shows every real error on errorChannel
// as its message alone, and errorChannel collects in memory.
class ErrorCapture {
 public:
  ErrorCapture() : filter(Error::filter), mask(CentralErrorHandler.giveSeriousnessMask()), capture(errorChannel) {
    Error::SetOutputFilter(2);
    CentralErrorHandler.SetOutputFilter(4);
  }
  ~ErrorCapture() {
    Error::SetOutputFilter(filter);
    CentralErrorHandler.SetOutputFilter(mask);
  }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  std::string text() const { return capture.text(); }
  // How one report with this message appears.
  static std::string shown(const std::string& message) { return "\n*** ERROR : " + message + "\n\n"; }

 private:
  int filter;
  int mask;
  ChannelCapture capture;
};

}  // namespace tarno
