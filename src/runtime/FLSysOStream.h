// Stream objects: system objects that wrap one standard output stream
// (standard output or error, a file, or text collected in memory) so that
// channels can be bound to them and the shell can pass them around.
#pragma once

#include <fstream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

#include "runtime/FLSysObject.h"

namespace tarno {

class FLSysOStream : public FLSysObject {
 public:
  int isOk() override = 0;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  // The wrapped stream; null when there is none.
  virtual std::ostream* giveOstream() = 0;
  // Writes out what the stream it owns holds back; a stream that belongs to
  // someone else is left to its owner, who may have ended it already.
  virtual void flushOwnStream() = 0;

  virtual FLSysOStream& operator<<(const char* value) = 0;
  virtual FLSysOStream& operator<<(char value) = 0;
  virtual FLSysOStream& operator<<(short value) = 0;
  virtual FLSysOStream& operator<<(int value) = 0;
  virtual FLSysOStream& operator<<(long value) = 0;
  virtual FLSysOStream& operator<<(float value) = 0;
  virtual FLSysOStream& operator<<(double value) = 0;
  virtual FLSysOStream& operator<<(unsigned char value) = 0;
  virtual FLSysOStream& operator<<(unsigned short value) = 0;
  virtual FLSysOStream& operator<<(unsigned int value) = 0;
  virtual FLSysOStream& operator<<(unsigned long value) = 0;
  virtual FLSysOStream& operator<<(const void* value) = 0;
  virtual FLSysOStream& operator<<(std::streambuf* value) = 0;
  virtual FLSysOStream& operator<<(std::ostream& (*manipulator)(std::ostream&)) = 0;
  virtual FLSysOStream& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) = 0;
  virtual FLSysOStream& operator<<(std::string value) = 0;
  virtual FLSysOStream& operator<<(long long value) = 0;
  virtual FLSysOStream& operator<<(unsigned long long value) = 0;
};

// T is std::ostream, std::ofstream or std::ostringstream. With the
// deletes-stream flag the stream object owns the wrapped stream. Numbers are
// written in the "C" locale whatever locale a library makes the default.
template <class T>
class FLSysOStreamImpl : public FLSysOStream {
 public:
  FLSysOStreamImpl(T& stream, int deletesStream) : deletesStream(deletesStream), stream(&stream) { useClassicLocale(); }
  FLSysOStreamImpl(T* stream, int deletesStream) : deletesStream(deletesStream), stream(stream) { useClassicLocale(); }
  ~FLSysOStreamImpl() override {
    if (deletesStream && stream) delete stream;
    stream = nullptr;
  }

  int isOk() override { return stream != nullptr; }
  std::ostream* giveOstream() override { return stream; }
  void flushOwnStream() override {
    if (deletesStream && stream) stream->flush();
  }
  virtual T* giveStream() { return stream; }

  FLSysOStream& operator<<(const char* value) override { return put(value); }
  FLSysOStream& operator<<(char value) override { return put(value); }
  FLSysOStream& operator<<(short value) override { return put(value); }
  FLSysOStream& operator<<(int value) override { return put(value); }
  FLSysOStream& operator<<(long value) override { return put(value); }
  FLSysOStream& operator<<(float value) override { return put(value); }
  FLSysOStream& operator<<(double value) override { return put(value); }
  FLSysOStream& operator<<(unsigned char value) override { return put(value); }
  FLSysOStream& operator<<(unsigned short value) override { return put(value); }
  FLSysOStream& operator<<(unsigned int value) override { return put(value); }
  FLSysOStream& operator<<(unsigned long value) override { return put(value); }
  FLSysOStream& operator<<(const void* value) override { return put(value); }
  FLSysOStream& operator<<(std::streambuf* value) override { return put(value); }
  FLSysOStream& operator<<(std::ostream& (*manipulator)(std::ostream&)) override { return put(manipulator); }
  FLSysOStream& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) override { return put(manipulator); }
  FLSysOStream& operator<<(std::string value) override { return put(value); }
  FLSysOStream& operator<<(long long value) override { return put(value); }
  FLSysOStream& operator<<(unsigned long long value) override { return put(value); }

 private:
  void useClassicLocale() {
    if (stream) stream->imbue(std::locale::classic());
  }

  template <class V>
  FLSysOStream& put(const V& value) {
    if (stream) static_cast<std::ostream&>(*stream) << value;
    return *this;
  }

  int deletesStream;
  T* stream;
};

}  // namespace tarno
