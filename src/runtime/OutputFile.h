// Files tarno writes. A save, dump or export replaces its target only by a
// complete file: the text goes to a new file in the target's folder, which
// takes the target's place once everything is written and on disk, so a
// write error, a full disk or the end of the process on the way leaves the
// earlier file as it was and no cut file beside it. A file under a fixed name
// that tarno chose itself is never written through whatever was planted
// under that name (a symbolic link, a second hard link).
#pragma once

#include <sys/types.h>

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace tarno {

class OutputChannel;

// A buffered output stream on a file descriptor that it owns; a flush writes
// through. Without a descriptor everything written is dropped.
class DescriptorStream : public std::ostream {
 public:
  explicit DescriptorStream(int fd = -1);
  // Writes out what is buffered and closes the descriptor.
  ~DescriptorStream() override;
  DescriptorStream(const DescriptorStream&) = delete;
  DescriptorStream& operator=(const DescriptorStream&) = delete;

  // Writes out what is buffered, closes the descriptor held so far and goes
  // on writing into `fd` (none: -1).
  void attach(int fd);

 protected:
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

class OutputFile : public DescriptorStream {
 public:
  // The new file that is to replace `name`, or null when `name` is taken by
  // something other than a writable regular file or its folder cannot take a
  // new file. A name that leads to a regular file through symbolic links
  // replaces that file. A new file gets permissions 0664 before the
  // file-creation mask, a replacing one those of the file it replaces.
  static std::unique_ptr<OutputFile> open(const std::string& name);
  // The new file that is to take the place of whatever `name` holds, which
  // is neither opened nor followed; null when the folder cannot take a new
  // file. For the files under names tarno chose itself.
  static std::unique_ptr<OutputFile> replacing(const std::string& name);
  // Without a successful close the target stays as it was.
  ~OutputFile() override;

  // Writes what is buffered, puts the file on disk and in place of the
  // target; false, and the target as it was, when any of that failed. Later
  // writes go nowhere.
  bool close();
  // Drops what was written; the target stays as it was.
  void abandon();

 private:
  OutputFile(int fd, std::string target, std::string pending);
  static std::unique_ptr<OutputFile> inFolderOf(const std::string& target, mode_t mode, bool keepsMode);
  // Gives the written file the name it is to be renamed from; false when it
  // cannot be named.
  bool nameWrittenFile();

  // The path that is replaced, and the name the new file has in its folder
  // (empty while it has none: an unnamed file is named only once complete).
  std::string target;
  std::string pending;
};

// Opens the file `name` for appending, creating it with permissions 0664
// (before the file-creation mask) when missing. What is planted under the
// name in place of a file of its own (a symbolic link, a second hard link,
// anything but a regular file) is not written through: a new empty file takes
// its place. Answers the descriptor, or -1.
int openOwnFileForAppending(const std::string& name);

// A channel written into an OutputFile for a while: everything written on the
// channel in between goes into the file, and the channel gets its earlier
// stream back afterwards (none, if it had none).
class ChannelToFile {
 public:
  explicit ChannelToFile(OutputChannel& channel) : channel(channel) {}
  // Without finish, as when an exception leaves the writer, the file is
  // dropped and the target stays as it was.
  ~ChannelToFile();
  ChannelToFile(const ChannelToFile&) = delete;
  ChannelToFile& operator=(const ChannelToFile&) = delete;

  // Opens the file and binds the channel to it; false, and the channel
  // unchanged, when the name cannot be written as a regular file.
  bool start(const std::string& name);
  // Closes the file, puts it in place of the target and gives the channel
  // back; false when a write failed (the target is then as it was). Does
  // nothing, answering true, when nothing was started.
  bool finish();

 private:
  void giveChannelBack();

  OutputChannel& channel;
  OutputFile* file = nullptr;
  bool hadStream = false;
};

}  // namespace tarno
