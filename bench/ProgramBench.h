// Shared by the benchmarks of the rule compiler: a generated program read
// into rules over a fresh program table, and processor time.
#pragma once

#include <ctime>
#include <string>

#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/parser/FLogicParser.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/MemoryManager.h"

namespace tarno::bench {

inline double processorSeconds(std::clock_t start) {
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The statements of an F-Logic text as a program over a new table with the
// predefined symbols (one reference each for the caller: release both).
inline FProgram* readProgram(const std::string& text, SymTab*& symbols) {
  symbols = new SymTab();
  symbols->initObjects();
  FParser* parser = new FLogicParser();
  parser->openLine(text);
  auto* rules = new leda_list<FRule*>;
  while (!parser->eof()) {
    int ok = 0;
    if (FRule* rule = parser->parse(symbols, &ok)) rules->append(rule);
  }
  MemoryManager::release(parser);
  // The program references its rules; the parser's references go.
  auto* program = new FProgram(rules, symbols);
  for (FRule* rule : *rules) MemoryManager::release(rule);
  return program;
}

}  // namespace tarno::bench
