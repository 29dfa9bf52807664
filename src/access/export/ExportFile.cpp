// Writing an export file through its descriptor, so the checks made on the
// opened file hold for what is written.
#include "access/export/ExportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarno {

std::unique_ptr<ExportFile> ExportFile::open(const std::string& name) {
  // With O_NONBLOCK a FIFO without a reader fails here instead of waiting; one that has a reader
  // opens and is turned away by the fstat check.
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0664);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<ExportFile>(new ExportFile(fd));
}

// The base is constructed before the member buffer, so it starts with a null one; rdbuf attaches
// the real buffer and clears the error state that the null one set.
ExportFile::ExportFile(int fd) : std::ostream(nullptr), buffer(fd) { rdbuf(&buffer); }

ExportFile::~ExportFile() { close(); }

bool ExportFile::close() {
  // A repeated call, such as the destructor's after an explicit close, only repeats the first
  // outcome.
  if (buffer.fd < 0) return !buffer.failed;
  buffer.flushAll();
  if (::close(buffer.fd) != 0) buffer.failed = true;
  buffer.fd = -1;
  setstate(std::ios::badbit);
  return !buffer.failed;
}

ExportFile::Buffer::Buffer(int fd) : fd(fd) { setp(data, data + sizeof data); }

bool ExportFile::Buffer::flushAll() {
  const char* from = pbase();
  while (from < pptr() && !failed) {
    // write may take fewer bytes than offered; the loop goes on from the first byte not taken.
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

ExportFile::Buffer::int_type ExportFile::Buffer::overflow(int_type c) {
  // A successful flush empties the buffer, so there is room for c.
  if (fd < 0 || !flushAll()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int ExportFile::Buffer::sync() { return fd >= 0 && flushAll() ? 0 : -1; }

}  // namespace tarno
