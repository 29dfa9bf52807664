// Shared by the fuzz targets: what the system writes goes nowhere, and a
// parser object reads a text statement by statement as the shell does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "language/FRule.h"
#include "language/parser/FParser.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno::fuzz {

// A stream buffer that drops everything written to it.
class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

inline std::ostream& nullStream() {
  static NullBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

// A stream object over nullStream, made once (one reference kept here).
inline FLSysOStream* nullStreamObject() {
  static FLSysOStream* object = new FLSysOStreamImpl<std::ostream>(nullStream(), 0);
  return object;
}

// Binds every global channel to a stream that drops its output, and lets
// every error through the filters so that the messages are composed too.
// The process's own standard output and error drop theirs as well: only the
// fuzzer's reports (written with stdio) remain.
inline void silenceOutput() {
  std::cout.rdbuf(nullStream().rdbuf());
  std::cerr.rdbuf(nullStream().rdbuf());
  for (OutputChannel* channel :
       {&answerChannel, &errorChannel, &debugChannel, &helpChannel, &statisticChannel, &systemChannel}) {
    channel->releaseStreams();
    channel->setStream(nullStreamObject());
  }
  Error::SetOutputFilter(127);
  CentralErrorHandler.SetOutputFilter(127);
}

inline std::string textOf(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Reads every statement of the text through the parser object as the shell's
// statement runner does, printing each rule back in source syntax (as the
// -d echo does) and copying it. The parser object is released.
inline void readAllStatements(FParser* parser, const std::string& text) {
  SymTab* symbols = new SymTab();
  symbols->initObjects();
  parser->openLine(text);
  for (int guard = 0; guard < 10000 && !parser->eof(); ++guard) {
    int ok = 1;
    FRule* rule = parser->parse(symbols, &ok);
    if (rule) {
      rule->print(debugChannel, symbols, symbols);
      debugChannel << "\n";
      ParseTreeNode* copy = rule->deepCopy();
      MemoryManager::release(copy);
      MemoryManager::release(rule);
    }
  }
  parser->close();
  MemoryManager::release(parser);
  MemoryManager::release(symbols);
}

}  // namespace tarno::fuzz
