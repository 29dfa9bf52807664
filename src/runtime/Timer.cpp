// Real and user-time measurement over pieces, rendered as "1h2min5.00sec".
#include "runtime/Timer.h"

#include <sys/time.h>
#include <sys/times.h>
#include <unistd.h>

#include <ctime>

#include "runtime/FLSysString.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// Adds up pieces of time on two clocks, wall time at index 0 and the process's user time at index
// 1, and renders the totals as text. start clears the totals and cont keeps them; both go through
// init, which notes where a piece begins. stop measures again and lets addPiece add the
// difference, and diffReal and diffUser give a time only once a stop has been made. date and
// dayTime stand apart from this and ask the system for the local time on each call.
const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string twoDigits(int value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

bool localNow(std::tm& parts) {
  std::time_t now = std::time(nullptr);
  return localtime_r(&now, &parts) != nullptr;
}

// The command that answers one of the timer's texts.
template <std::string (Timer::*text)()>
FLSysObject* answerText(Timer& self, CommandCall&) {
  // The call through a member pointer still dispatches virtually, so an override in a derived
  // timer answers here. The new string goes out without a lock because it already carries the one
  // reference that a command answers with.
  return new FLSysString((self.*text)());
}

}  // namespace

const Command<Timer> Timer::commands[] = {
    {"date", quietArgs(), answerText<&Timer::date>, {{"date", {"returns  string which contains actual date"}}}},
    {"dayTime", quietArgs(), answerText<&Timer::dayTime>,
     {{"dayTime", {"returns  string which contains actual day time"}}}},
    {"start", quietArgs(), [](Timer& self, CommandCall&) { self.start(); return self.lockedSelf(); },
     {{"start", {"set time counter to zero and start time measuring"}}}},
    {"stop", quietArgs(), [](Timer& self, CommandCall&) { self.stop(); return self.lockedSelf(); },
     {{"stop", {"interupt time measuring"}}}},
    {"diffReal", quietArgs(), answerText<&Timer::diffReal>,
     {{"diffReal", {"returns  string which contains elapsed time during start and stop"}}}},
    {"diffUser", quietArgs(), answerText<&Timer::diffUser>,
     {{"diffUser", {"returns  string which contains elapsed cpu time during start and stop"}}}},
    {"cont", quietArgs(), [](Timer& self, CommandCall&) { self.cont(); return self.lockedSelf(); },
     {{"cont", {"continue time measuring "}}}},
    {"help", quietArgs(), [](Timer& self, CommandCall&) { return MemoryManager::lock(self.help()); }},
};

std::span<const Command<FLSysObject>> Timer::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", quietArgs(), [](FLSysObject&, CommandCall&) -> FLSysObject* { return new Timer(); }},
  };
  return table;
}

// tzset loads the time zone up front, since POSIX does not oblige localtime_r to do it. The totals
// begin at zero, so a stop without a start renders as "0.00sec".
Timer::Timer() : measured{}, stopDone(0), running(0), startSec{}, startUsec{}, totalSec{}, totalUsec{} { tzset(); }

FLSysObject* Timer::methodCall(const std::string& name, ArgList* arguments) {
  if (!isOk()) return nullptr;
  if (auto answer = runCommand<Timer>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

void Timer::display(OutputChannel& channel) {
  channel << "This is a normal Timer. \n" << "There are no further informations." << std::endl;
}

void Timer::print(OutputChannel& channel) const { channel << "aTimer"; }

int Timer::isA(const std::string& className) const { return className == "Timer" || FLSysObject::isA(className); }

std::string Timer::date() {
  std::tm parts;
  if (!localNow(parts)) return "localtime failed";
  return std::to_string(parts.tm_mday) + " " + monthNames[parts.tm_mon] + " " + std::to_string(parts.tm_year + 1900);
}

std::string Timer::dayTime() {
  std::tm parts;
  if (!localNow(parts)) return "localtime failed";
  return twoDigits(parts.tm_hour) + ":" + twoDigits(parts.tm_min) + ":" + twoDigits(parts.tm_sec);
}

std::string Timer::diffUser() { return internaldiff(1); }

std::string Timer::diffReal() { return internaldiff(0); }

// Leaves the totals alone, so the next stop adds a further piece. Until that stop the diff calls
// answer "no stop done".
void Timer::cont() { init(); }

void Timer::stop() {
  // Set ahead of the running test, so that even a stop without a start lets the diff calls give a
  // time.
  stopDone = 1;
  // Stopped without a start, or a second time: there is no piece to add.
  if (!running) return;
  running = 0;
  measureTime();
  addPiece(0);
  addPiece(1);
}

void Timer::start() {
  for (int i = 0; i < 2; ++i) totalSec[i] = totalUsec[i] = 0;
  init();
}

FLSysObject* Timer::help() const {
  std::vector<HelpEntry> entries = helpEntries<Timer>(commands);
  writeHelp(helpChannel, {.className = "Timer", .entries = entries});
  return const_cast<Timer*>(this);
}

void Timer::measureTime() {
  timeval now;
  gettimeofday(&now, nullptr);
  measured[0][0] = now.tv_sec;
  measured[0][1] = now.tv_usec;
  tms processTimes;
  times(&processTimes);
  long ticksPerSecond = sysconf(_SC_CLK_TCK);
  long ticks = static_cast<long>(processTimes.tms_utime);
  // With 100 ticks per second, 250 ticks give 2 whole seconds here and a fraction of 0.5 below,
  // stored as 500000 microseconds. Only user time is read; the time spent in the kernel is not
  // part of it.
  measured[1][0] = ticks / ticksPerSecond;
  double fraction = static_cast<double>(ticks) / ticksPerSecond - static_cast<double>(ticks / ticksPerSecond);
  measured[1][1] = static_cast<std::int64_t>(fraction * 1000000);
}

void Timer::init() {
  stopDone = 0;
  running = 1;
  measureTime();
  for (int i = 0; i < 2; ++i) {
    startSec[i] = measured[i][0];
    startUsec[i] = measured[i][1];
  }
}

void Timer::addPiece(int index) {
  std::int64_t sec = measured[index][0] - startSec[index];
  std::int64_t usec = measured[index][1] - startUsec[index];
  // Borrows a second when the microseconds come out negative: from 10 s 900000 to 12 s 100000 the
  // differences are 2 and -800000, which become 1 and 200000.
  if (usec < 0) {
    usec += 1000000;
    sec -= 1;
  }
  totalUsec[index] += usec;
  // Both summands are below 1000000, so one carry is enough: 900000 plus 200000 leaves 100000 and
  // adds one second.
  if (totalUsec[index] >= 1000000) {
    totalUsec[index] -= 1000000;
    totalSec[index] += 1;
  }
  totalSec[index] += sec;
}

std::string Timer::internaldiff(int index) {
  if (!stopDone) return "no stop done";
  std::int64_t seconds = totalSec[index];
  std::string text;
  static const struct {
    std::int64_t length;
    const char* unit;
  } units[] = {{86400, "d"}, {3600, "h"}, {60, "min"}};
  // Takes off the largest unit first and leaves out units that count zero: 3665 seconds become
  // "1h", then "1min", with 5 seconds left for the end.
  for (const auto& unit : units) {
    std::int64_t count = seconds / unit.length;
    if (count > 0) {
      text += std::to_string(count) + unit.unit;
      seconds -= count * unit.length;
    }
  }
  // Cut off, not rounded, so the value stays within 0 to 99. 70000 microseconds give 7, which is
  // padded to ".07".
  std::int64_t hundredths = totalUsec[index] / 10000;
  return text + std::to_string(seconds) + "." + (hundredths <= 9 ? "0" : "") + std::to_string(hundredths) + "sec";
}

}  // namespace tarno
