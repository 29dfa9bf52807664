// The character stream the ESIS writer writes to: a buffer of parser
// characters, turned into bytes on a file descriptor when full and at the
// end of the run. XML runs write characters from 128 up as UTF-8; other runs
// write the low byte of each character.
#pragma once

#include <cstdint>
#include <vector>

#include "xml/sgml/SpIncludes.h"

namespace tarno {

class MyOutputCharStream : public OpenSP::OutputCharStream {
 public:
  MyOutputCharStream(int fileDes, bool utf8);
  ~MyOutputCharStream() override;

  void flush() override;
  // Characters written so far, buffered ones included.
  std::uint64_t giveCharCount() const { return flushedChars + static_cast<std::uint64_t>(ptr_ - buffer); }

 private:
  void flushBuf(OpenSP::Char c) override;
  void encodeBuffer();
  void writeBytes();

  static constexpr std::size_t BufferSize = 16384;
  int fileDes;
  bool utf8;
  OpenSP::Char buffer[BufferSize];
  std::vector<char> bytes;
  std::uint64_t flushedChars = 0;
};

}  // namespace tarno
