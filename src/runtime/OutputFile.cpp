// Writing files through their descriptors. A file that replaces another is
// written as a new file beside it and renamed over it once complete; where
// the file system allows it the new file has no name until then, so a process
// that ends on the way leaves nothing behind.
#include "runtime/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name in `folder` that is most likely free; whoever takes it creates it
// exclusively and tries another when it is taken after all.
std::string freshName(const std::string& folder) {
  static unsigned long counter = 0;
  const auto clock = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, "%lx%lx%lx", static_cast<unsigned long>(::getpid()), ++counter,
                clock & 0xffffff);
  return folder + "/.tarno-new-" + suffix;
}

const int attempts = 100;

}  // namespace

std::unique_ptr<OutputFile> OutputFile::open(const std::string& name) {
  if (name.empty()) return nullptr;
  // What the name holds now: opened without creating, truncating or
  // blocking, only to learn that it is a regular file this process may write.
  int existing = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (existing < 0) return errno == ENOENT ? inFolderOf(name, 0, false) : nullptr;
  struct stat info {};
  const bool regular = ::fstat(existing, &info) == 0 && S_ISREG(info.st_mode);
  ::close(existing);
  if (!regular) return nullptr;
  std::string target = name;
  if (char* real = ::realpath(name.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  return inFolderOf(target, info.st_mode & 07777, true);
}

std::unique_ptr<OutputFile> OutputFile::replacing(const std::string& name) {
  return name.empty() ? nullptr : inFolderOf(name, 0, false);
}

std::unique_ptr<OutputFile> OutputFile::inFolderOf(const std::string& target, mode_t mode, bool keepsMode) {
  const std::string folder = folderOf(target);
  std::string pending;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0664);
  for (int attempt = 0; fd < 0 && attempt < attempts; ++attempt) {
    pending = freshName(folder);
    fd = ::open(pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (fd < 0 && errno != EEXIST) return nullptr;
  }
  if (fd < 0) return nullptr;
  if (keepsMode) ::fchmod(fd, mode);
  return std::unique_ptr<OutputFile>(new OutputFile(fd, target, pending));
}

OutputFile::OutputFile(int fd, std::string target, std::string pending)
    : DescriptorStream(fd), target(std::move(target)), pending(std::move(pending)) {}

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::nameWrittenFile() {
  const std::string written = "/proc/self/fd/" + std::to_string(buffer.fd);
  const std::string folder = folderOf(target);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::string name = freshName(folder);
    if (::linkat(AT_FDCWD, written.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      pending = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool OutputFile::close() {
  if (buffer.fd < 0) return !buffer.failed;
  buffer.flushAll();
  // On disk before it takes the target's place, so that the target is never
  // a file whose contents are still to come.
  if (!buffer.failed && ::fsync(buffer.fd) != 0) buffer.failed = true;
  if (!buffer.failed && pending.empty() && !nameWrittenFile()) buffer.failed = true;
  if (::close(buffer.fd) != 0) buffer.failed = true;
  buffer.fd = -1;
  setstate(std::ios::badbit);
  if (!buffer.failed && ::rename(pending.c_str(), target.c_str()) != 0) buffer.failed = true;
  if (buffer.failed && !pending.empty()) ::unlink(pending.c_str());
  pending.clear();
  return !buffer.failed;
}

void OutputFile::abandon() {
  if (buffer.fd < 0) return;
  ::close(buffer.fd);
  buffer.fd = -1;
  buffer.failed = true;
  setstate(std::ios::badbit);
  if (!pending.empty()) ::unlink(pending.c_str());
  pending.clear();
}

DescriptorStream::DescriptorStream(int fd) : std::ostream(nullptr), buffer(fd) { rdbuf(&buffer); }

DescriptorStream::~DescriptorStream() { attach(-1); }

void DescriptorStream::attach(int fd) {
  if (buffer.fd >= 0) {
    buffer.flushAll();
    ::close(buffer.fd);
  }
  buffer.fd = fd;
  buffer.failed = false;
  clear(fd >= 0 ? std::ios::goodbit : std::ios::badbit);
}

DescriptorStream::Buffer::Buffer(int fd) : fd(fd) { setp(data, data + sizeof data); }

bool DescriptorStream::Buffer::flushAll() {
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

DescriptorStream::Buffer::int_type DescriptorStream::Buffer::overflow(int_type c) {
  if (fd < 0 || !flushAll()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorStream::Buffer::sync() { return fd >= 0 && flushAll() ? 0 : -1; }

int openOwnFileForAppending(const std::string& name) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0664);
    if (fd >= 0) {
      struct stat info {};
      if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
      }
      ::close(fd);
    } else if (errno != ELOOP && errno != ENXIO) {
      return -1;
    }
    // A link or a FIFO in place of the file: a file of its own takes its place.
    std::unique_ptr<OutputFile> fresh = OutputFile::replacing(name);
    if (!fresh || !fresh->close()) return -1;
  }
  return -1;
}

ChannelToFile::~ChannelToFile() {
  if (!file) return;
  file->abandon();
  giveChannelBack();
}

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
  giveChannelBack();
  return written;
}

void ChannelToFile::giveChannelBack() {
  file = nullptr;
  if (hadStream)
    channel.resetStream();
  else
    channel.releaseStreams();
}

}  // namespace tarno
