// Timer texts and piece arithmetic, and the statistics collector.
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "support/ShellTestSupport.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"
#include "runtime/StatisticHandler.h"
#include "runtime/Timer.h"

namespace tarno {
namespace {

using testing::Capture;

// Reaches the timer's fields so the arithmetic can be fed exact values.
struct TestTimer : Timer {
  // Sets the stop mark as well, because diffReal answers "no stop done" without it.
  void setTotal(int sec, int usec) {
    stopDone = 1;
    totalSec[0] = sec;
    totalUsec[0] = usec;
  }
  // Plays one start and stop with given times instead of the clock. addPiece adds the difference
  // to the totals, so repeated calls on one timer sum up.
  void piece(int fromSec, int fromUsec, int toSec, int toUsec) {
    startSec[0] = fromSec;
    startUsec[0] = fromUsec;
    measured[0][0] = toSec;
    measured[0][1] = toUsec;
    addPiece(0);
    stopDone = 1;
  }
};

TEST(Timer, TotalsAreWrittenInDaysHoursMinutesAndHundredths) {
  struct Case {
    int sec;
    int usec;
    std::string text;
  };
  // Parts that are zero are left out, except the seconds: 3600 gives 1h0.00sec. 90061 is 86400 +
  // 3600 + 60 + 1, hence 1d1h1min1, and 250000 microseconds add .25. Hundredths are cut and not
  // rounded, so 999999 microseconds give .99.
  for (const Case& c : std::vector<Case>{{0, 50000, "0.05sec"},
                                         {65, 500000, "1min5.50sec"},
                                         {3725, 0, "1h2min5.00sec"},
                                         {90061, 250000, "1d1h1min1.25sec"},
                                         {3600, 0, "1h0.00sec"},
                                         {86400, 999999, "1d0.99sec"},
                                         {59, 90000, "59.09sec"}}) {
    TestTimer timer;
    timer.setTotal(c.sec, c.usec);
    EXPECT_EQ(timer.diffReal(), c.text);
    EXPECT_EQ(timer.diffReal(), c.text);  // reading does not change the timer
  }
}

TEST(Timer, PiecesBorrowAndCarryWholeSeconds) {
  struct Case {
    std::vector<std::vector<int>> pieces;  // from sec, from usec, to sec, to usec
    std::string text;
  };
  // From 10.6 to 12.1 the plain differences are 2 seconds and -500000 microseconds; borrowing a
  // second makes that 1 and 500000. Two halves add up to 1000000 microseconds, which must become a
  // whole second.
  std::vector<Case> cases = {
      {{{10, 600000, 12, 100000}}, "1.50sec"},                               // borrow
      {{{0, 0, 0, 500000}, {5, 0, 5, 500000}}, "1.00sec"},                   // exactly one second carried
      {{{0, 0, 2, 0}, {100, 250000, 103, 250000}}, "5.00sec"},               // two pieces add up
      {{{0, 700000, 1, 0}, {0, 800000, 1, 100000}}, "0.60sec"},              // two borrows
  };
  for (const Case& c : cases) {
    TestTimer timer;
    for (const auto& p : c.pieces) timer.piece(p[0], p[1], p[2], p[3]);
    EXPECT_EQ(timer.diffReal(), c.text);
  }
}

TEST(Timer, TextsNeedAStopAfterTheLastStartOrCont) {
  Timer timer;
  EXPECT_EQ(timer.diffReal(), "no stop done");
  timer.start();
  EXPECT_EQ(timer.diffUser(), "no stop done");
  timer.stop();
  // Days, hours and minutes are optional because zero parts are not written.
  std::regex elapsed("([0-9]+d)?([0-9]+h)?([0-9]+min)?[0-9]+\\.[0-9][0-9]sec");
  EXPECT_TRUE(std::regex_match(timer.diffReal(), elapsed)) << timer.diffReal();
  EXPECT_TRUE(std::regex_match(timer.diffUser(), elapsed)) << timer.diffUser();
  // Opens a new piece and takes back the stop mark, so the total is withheld until the next stop.
  timer.cont();
  EXPECT_EQ(timer.diffReal(), "no stop done");
}

// A stop without a start, or a second stop, has no piece to add: the totals
// stay as they were instead of taking the time since the epoch.
TEST(Timer, StopWithoutStartOrTwiceAddsNothing) {
  Timer fresh;
  fresh.stop();
  EXPECT_EQ(fresh.diffReal(), "0.00sec");
  EXPECT_EQ(fresh.diffUser(), "0.00sec");
  // Allows one digit before the point and no larger units, so a total that had taken in the time
  // since the epoch would not match.
  std::regex shortTime("[0-9]\\.[0-9][0-9]sec");
  for (Timer* timer : {&fresh, &CentralTimer}) {
    timer->start();
    timer->stop();
    timer->stop();
    EXPECT_TRUE(std::regex_match(timer->diffReal(), shortTime)) << timer->diffReal();
    EXPECT_TRUE(std::regex_match(timer->diffUser(), shortTime)) << timer->diffUser();
  }
}

TEST(Timer, DateAndDayTime) {
  Timer timer;
  EXPECT_TRUE(std::regex_match(timer.date(), std::regex("[1-9][0-9]? (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                        "[0-9]{4}")))
      << timer.date();
  // The seconds may start with 6, since the C library's time fields allow 60 for a leap second.
  EXPECT_TRUE(std::regex_match(timer.dayTime(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << timer.dayTime();
}

TEST(Timer, ShellCommands) {
  Timer timer;
  auto* extra = new FLSysInteger(1);
  ArgList withArgument;
  withArgument.append(extra);
  // None of these commands takes an argument: given one, they answer null, and help prints
  // nothing.
  for (const char* name : {"start", "stop", "cont", "date", "dayTime", "diffReal", "diffUser", "help"}) {
    Capture help(helpChannel);
    EXPECT_EQ(timer.methodCall(name, &withArgument), nullptr) << name;
    EXPECT_EQ(help.text(), "");
  }
  for (const char* name : {"start", "stop", "cont"}) {
    FLSysObject* answer = timer.methodCall(name, nullptr);
    EXPECT_EQ(answer, &timer);
    // One reference is the timer's own and one came with the answer. The release below brings the
    // count back, so the next round finds 2 again.
    EXPECT_EQ(timer.giveUseCount(), 2);
    MemoryManager::release(answer);
  }
  FLSysObject* date = timer.methodCall("date", nullptr);
  ASSERT_TRUE(date && date->isA("FLSysString"));
  std::istringstream words(static_cast<FLSysString*>(date)->giveString());
  std::string word;
  int count = 0;
  while (words >> word) ++count;
  EXPECT_EQ(count, 3);
  // A text answer is a new object held by the caller alone, unlike the commands above that answer
  // the timer itself.
  EXPECT_EQ(date->giveUseCount(), 1);
  MemoryManager::release(date);
  FLSysObject* diff = timer.methodCall("diffReal", nullptr);
  EXPECT_EQ(static_cast<FLSysString*>(diff)->giveString(), "no stop done");  // "cont" opened a piece
  MemoryManager::release(diff);

  Capture out(systemChannel);
  timer.display(systemChannel);
  timer.print(systemChannel);
  EXPECT_EQ(out.text(), "This is a normal Timer. \nThere are no further informations.\naTimer");
  EXPECT_TRUE(timer.isA("Timer"));
  MemoryManager::release(extra);
}

TEST(StatisticHandler, ShowWritesTopicsInOrderEachFollowedByAnEmptyLine) {
  StatisticHandler statistics;
  Capture out(statisticChannel);
  statistics.show();
  EXPECT_EQ(out.text(), "");

  std::string line = "second";
  // The number is the topic, and show goes by topic and then by the order of filing. Topic 0 gives
  // first and second, topic 1 owned, topic 3 third and second; topic 2 has no lines and leaves no
  // empty line either.
  statistics.insert("third", 3);
  statistics.insert("first", 0);
  statistics.insert(line, 0);
  // The text is copied even when it is passed by pointer: the change to line below does not show
  // in the output.
  statistics.insert(&line, 3);
  line = "changed later";
  // The collector takes over this string, so the caller must not delete it.
  statistics.internalInsert(new std::string("owned"), 1);
  statistics.show();
  EXPECT_EQ(out.text(), "first\nsecond\n\nowned\n\nthird\nsecond\n\n");
  out.clear();
  statistics.show();  // lines stay filed
  EXPECT_EQ(out.text(), "first\nsecond\n\nowned\n\nthird\nsecond\n\n");
  out.clear();
  statistics.clear();
  statistics.show();
  EXPECT_EQ(out.text(), "");
}

TEST(StatisticHandler, ShellCommands) {
  StatisticHandler statistics;
  statistics.insert("kept", 0);
  auto* extra = new FLSysInteger(1);
  ArgList withArgument;
  withArgument.append(extra);
  Capture out(statisticChannel);
  Capture help(helpChannel);
  EXPECT_EQ(statistics.methodCall("show", &withArgument), nullptr);
  EXPECT_EQ(statistics.methodCall("help", &withArgument), nullptr);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(help.text(), "");

  for (const char* name : {"insert", "show", "clear"}) {
    // Only show is called without arguments, because it refuses them; insert and clear answer the
    // collector even when given one.
    FLSysObject* answer = statistics.methodCall(name, std::string(name) == "show" ? nullptr : &withArgument);
    EXPECT_EQ(answer, &statistics) << name;
    MemoryManager::release(answer);
  }
  EXPECT_EQ(out.text(), "kept\n\n");  // "insert" filed nothing
  out.clear();
  statistics.show();
  EXPECT_EQ(out.text(), "");  // "clear" with an argument cleared all the same

  // A new collector is independent of the central one.
  CentralStatistic.clear();
  StatisticHandler other;
  other.insert("mine", 0);
  // Both collectors write to the captured channel, so a line of the new one that had landed in the
  // central one would show here.
  CentralStatistic.show();
  EXPECT_EQ(out.text(), "");
  MemoryManager::release(extra);
}

}  // namespace
}  // namespace tarno
