// Shared by the tests of identifiers, rows and iterators: watches what is
// reported to the central error handler.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

// While it lives, every report becomes the handler's actual error and nothing
// is shown; the handler's settings come back afterwards.
class ReportWatch {
 public:
  ReportWatch()
      : mask(CentralErrorHandler.giveSeriousnessMask()),
        strategy(CentralErrorHandler.giveReplacementStrategy()) {
    CentralErrorHandler.SetOutputFilter(0);
    CentralErrorHandler.SetReplacementStrategy(ErrorHandler::ReplaceAlways);
    CentralErrorHandler.Reset();
  }
  ~ReportWatch() {
    CentralErrorHandler.Reset();
    CentralErrorHandler.SetOutputFilter(mask);
    CentralErrorHandler.SetReplacementStrategy(strategy);
  }
  ReportWatch(const ReportWatch&) = delete;
  ReportWatch& operator=(const ReportWatch&) = delete;
  void clear() { CentralErrorHandler.Reset(); }
  bool quiet() const { return CentralErrorHandler.Actual().giveId() == "OK"; }
  // True when the last report was `expected` (same origin and number, same id).
  bool saw(const Error& expected) const {
    Error actual = CentralErrorHandler.Actual();
    return actual == expected && actual.giveId() == expected.giveId();
  }
  std::string lastId() const { return CentralErrorHandler.Actual().giveId(); }
  int lastNumber() const { return CentralErrorHandler.Actual().giveNumber(); }
  int lastOrigin() const { return CentralErrorHandler.Actual().giveOrigin(); }

 private:
  int mask;
  ErrorHandler::ReplacementType strategy;
};

}  // namespace tarno
