// Fuzz target: any bytes as the HTTP header block at the start of a fetched
// file (the header length taken from the first byte). The scan takes at most
// the block out of the file, leaves the file as long as the length it counts
// and never counts a negative length.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "xml/web/FileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t header = data[0] % size;
  tarno::FileInfo info;
  info.fd = memfd_create("header", 0);
  if (info.fd < 0) return 0;
  if (write(info.fd, data + 1, size - 1) != static_cast<ssize_t>(size - 1)) return 0;
  info.length = static_cast<int>(size - 1);
  info.headerBytes = static_cast<long long>(header);
  tarno::scanHeaderOfFile(info);
  off_t left = lseek(info.fd, 0, SEEK_END);
  if (info.length < 0 || left < static_cast<off_t>(size - 1 - header) || left > static_cast<off_t>(size - 1))
    std::abort();
  if (info.errors.empty() && left != info.length) std::abort();
  return 0;
}
