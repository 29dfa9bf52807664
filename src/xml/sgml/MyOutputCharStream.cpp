/*
 * Collects parser characters in a fixed buffer, encodes them into a byte vector and writes that to
 * a descriptor which it uses but does not close. A full buffer, an explicit flush and destruction
 * all take the same path, so the descriptor must stay open until the stream is destroyed.
 */
#include "xml/sgml/MyOutputCharStream.h"

#include <unistd.h>

#include <cerrno>

namespace tarno {

MyOutputCharStream::MyOutputCharStream(int fileDes, bool utf8) : fileDes(fileDes), utf8(utf8) {
  // Four bytes is the longest encoding of one character, so a full buffer fits without the vector
  // growing.
  bytes.reserve(BufferSize * 4);
  ptr_ = buffer;
  end_ = buffer + BufferSize;
}

MyOutputCharStream::~MyOutputCharStream() { flush(); }

void MyOutputCharStream::flushBuf(OpenSP::Char c) {
  // Flushing moves ptr_ back to the start, which makes room for `c`.
  flush();
  *ptr_++ = c;
}

void MyOutputCharStream::flush() {
  encodeBuffer();
  writeBytes();
}

void MyOutputCharStream::encodeBuffer() {
  for (const OpenSP::Char* p = buffer; p < ptr_; ++p) {
    OpenSP::Char c = *p;
    if (!utf8 || c < 0x80) {
      bytes.push_back(static_cast<char>(c & 0xff));
    } else if (c < 0x800) {
      // For example 0xe9 becomes 0xc3 0xa9.
      bytes.push_back(static_cast<char>(0xc0 | (c >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
      bytes.push_back(static_cast<char>(0xe0 | (c >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      if (c > 0x10ffff) c = 0xfffd;
      bytes.push_back(static_cast<char>(0xf0 | (c >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
  // Counted before ptr_ is reset, so giveCharCount gives the same total before and after a flush.
  flushedChars += static_cast<std::uint64_t>(ptr_ - buffer);
  ptr_ = buffer;
}

// Write errors are not reported: the reader sees a short stream and marks
// the tree as invalid.
void MyOutputCharStream::writeBytes() {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fileDes, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Also drops what a failed write left over, so it is not sent again with the next buffer.
  bytes.clear();
}

}  // namespace tarno
