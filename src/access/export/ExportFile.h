// The file an export writes into. Only a regular file is accepted: it is
// opened without blocking (a FIFO or device never stalls the export), created
// with permissions 0664 before the file-creation mask, and emptied only once
// it is known to be a regular file.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace tarno {

class ExportFile : public std::ostream {
 public:
  // The open file, or null when the name cannot be written as a regular file.
  static std::unique_ptr<ExportFile> open(const std::string& name);
  ~ExportFile() override;
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // Writes what is buffered and closes the file; false when any write or the
  // close failed. Later writes go nowhere.
  bool close();

 private:
  explicit ExportFile(int fd);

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

}  // namespace tarno
