// Shared by the unit tests that read what the system writes on one of its
// global channels: while a capture lives, the channel writes into memory.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

class ChannelCapture {
 public:
  explicit ChannelCapture(OutputChannel& channel)
      : channel(channel), hadStream(channel.giveCurrentStream() != nullptr) {
    auto* stream = new FLSysOStreamImpl<std::ostringstream>(collected, 0);
    channel.setStream(stream);
    MemoryManager::release(stream);
  }
  ~ChannelCapture() {
    // A channel that had no stream has no earlier one to return to: let go
    // of ours, or it would stay bound to the destroyed buffer.
    if (hadStream)
      channel.resetStream();
    else
      channel.releaseStreams();
  }
  ChannelCapture(const ChannelCapture&) = delete;
  ChannelCapture& operator=(const ChannelCapture&) = delete;

  std::string text() const { return collected.str(); }
  void clear() { collected.str(""); }

 private:
  std::ostringstream collected;
  OutputChannel& channel;
  bool hadStream;
};

// While it lives, the error handler shows real errors on errorChannel with
// the given text filter, and errorChannel writes into memory.
class ErrorChannelCapture {
 public:
  explicit ErrorChannelCapture(int textFilter)
      : filter(Error::filter), mask(CentralErrorHandler.giveSeriousnessMask()), capture(errorChannel) {
    Error::SetOutputFilter(textFilter);
    CentralErrorHandler.SetOutputFilter(4);
  }
  ~ErrorChannelCapture() {
    Error::SetOutputFilter(filter);
    CentralErrorHandler.SetOutputFilter(mask);
  }
  ErrorChannelCapture(const ErrorChannelCapture&) = delete;
  ErrorChannelCapture& operator=(const ErrorChannelCapture&) = delete;

  std::string text() const { return capture.text(); }
  void clear() { capture.clear(); }

 private:
  int filter;
  int mask;
  ChannelCapture capture;
};

// While it lives, standard output is collected in memory.
class StandardOutputCapture {
 public:
  StandardOutputCapture() : saved(std::cout.rdbuf(collected.rdbuf())) {}
  ~StandardOutputCapture() { std::cout.rdbuf(saved); }
  std::string text() const { return collected.str(); }

 private:
  std::ostringstream collected;
  std::streambuf* saved;
};

}  // namespace tarno
