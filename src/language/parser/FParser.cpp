// The parser-object protocol shared by both syntaxes: inputs are opened and
// closed here, statements come from the driver the subclass creates.
#include "language/parser/FParser.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "runtime/ErrorHandler.h"

namespace tarno {

FParser::~FParser() { close(); }

FRule* FParser::parse(SymTab* symTab, int* ok) {
  if (!driver) return nullptr;
  return driver->parse(symTab, ok);
}

int FParser::open(const std::string& name) {
  // The old driver goes first: it hands the shared file name and line back.
  delete driver;
  driver = nullptr;
  if (input != &std::cin) delete input;
  input = nullptr;

  std::istream* stream = name == "stdin" ? static_cast<std::istream*>(&std::cin) : new std::ifstream(name);
  // A directory opens as a stream without failing, and would read as empty.
  std::error_code ignored;
  if (stream->fail() || (stream != &std::cin && std::filesystem::is_directory(name, ignored))) {
    CentralErrorHandler.Report(Error(3, 1, Error::RealError, "ParseError", name + ": No such file or directory",
                                     "FParser::open()", ""));
    if (stream != &std::cin) delete stream;
    return 0;
  }
  input = stream;
  driver = giveInternalParser(*input);
  driver->reset(name);
  return 1;
}

int FParser::openLine(const std::string& text) {
  delete driver;
  driver = nullptr;
  if (input != &std::cin) delete input;
  input = new std::istringstream(text);
  driver = giveInternalParser(*input);
  driver->reset("");
  return 1;
}

int FParser::openPrompt(const std::string& text) {
  if (!openLine(text)) return 0;
  if (driver) driver->askEveryStatement();
  return 1;
}

void FParser::close() {
  delete driver;
  driver = nullptr;
  if (input == &std::cin)
    std::cin.clear();
  else
    delete input;
  input = nullptr;
}

int FParser::eof() {
  if (!input || cancelled()) return 1;
  if (driver && driver->holdsUnreadInput()) return 0;
  return input->peek() == std::char_traits<char>::eof() ? 1 : 0;
}

int FParser::cancelled() { return driver && driver->cancelled() ? 1 : 0; }

int FParser::isA(const std::string& className) const {
  return className == "FParser" || FLSysObject::isA(className);
}

}  // namespace tarno
