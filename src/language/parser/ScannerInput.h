// How the scanners of both syntaxes fill their buffers. Standard input is read
// no further than a typed statement needs (to the end of the line, or one
// character), so nothing after the statement is taken from the terminal. A file
// or a text is read in blocks as large as the scanner's buffer has room for:
// the scanner reads the start of an unfinished token again at every refill,
// and blocks that grow with its buffer keep the scanning of a long string or
// comment linear in its length. Every 64 KiB read the cancel requests
// (Ctrl-\ and Ctrl-C) are looked at, so that an endless or huge input stops
// like an evaluation: the input then ends where it was, and is cancelled.
#pragma once

#include <istream>
#include <string>

// The generated scanners cap a refill at this size unless told otherwise;
// every refill may take all the room there is.
#define YY_READ_BUF_SIZE 0x3fffffff

namespace tarno {

class ScannerInput {
 public:
  enum Typed { Line, Character };

  // `typed` says how far standard input is read at a time.
  ScannerInput(std::istream& in, Typed typed);

  // Fills buffer with up to maxSize characters and answers how many (0 at the
  // end of the input). A stream that breaks down ends the input; what it
  // delivered before still comes first.
  int fill(char* buffer, int maxSize);

  // True once, on the refill that found the input broken down: the scanner
  // then reports it, at the line its scanning has reached.
  bool breakdownToReport();

  // The report of a broken-down input at `location` (file name and line).
  static void reportBreakdown(const std::string& location);

  // True once a cancel request ended the input.
  bool cancelled() const { return stopped; }

  // Characters read between two looks at the cancel requests. Inputs shorter
  // than this are never cancelled, so a request meant for something else
  // cannot cut a typed statement or a small file short.
  static constexpr long CancelCheckInterval = 64 * 1024;

 private:
  std::istream& in;
  Typed typed;
  bool broken = false;
  bool reported = false;
  bool reportDue = false;
  bool stopped = false;
  // Characters read since the cancel requests were last looked at.
  long sinceCheck = 0;
  // Looks at the cancel requests once CancelCheckInterval characters have
  // been read since the last look; true when one is set.
  bool cancelRequested(long justRead);
};

// The text of an illegal token for a message: printable ASCII characters as
// they are, any other byte as \xNN, and "..." after the first `shown` bytes.
std::string showIllegalBytes(const char* text, int length, int shown);

}  // namespace tarno
