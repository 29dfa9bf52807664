// Error texts under the filter, what the central handler shows and keeps,
// and its shell commands.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"
#include "support/ShellTestSupport.h"

namespace tarno {
namespace {

using testing::Capture;
using testing::HandlerState;

// Every text field differs, so a part shown in the wrong place is noticed.
const Error sample(11, 2012, Error::RealError, "Id", "Message", "Place", "Hint");

TEST(Error, DescriptionShowsTheFilteredPartsInOrder) {
  struct Case {
    int filter;
    Error error;
    std::string text;
  };
  // The filter is a sum of bits, one for each part: 14 is 2 + 4 + 8 for message, place and hint,
  // and 17 is 1 + 16 for identifier and seriousness. The order of the output is fixed. A
  // seriousness outside the named ones is shown as its number.
  std::vector<Case> cases = {
      {0, sample, ""},
      {2, sample, "Message\n"},
      {14, sample, "Message\nPlace\nHint\n"},
      {96, sample, "Error Number: 2012\nOrigin Number: 11\n"},
      {127, sample, "Id\nMessage\nPlace\nHint\nSeriousness: RealError\nError Number: 2012\nOrigin Number: 11\n"},
      {17, Error(1, 2, Error::Warning, "W", "", "", ""), "W\nSeriousness: Warning\n"},
      {16, Error(1, 2, Error::NoError, "", "", "", ""), "Seriousness: NoError\n"},
      {16, Error(1, 2, static_cast<Error::SeriousnessGroup>(7), "", "", "", ""), "Seriousness: 7\n"},
  };
  // The filter is static and thus shared with the other tests, so it is put back at the end.
  int saved = Error::filter;
  for (const Case& c : cases) {
    Error::SetOutputFilter(c.filter);
    EXPECT_EQ(c.error.Description(), c.text) << c.filter;
  }
  Error::filter = saved;
}

TEST(Error, RecordsAreEqualByOriginAndNumberAndCopyEveryField) {
  // Agrees with the sample in origin and number only; all other fields differ and must not count.
  Error other(11, 2012, Error::Warning, "x", "y", "z", "w");
  EXPECT_TRUE(sample == other);
  EXPECT_FALSE(sample != other);
  EXPECT_TRUE(sample != Error(11, 2013, Error::RealError, "Id", "Message", "Place", "Hint"));
  EXPECT_TRUE(sample != Error(12, 2012, Error::RealError, "Id", "Message", "Place", "Hint"));
  // The record was equal before the assignment too, so the fields have to be looked at one by one.
  other = sample;
  EXPECT_EQ(other.giveHint(), "Hint");
  EXPECT_EQ(other.Seriousness(), Error::RealError);
  EXPECT_EQ(Error::OK.giveMessage(), "no error occurred");
  EXPECT_EQ(Error::OK.Seriousness(), Error::NoError);
}

TEST(ErrorHandler, ReportShowsRecordsThatPassTheMaskWithTheirPrefix) {
  struct Case {
    int mask;
    Error::SeriousnessGroup seriousness;
    std::string shown;
  };
  // The mask has one bit for each seriousness: 1 for NoError, 2 for Warning, 4 for RealError. A
  // value above RealError is treated as an error, while a negative one is not shown even with all
  // three bits set.
  std::vector<Case> cases = {
      {4, Error::RealError, "\n*** ERROR : Message\n\n"},
      {4, Error::Warning, ""},
      {4, Error::NoError, ""},
      {2, Error::Warning, "\n*** WARNING : Message\n\n"},
      {2, Error::RealError, ""},
      {1, Error::NoError, "Message\n\n"},
      {7, Error::Warning, "\n*** WARNING : Message\n\n"},
      {4, static_cast<Error::SeriousnessGroup>(3), "\n*** ERROR : Message\n\n"},
      {7, static_cast<Error::SeriousnessGroup>(-1), ""},
  };
  for (const Case& c : cases) {
    // Filter 2 lets only the message through, which leaves the prefix and line ends as the rest of
    // the shown text.
    HandlerState state(2, c.mask);
    Capture errors(errorChannel);
    CentralErrorHandler.Report(Error(1, 1, c.seriousness, "Id", "Message", "Place", "Hint"));
    EXPECT_EQ(errors.text(), c.shown) << c.mask << " " << c.seriousness;
  }
}

TEST(ErrorHandler, TheActualErrorFollowsTheReplacementStrategy) {
  // The three differ in their identifiers, by which the kept record is recognized below.
  const Error warning(1, 1, Error::Warning, "W", "", "", "");
  const Error real(1, 2, Error::RealError, "R", "", "", "");
  const Error note(1, 3, Error::NoError, "N", "", "", "");
  struct Case {
    ErrorHandler::ReplacementType strategy;
    std::vector<const Error*> reports;
    const Error* actual;
    bool errorneous;
  };
  // ReplaceIfSerious keeps a real error against a later warning or note but lets a warning take
  // the place of a note; ReplaceAlways keeps the last report whatever came before. Without a
  // report the actual error is Error::OK.
  std::vector<Case> cases = {
      {ErrorHandler::ReplaceAlways, {&warning}, &warning, false},  // hidden by the mask, kept all the same
      {ErrorHandler::ReplaceAlways, {&real, &warning}, &warning, false},
      {ErrorHandler::ReplaceIfSerious, {&note, &warning}, &warning, false},
      {ErrorHandler::ReplaceIfSerious, {&warning, &warning}, &warning, false},
      {ErrorHandler::ReplaceIfSerious, {&real, &warning}, &real, true},
      {ErrorHandler::ReplaceIfSerious, {&real, &note}, &real, true},
      {ErrorHandler::ReplaceIfSerious, {}, &Error::OK, false},
      {ErrorHandler::ReplaceAlways, {&real}, &real, true},
  };
  for (const Case& c : cases) {
    // Mask 0 hides every report, so the cases also show that keeping a record does not depend on
    // showing it.
    HandlerState state(2, 0, c.strategy);
    for (const Error* e : c.reports) CentralErrorHandler.Report(*e);
    EXPECT_EQ(CentralErrorHandler.Actual().giveId(), c.actual->giveId());
    EXPECT_EQ(CentralErrorHandler.Errorneous(), c.errorneous);
    CentralErrorHandler.Reset();
    EXPECT_FALSE(CentralErrorHandler.Errorneous());
    EXPECT_EQ(CentralErrorHandler.Actual().giveId(), "OK");
  }
}

// Runs a command on the handler with the given arguments and releases them
// and the answer.
std::string runCommand(const std::string& name, std::vector<FLSysObject*> arguments, FLSysObject** answer = nullptr) {
  Capture errors(errorChannel);
  ArgList list;
  for (FLSysObject* a : arguments) list.append(a);
  FLSysObject* result = CentralErrorHandler.methodCall(name, &list);
  for (FLSysObject* a : arguments) MemoryManager::release(a);
  // A caller that passes a place for the answer takes over its reference and has to release it.
  if (answer)
    *answer = result;
  else
    MemoryManager::release(result);
  return errors.text();
}

TEST(ErrorHandler, ShellCommandsSetTheMaskAndTheFilter) {
  struct Case {
    std::string command;
    int argument;
    int filter;
    int mask;
  };
  // -1 selects the default, which is 11 for the filter and 4 for the mask, whereas 0 is taken
  // literally and clears the mask. Each command leaves the other setting at its starting value, 2
  // or 4.
  std::vector<Case> cases = {
      {"setOutputFilter", 96, 96, 4},
      {"setOutputFilter", -1, 11, 4},
      {"setOutputSeriousness", 7, 2, 7},
      {"setOutputSeriousness", -1, 2, 4},
      {"setOutputSeriousness", 0, 2, 0},
  };
  for (const Case& c : cases) {
    HandlerState state(2, 4);
    FLSysObject* answer = nullptr;
    EXPECT_EQ(runCommand(c.command, {new FLSysInteger(c.argument)}, &answer), "");
    EXPECT_EQ(answer, &CentralErrorHandler);
    EXPECT_EQ(Error::filter, c.filter) << c.command << " " << c.argument;
    EXPECT_EQ(CentralErrorHandler.giveSeriousnessMask(), c.mask) << c.command << " " << c.argument;
    MemoryManager::release(answer);
  }
}

TEST(ErrorHandler, ShellCommandsWithWrongArgumentsReportAndChangeNothing) {
  struct Case {
    std::string command;
    std::vector<FLSysObject*> arguments;
    std::string message;
  };
  // The argument objects are made once with the table and released by runCommand(), so each case
  // is good for one call.
  std::vector<Case> cases = {
      {"setOutputFilter", {}, "A method was called with a wrong number of arguments."},
      {"setOutputSeriousness", {new FLSysString("7")}, "A method was called with an invalid argument."},
      {"setOutputFilter", {new FLSysInteger(1), new FLSysInteger(2)},
       "A method was called with a wrong number of arguments."},
      {"reset", {new FLSysInteger(1)}, "A method was called with a wrong number of arguments."},
  };
  for (Case& c : cases) {
    HandlerState state(2, 4);
    // Starts out non-null, so the null found afterwards must come from the call.
    FLSysObject* answer = &CentralErrorHandler;
    EXPECT_EQ(runCommand(c.command, c.arguments, &answer), testing::shownError(c.message)) << c.command;
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(Error::filter, 2);
    EXPECT_EQ(CentralErrorHandler.giveSeriousnessMask(), 4);
  }
}

TEST(ErrorHandler, NamedMasksAnswerNewIntegers) {
  struct Case {
    std::string name;
    int value;
  };
  // The names only answer numbers to be passed to the setters and change nothing themselves;
  // "default" gives the -1 that those take as a reset. The argument passed along is not objected
  // to.
  for (const Case& c : std::vector<Case>{
           {"nothing", 0}, {"all", 127}, {"default", -1}, {"messages", 7}, {"warnings", 6}, {"errors", 4}}) {
    FLSysObject* answer = nullptr;
    runCommand(c.name, {new FLSysString("ignored")}, &answer);
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(answer->isA("FLSysInteger"));
    EXPECT_EQ(static_cast<int>(*static_cast<FLSysInteger*>(answer)), c.value);
    // The caller holds the only reference to the new integer.
    EXPECT_EQ(answer->giveUseCount(), 1);
    MemoryManager::release(answer);
  }
}

TEST(ErrorHandler, DisplayShowsTheWholeActualErrorAndKeepsTheFilter) {
  // Mask 0 keeps the report itself off the error channel; the record is still kept for display.
  HandlerState state(2, 0);
  CentralErrorHandler.Report(sample);
  Capture answers(answerChannel);
  ArgList arguments;
  // The channel to write to is passed as an ordinary argument object.
  arguments.append(&answerChannel);
  FLSysObject* answer = CentralErrorHandler.methodCall("display", &arguments);
  EXPECT_EQ(answers.text(),
            "An ErrorHandler containing \n-------------------------- \n"
            "Id\nMessage\nPlace\nHint\nSeriousness: RealError\nError Number: 2012\nOrigin Number: 11\n"
            "--------------------------\n");
  // All parts were shown although the filter was 2, and it must be 2 again for later reports.
  EXPECT_EQ(Error::filter, 2);
  MemoryManager::release(answer);
}

TEST(ErrorHandler, HelpResetAndTheTextOperator) {
  HandlerState state(2, 4);
  {
    Capture help(helpChannel);
    FLSysObject* answer = nullptr;
    runCommand("help", {}, &answer);
    EXPECT_EQ(answer, &CentralErrorHandler);
    MemoryManager::release(answer);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the title.
    EXPECT_EQ(help.text().rfind("\n                    Online help for class ErrorHandler\n\n\n", 0), 0u);
    help.clear();
    EXPECT_EQ(runCommand("help", {new FLSysInteger(1)}, &answer), "");
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(help.text(), "");
  }
  CentralErrorHandler.Report(sample);
  // Starts after the report above, whose text would otherwise be part of the comparison below.
  Capture errors(errorChannel);
  FLSysObject* answer = nullptr;
  runCommand("reset", {}, &answer);
  EXPECT_FALSE(CentralErrorHandler.Errorneous());
  MemoryManager::release(answer);

  // Plain text follows the filter as well: it is dropped under 2 and written under 1, without
  // prefix or line end.
  CentralErrorHandler << "hidden";
  CentralErrorHandler.SetOutputFilter(1);
  CentralErrorHandler << "shown";
  EXPECT_EQ(errors.text(), "shown");

  Capture out(systemChannel);
  CentralErrorHandler.print(systemChannel);
  EXPECT_EQ(out.text(), "anErrorHandler");
  EXPECT_TRUE(CentralErrorHandler.isA("ErrorHandler"));
  EXPECT_TRUE(CentralErrorHandler.isA("FLSysObject"));
}

}  // namespace
}  // namespace tarno
