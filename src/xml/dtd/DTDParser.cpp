// Opening, parsing and closing one DTD file.
#include "xml/dtd/DTDParser.h"

#include <fstream>
#include <iostream>
#include <streambuf>

#include "runtime/ErrorHandler.h"
#include "xml/dtd/InternalDTDParser.h"

namespace tarno {

namespace {

// Takes what the scanner cannot use and keeps none of it: a DTD fetched from
// the Web must not reach the terminal (escape sequences, carriage returns).
class DiscardBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

std::ostream& discarded() {
  static DiscardBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

}  // namespace

DTDParser::DTDParser() = default;

DTDParser::~DTDParser() { close(); }

int DTDParser::isA(const std::string& className) const {
  return className == "DTDParser" || FLSysObject::isA(className);
}

InternalDTD* DTDParser::parse(int* ok) {
  if (!stream) return nullptr;
  return driver->parse(ok);
}

int DTDParser::open(const std::string& name) {
  close();
  std::istream* input = name == "stdin" ? static_cast<std::istream*>(&std::cin) : new std::ifstream(name);
  if (!*input) {
    CentralErrorHandler.Report(Error(3, 1, Error::RealError, "ParseError", name + ": No such file or directory",
                                     "DTDParser::open()", ""));
    if (input != &std::cin) delete input;
    return 0;
  }
  stream = input;
  driver = new InternalDTDParser(*stream, &discarded());
  driver->reset(name);
  return 1;
}

void DTDParser::close() {
  delete driver;
  driver = nullptr;
  if (stream == &std::cin)
    std::cin.clear();
  else
    delete stream;
  stream = nullptr;
}

}  // namespace tarno
