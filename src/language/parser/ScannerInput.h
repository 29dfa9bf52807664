// How the scanners of both syntaxes fill their buffers. Standard input is read
// no further than a typed statement needs (to the end of the line, or one
// character), so nothing after the statement is taken from the terminal. A file
// or a text is read in blocks as large as the scanner's buffer has room for:
// the scanner reads the start of an unfinished token again at every refill,
// and blocks that grow with its buffer keep the scanning of a long string or
// comment linear in its length.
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

 private:
  std::istream& in;
  Typed typed;
  bool broken = false;
  bool reported = false;
  bool reportDue = false;
};

}  // namespace tarno
