// The one process-wide error handler every module reports to. It decides from
// a record's seriousness whether to show it on errorChannel and keeps the most
// relevant recent record as its actual error.
#pragma once

#include <string>

#include "runtime/CommandTable.h"
#include "runtime/Error.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class ErrorHandler : public FLSysObject {
 public:
  // ReplaceAlways: every report becomes the actual error; ReplaceIfSerious:
  // only a report at least as serious as the actual error does.
  enum ReplacementType { ReplaceAlways = 0, ReplaceIfSerious = 1 };

  ErrorHandler();
  ~ErrorHandler() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  virtual FLSysObject* help() const;
  virtual void Report(const Error& error);
  virtual void Reset();
  // The seriousness mask: bit 1 NoError, 2 Warning, 4 RealError.
  virtual void SetOutputFilter(int mask);
  virtual void SetReplacementStrategy(ReplacementType strategy);
  virtual void SetLedaHandler();
  virtual bool Errorneous() const;
  virtual Error Actual() const;
  virtual ErrorHandler& operator<<(const std::string& text);
  virtual FLSysObject* reset(ArgList* arguments);
  virtual FLSysObject* setOutputSeriousness(ArgList* arguments);
  virtual FLSysObject* setOutputFilter(ArgList* arguments);

  int giveSeriousnessMask() const { return seriousnessMask; }
  ReplacementType giveReplacementStrategy() const { return replacementStrategy; }

  static ErrorHandler* Leda_Target;

 private:
  static const Command<ErrorHandler> commands[];

  Error actualError;
  int seriousnessMask;
  ReplacementType replacementStrategy;
};

extern ErrorHandler& CentralErrorHandler;

}  // namespace tarno
