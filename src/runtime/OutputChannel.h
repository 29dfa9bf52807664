// A channel is where the system writes text: it forwards every write to its
// current stream object and keeps a stack of earlier ones, so output can be
// redirected for a while and then given back. The six global channels have
// fixed roles (answers, errors, debug output, help, statistics, listings).
#pragma once

#include <ostream>
#include <string>

#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/FLSysOStream.h"

namespace tarno {

class OutputChannel : public FLSysObject {
 public:
  OutputChannel();
  ~OutputChannel() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  // Shell form: one FLSysOStream argument.
  virtual OutputChannel* setStream(ArgList* arguments);
  // Pushes the current stream and binds `stream` (locked); null changes nothing.
  virtual OutputChannel* setStream(FLSysOStream* stream);
  // Releases the current stream and returns to the previous one; with no
  // previous stream nothing changes and the answer is null.
  virtual OutputChannel* resetStream();
  virtual void releaseStreams();
  virtual FLSysObject* help() const;

  FLSysOStream* giveCurrentStream() const { return currentStream; }
  int giveStackDepth() const { return earlierStreams.size(); }

  // Each write goes to the current stream; without one it is dropped.
  virtual OutputChannel& operator<<(const char* value);
  virtual OutputChannel& operator<<(char value);
  virtual OutputChannel& operator<<(short value);
  virtual OutputChannel& operator<<(int value);
  virtual OutputChannel& operator<<(long value);
  virtual OutputChannel& operator<<(float value);
  virtual OutputChannel& operator<<(double value);
  virtual OutputChannel& operator<<(unsigned char value);
  virtual OutputChannel& operator<<(unsigned short value);
  virtual OutputChannel& operator<<(unsigned int value);
  virtual OutputChannel& operator<<(unsigned long value);
  virtual OutputChannel& operator<<(const void* value);
  virtual OutputChannel& operator<<(std::streambuf* value);
  virtual OutputChannel& operator<<(std::ostream& (*manipulator)(std::ostream&));
  virtual OutputChannel& operator<<(std::ios_base& (*manipulator)(std::ios_base&));
  virtual OutputChannel& operator<<(std::string value);
  virtual OutputChannel& operator<<(long long value);
  virtual OutputChannel& operator<<(unsigned long long value);

 private:
  static const Command<OutputChannel> commands[];

  template <class V>
  OutputChannel& forward(const V& value);
  void flushCurrent();

  FLSysOStream* currentStream;
  leda_stack<FLSysOStream*> earlierStreams;
};

extern OutputChannel& answerChannel;
extern OutputChannel& errorChannel;
extern OutputChannel& debugChannel;
extern OutputChannel& helpChannel;
extern OutputChannel& statisticChannel;
extern OutputChannel& systemChannel;

}  // namespace tarno
