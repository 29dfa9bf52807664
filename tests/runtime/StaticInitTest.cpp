// The shell's static objects must be usable from another module's static
// initialisation, whatever order the linker puts the modules in.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/ErrorHandler.h"
#include "runtime/FLSysBoolean.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "runtime/StatisticHandler.h"
#include "runtime/Timer.h"

namespace tarno {
namespace {

// Built before main, like a module's static records and helpers.
struct EarlyUser {
  EarlyUser() {
    auto* stream = new FLSysOStreamImpl<std::ostringstream>(text, 0);
    errorChannel.setStream(stream);
    MemoryManager::release(stream);
    // Saved because the filter is shared by the whole program; it is put back after the one report
    // made here.
    int savedFilter = Error::filter;
    filterBeforeMain = savedFilter;
    CentralErrorHandler.SetOutputFilter(4);
    Error::filter = 2;
    CentralErrorHandler.Report(FLSysObject::WrongArgument);
    CentralErrorHandler.SetOutputFilter(0);
    CentralErrorHandler.Reset();
    Error::filter = savedFilter;
    // Takes the stream object off the global channel again, so that errors reported by later tests
    // do not end up in text.
    errorChannel.releaseStreams();
    trueValue = FLSysBoolean::fLSysTrue.giveValue();
    okId = Error::OK.giveId();
    // The test clears this line at its end, so that it does not turn up when other tests show the
    // central collector.
    CentralStatistic.insert("early", 0);
  }
  std::ostringstream text;
  int filterBeforeMain = 0;
  int trueValue = 0;
  std::string okId;
};

// Being a global object, it runs its constructor during this module's static initialisation; the
// test body compares what was stored then.
EarlyUser early;

TEST(StaticObjects, AreReadyForOtherModulesStaticInitialisation) {
  EXPECT_EQ(early.text.str(), "\n*** ERROR : A method was called with an invalid argument.\n\n");
  EXPECT_EQ(early.filterBeforeMain, 14);
  EXPECT_EQ(early.trueValue, 1);
  EXPECT_EQ(early.okId, "OK");
  EXPECT_EQ(CentralErrorHandler.giveSeriousnessMask(), 0);
  EXPECT_EQ(CentralErrorHandler.giveReplacementStrategy(), ErrorHandler::ReplaceIfSerious);
  EXPECT_EQ(ErrorHandler::Leda_Target, &CentralErrorHandler);
  EXPECT_EQ(answerChannel.giveCurrentStream(), nullptr);
  EXPECT_EQ(CentralTimer.diffReal(), "no stop done");
  CentralStatistic.clear();
}

}  // namespace
}  // namespace tarno
