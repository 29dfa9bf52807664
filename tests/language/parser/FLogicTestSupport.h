// Shared pieces of the F-Logic front-end tests: the error reports shown while
// reading (id and message of each), reading a text or file statement by
// statement through a parser object, and printing rules back as text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "language/parser/FLogicParser.h"
#include "language/FRule.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "support/ChannelCapture.h"

namespace tarno::flogictest {

// One shown report.
struct Report {
  std::string id;
  std::string message;
  bool operator==(const Report&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Report& report) {
  return out << report.id << ": " << report.message;
}

// Routes the error channel into a string for its lifetime and shows every
// real error with its id and message.
class ReportLog {
 public:
  std::vector<Report> reports() const {
    std::vector<Report> found;
    std::istringstream lines(capture.text());
    const std::string marker = "*** ERROR : ";
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(marker, 0) != 0) continue;
      Report report{line.substr(marker.size()), ""};
      std::getline(lines, report.message);
      found.push_back(report);
    }
    return found;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const Report& report : reports()) texts.push_back(report.message);
    return texts;
  }

 private:
  ErrorChannelCapture capture{3};
};

// Printing into a string through a channel of its own.
class Printout {
 public:
  Printout() : channel(new OutputChannel) {
    auto* stream = new FLSysOStreamImpl<std::ostringstream>(buffer, 0);
    channel->setStream(stream);
    MemoryManager::release(stream);
  }
  ~Printout() { MemoryManager::release(channel); }
  std::string print(const ParseTreeNode* node, SymTab* symbols, SymTab* variables = nullptr) {
    buffer.str("");
    node->print(*channel, symbols, variables);
    return buffer.str();
  }

 private:
  std::ostringstream buffer;
  OutputChannel* channel;
};

// One statement as the shell's reading loop sees it.
struct Statement {
  int ok;
  std::string printed;  // the rule printed back, empty for no rule
  bool operator==(const Statement&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Statement& statement) {
  return out << "{" << statement.ok << ", \"" << statement.printed << "\"}";
}

// A program table and a reader that runs the reading loop over an input,
// going on after failed statements.
class Reader {
 public:
  Reader() : symbols(new SymTab) { symbols->initObjects(); }
  ~Reader() { MemoryManager::release(symbols); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  std::vector<Statement> readLine(const std::string& text) {
    FParser* parser = new FLogicParser();
    parser->openLine(text);
    std::vector<Statement> statements = readAll(parser);
    MemoryManager::release(parser);
    return statements;
  }

  std::vector<Statement> readAll(FParser* parser) {
    std::vector<Statement> statements;
    while (!parser->eof() && statements.size() < 100) {
      int ok = -1;
      FRule* rule = parser->parse(symbols, &ok);
      statements.push_back({ok, rule ? printout.print(rule, symbols) : ""});
      MemoryManager::release(rule);
    }
    return statements;
  }

  // The single rule of a text (one reference for the caller), or null.
  FRule* parseOne(const std::string& text) {
    FParser* parser = new FLogicParser();
    parser->openLine(text);
    int ok = -1;
    FRule* rule = parser->parse(symbols, &ok);
    MemoryManager::release(parser);
    return rule;
  }

  SymTab* symbols;
  Printout printout;
};

}  // namespace tarno::flogictest
