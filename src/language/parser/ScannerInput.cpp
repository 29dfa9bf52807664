// The scanners' input: blocks from files and texts, lines or characters from
// standard input.
#include "language/parser/ScannerInput.h"

#include <algorithm>
#include <utility>
#include <iostream>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

ScannerInput::ScannerInput(std::istream& in, Typed typed) : in(in), typed(typed) {}

int ScannerInput::fill(char* buffer, int maxSize) {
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
        count += static_cast<int>(source->sgetn(buffer + count, std::min<std::streamsize>(ready, maxSize - count)));
        continue;
      }
      int c = source->sbumpc();
      if (c == std::char_traits<char>::eof()) break;
      buffer[count++] = static_cast<char>(c);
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

}  // namespace tarno
