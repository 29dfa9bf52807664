// Shared by the compiler's unit tests: statements read from source text into
// rules over one program table, and the reports shown on the error channel.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/FRule.h"
#include "language/parser/FLogicParser.h"
#include "language/parser/WexaParser.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "support/ChannelCapture.h"

namespace tarno::compilertest {

// Rules read from text over one program table; each rule is held until the
// source goes out of scope.
class RuleSource {
 public:
  RuleSource() : symbols(new SymTab) { symbols->initObjects(); }
  ~RuleSource() {
    for (FRule* rule : rules) MemoryManager::release(rule);
    MemoryManager::release(symbols);
  }
  RuleSource(const RuleSource&) = delete;
  RuleSource& operator=(const RuleSource&) = delete;

  // The first statement of an F-Logic text; fails the test when none is read.
  FRule* rule(const std::string& text) { return read(new FLogicParser(), text); }
  // The same in the XML path syntax.
  FRule* wexaRule(const std::string& text) { return read(new WexaParser(), text); }
  // Every statement of a text, in order.
  std::vector<FRule*> rulesOf(const std::string& text, const std::string& fileName = "") {
    FParser* parser = new FLogicParser();
    parser->openLine(text);
    std::vector<FRule*> read;
    while (!parser->eof()) {
      int ok = -1;
      FRule* r = parser->parse(symbols, &ok);
      if (!r) continue;
      if (!fileName.empty()) r = renamed(r, fileName);
      rules.push_back(r);
      read.push_back(r);
    }
    MemoryManager::release(parser);
    return read;
  }

  SymTab* symbols;

 private:
  FRule* read(FParser* parser, const std::string& text) {
    parser->openLine(text);
    int ok = -1;
    FRule* r = parser->parse(symbols, &ok);
    MemoryManager::release(parser);
    EXPECT_NE(r, nullptr) << text;
    if (r) rules.push_back(r);
    return r;
  }
  // The same rule as read from the named file.
  static FRule* renamed(FRule* r, const std::string& fileName) {
    auto* copy = new FRule(r->giveHead(), r->giveBody(), r->giveVariables(), fileName, r->finishedAt(),
                           r->isAtomized());
    MemoryManager::release(r);
    return copy;
  }

  std::vector<FRule*> rules;
};

// One shown report: the record's id and message.
struct Shown {
  std::string id;
  std::string message;
  std::string place;
  bool operator==(const Shown&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << shown.id << ": \"" << shown.message << "\" at \"" << shown.place << "\"";
}

// Releases the one reference a test holds when it goes out of scope.
template <class T>
class Held {
 public:
  explicit Held(T* object) : object(object) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() { MemoryManager::release(object); }
  T* operator->() const { return object; }
  T* get() const { return object; }

 private:
  T* object;
};

// The real errors reported while it lives, as the error handler shows them.
class ShownErrors {
 public:
  std::vector<Shown> reports() const {
    std::vector<Shown> found;
    const std::string all = capture.text();
    const std::string marker = "\n*** ERROR : ";
    for (size_t at = all.find(marker); at != std::string::npos;) {
      size_t start = at + marker.size();
      size_t next = all.find(marker, start);
      std::string chunk = all.substr(start, next == std::string::npos ? std::string::npos : next - start);
      // id, message and place, each with a line end, then the handler's
      if (chunk.size() >= 2) chunk.resize(chunk.size() - 2);
      size_t idEnd = chunk.find('\n');
      size_t placeStart = chunk.rfind('\n');
      found.push_back({chunk.substr(0, idEnd), chunk.substr(idEnd + 1, placeStart - idEnd - 1),
                       chunk.substr(placeStart + 1)});
      at = next;
    }
    return found;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const Shown& shown : reports()) texts.push_back(shown.message);
    return texts;
  }
  void clear() { capture.clear(); }

 private:
  ErrorChannelCapture capture{7};
};

}  // namespace tarno::compilertest
