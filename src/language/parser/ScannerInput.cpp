// The scanners' input: blocks from files and texts, lines or characters from
// standard input.
#include "language/parser/ScannerInput.h"

#include <algorithm>
#include <utility>
#include <iostream>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/Flags.h"

namespace tarno {

ScannerInput::ScannerInput(std::istream& in, Typed typed) : in(in), typed(typed) {}

bool ScannerInput::cancelRequested(long justRead) {
  sinceCheck += justRead;
  if (sinceCheck < CancelCheckInterval) return false;
  sinceCheck = 0;
  return BreakFlag || LeaveFlag;
}

int ScannerInput::fill(char* buffer, int maxSize) {
  if (stopped) return 0;
  if (broken) {
    // The stream broke down after delivering its last characters: the
    // breakdown is reported now that they are scanned, once.
    reportDue = !reported;
    reported = true;
    return 0;
  }
  if (in.bad()) return 0;
  std::streambuf* source = in.rdbuf();
  if (!source || maxSize < 1) return 0;
  const bool terminal = &in == &std::cin;
  int count = 0;
  try {
    while (count < maxSize) {
      // What the stream buffer holds is copied at once; anything else is
      // fetched a character at a time, which refills the stream buffer.
      std::streamsize ready = terminal ? 0 : source->in_avail();
      if (ready > 0) {
        // At most up to the next look at the cancel requests.
        std::streamsize room = std::min<std::streamsize>(maxSize - count, CancelCheckInterval - sinceCheck);
        int got = static_cast<int>(source->sgetn(buffer + count, std::min(ready, room)));
        count += got;
        if (cancelRequested(got)) {
          stopped = true;
          return 0;
        }
        continue;
      }
      int c = source->sbumpc();
      if (c == std::char_traits<char>::eof()) break;
      buffer[count++] = static_cast<char>(c);
      if (cancelRequested(1)) {
        stopped = true;
        return 0;
      }
      if (terminal && (typed == Character || c == '\n')) break;
    }
  } catch (...) {
    in.setstate(std::ios::badbit);
    broken = true;
    if (count == 0) reportDue = reported = true;
  }
  return count;
}

bool ScannerInput::breakdownToReport() {
  return std::exchange(reportDue, false);
}

void ScannerInput::reportBreakdown(const std::string& location) {
  CentralErrorHandler.Report(Error(3, 1, Error::RealError, "ReadError", location + " : input could not be read",
                                   "FScanner::yylex()", ""));
}

std::string showIllegalBytes(const char* text, int length, int shown) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < length && i < shown; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 0xf];
    }
  }
  if (length > shown) out += "...";
  return out;
}

}  // namespace tarno
