// Writing a dump or export file through its descriptor, so the checks made
// on the opened file hold for what is written.
#include "runtime/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

std::unique_ptr<OutputFile> OutputFile::open(const std::string& name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0664);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<OutputFile>(new OutputFile(fd));
}

OutputFile::OutputFile(int fd) : std::ostream(nullptr), buffer(fd) { rdbuf(&buffer); }

OutputFile::~OutputFile() { close(); }

bool OutputFile::close() {
  if (buffer.fd < 0) return !buffer.failed;
  buffer.flushAll();
  if (::close(buffer.fd) != 0) buffer.failed = true;
  buffer.fd = -1;
  setstate(std::ios::badbit);
  return !buffer.failed;
}

OutputFile::Buffer::Buffer(int fd) : fd(fd) { setp(data, data + sizeof data); }

bool OutputFile::Buffer::flushAll() {
  const char* from = pbase();
  while (from < pptr() && !failed) {
    ssize_t written = ::write(fd, from, pptr() - from);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      failed = true;
    else
      from += written;
  }
  setp(data, data + sizeof data);
  return !failed;
}

OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type c) {
  if (fd < 0 || !flushAll()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int OutputFile::Buffer::sync() { return fd >= 0 && flushAll() ? 0 : -1; }

bool ChannelToFile::start(const std::string& name) {
  std::unique_ptr<OutputFile> opened = OutputFile::open(name);
  if (!opened) return false;
  file = opened.get();
  hadStream = channel.giveCurrentStream() != nullptr;
  auto* stream = new FLSysOStreamImpl<OutputFile>(opened.release(), 1);
  channel.setStream(stream);
  MemoryManager::release(stream);
  return true;
}

bool ChannelToFile::finish() {
  if (!file) return true;
  // A write error that shows only now (a full disk) counts too.
  const bool written = file->close();
  file = nullptr;
  if (hadStream)
    channel.resetStream();
  else
    channel.releaseStreams();
  return written;
}

}  // namespace tarno
