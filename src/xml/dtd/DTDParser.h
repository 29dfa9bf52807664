// The DTD parser object the access layer holds: it opens one DTD file (or
// standard input), parses it once into a DTD model and closes it again.
// Characters of the file that start no token are dropped, never written to
// the user's terminal.
#pragma once

#include <istream>
#include <string>

#include "runtime/FLSysObject.h"

namespace tarno {

class InternalDTD;
class InternalDTDParser;

class DTDParser : public FLSysObject {
 public:
  DTDParser();
  ~DTDParser() override;

  int isA(const std::string& className) const override;

  // The DTD read (owned by the caller) with *ok = 1, or null with *ok = 0;
  // null with *ok untouched while no file is open.
  virtual InternalDTD* parse(int* ok);
  // Opens the file `name`, or standard input for "stdin": 1 when it is open
  // and a driver is ready; 0 (reported as a "ParseError") otherwise.
  virtual int open(const std::string& name);
  // Standard input stays open (its error state is cleared); a file and the
  // driver are destroyed.
  virtual void close();

 private:
  InternalDTDParser* driver = nullptr;
  std::istream* stream = nullptr;
};

}  // namespace tarno
