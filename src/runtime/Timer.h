// Measures elapsed real time and user processor time over one or several
// pieces (start, stop, cont, stop) and renders them as text; also gives the
// current date and time of day.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/CommandTable.h"
#include "runtime/FLSysObject.h"
#include "runtime/Meta.h"

namespace tarno {

class Timer : public FLSysObject {
 public:
  Timer();

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  virtual std::string date();
  virtual std::string dayTime();
  virtual std::string diffUser();
  virtual std::string diffReal();
  virtual void cont();
  virtual void stop();
  virtual void start();
  virtual FLSysObject* help() const;

  static constexpr const char* shellClassName = "Timer";
  // "new": a fresh Timer (no arguments).
  static std::span<const Command<FLSysObject>> classCommands();

  void measureTime();
  void init();
  std::string internaldiff(int index);

 protected:
  static const Command<Timer> commands[];

  // Adds the piece from the start to the last measurement to the totals.
  void addPiece(int index);

  // Index 0: real time, index 1: user processor time; [index][0] seconds,
  // [index][1] microseconds. Seconds are kept in 64 bits, so no sum overflows.
  std::int64_t measured[2][2];
  std::int32_t stopDone;
  // 1 from a start or cont until the next stop: only a running timer adds a piece.
  std::int32_t running;
  std::int64_t startSec[2];
  std::int64_t startUsec[2];
  std::int64_t totalSec[2];
  std::int64_t totalUsec[2];
};

using TimerMeta = Meta<Timer>;

extern Timer& CentralTimer;

}  // namespace tarno
