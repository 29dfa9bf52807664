// The file a dump or an export writes into. Only a regular file is accepted:
// it is opened without blocking (a FIFO or device never stalls the writer),
// created with permissions 0664 before the file-creation mask, and emptied
// only once it is known to be a regular file.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace tarno {

class OutputChannel;

class OutputFile : public std::ostream {
 public:
  // The open file, or null when the name cannot be written as a regular file.
  static std::unique_ptr<OutputFile> open(const std::string& name);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes what is buffered and closes the file; false when any write or the
  // close failed. Later writes go nowhere.
  bool close();

 private:
  explicit OutputFile(int fd);

  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int fd);
    bool flushAll();
    int fd;
    bool failed = false;

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    char data[1 << 16];
  };
  Buffer buffer;
};

// A channel written into an OutputFile for a while: everything written on the
// channel in between goes into the file, and the channel gets its earlier
// stream back afterwards (none, if it had none).
class ChannelToFile {
 public:
  explicit ChannelToFile(OutputChannel& channel) : channel(channel) {}
  ~ChannelToFile() { finish(); }
  ChannelToFile(const ChannelToFile&) = delete;
  ChannelToFile& operator=(const ChannelToFile&) = delete;

  // Opens the file and binds the channel to it; false, and the channel
  // unchanged, when the name cannot be written as a regular file.
  bool start(const std::string& name);
  // Closes the file and gives the channel back; false when a write failed.
  // Does nothing, answering true, when nothing was started.
  bool finish();

 private:
  OutputChannel& channel;
  OutputFile* file = nullptr;
  bool hadStream = false;
};

}  // namespace tarno
