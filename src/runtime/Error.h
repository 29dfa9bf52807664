// An error record: what went wrong, where, and how serious it is. Failures
// are reported as these records to the central error handler rather than
// thrown; which parts of a record are shown is chosen by one process-wide
// filter.
#pragma once

#include <string>

#include "runtime/ShellGlobals.h"

namespace tarno {

class OutputChannel;

class Error {
 public:
  enum SeriousnessGroup : int { NoError = 0, Warning = 1, RealError = 2 };

  Error(int origin, int number, SeriousnessGroup seriousness, std::string id, std::string message,
        std::string place, std::string hint);
  Error(const Error& other);
  virtual ~Error();

  virtual Error& operator=(const Error& other);
  // Records are the same error when origin and number agree; texts are not compared.
  virtual bool operator==(const Error& other) const;
  virtual bool operator!=(const Error& other) const;
  // The parts selected by Error::filter, each followed by a line feed.
  virtual std::string Description() const;
  virtual SeriousnessGroup Seriousness() const;

  int giveOrigin() const { return origin; }
  int giveNumber() const { return number; }
  const std::string& giveId() const { return id; }
  const std::string& giveMessage() const { return message; }
  const std::string& givePlace() const { return place; }
  const std::string& giveHint() const { return hint; }

  // Bits: 1 id, 2 message, 4 place, 8 hint, 16 seriousness, 32 error number,
  // 64 origin number.
  static int filter;
  static void SetOutputFilter(int newFilter);
  static const Error& OK;

 private:
  int origin;
  int number;
  SeriousnessGroup seriousness;
  std::string id;
  std::string message;
  std::string place;
  std::string hint;
};

OutputChannel& operator<<(OutputChannel& channel, const Error& error);

}  // namespace tarno
