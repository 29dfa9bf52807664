// Times the path rewriter alone over statements parsed beforehand, beside the
// time the Wexa parser takes for the same texts: 10,000 facts with filters,
// 10,000 queries with a negated condition, one filter nested 1,000 deep, 1,000
// filters nested in one another on a path, and a molecule nested 4,000 deep
// (beyond what the rewriter takes: it is refused, but read first).
// Usage: bench_rewriter [statements per kind]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "language/FRule.h"
#include "language/parser/WexaParser.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/MemoryManager.h"
#include "xml/paths/XPathRewriter.h"

using namespace tarno;

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void measure(const char* what, const std::string& text, SymTab* symbols) {
  auto start = std::chrono::steady_clock::now();
  WexaParser* parser = new WexaParser();
  parser->openLine(text);
  std::vector<FRule*> rules;
  while (!parser->eof()) {
    int ok = 0;
    if (FRule* rule = parser->parse(symbols, &ok)) rules.push_back(rule);
  }
  MemoryManager::release(parser);
  double parse = seconds(start);

  XPathRewriter* rewriter = new XPathRewriter();
  start = std::chrono::steady_clock::now();
  long kept = 0;
  for (FRule* rule : rules) kept += rewriter->unnest(rule, symbols);
  double rewrite = seconds(start);
  MemoryManager::release(rewriter);
  for (FRule* rule : rules) MemoryManager::release(rule);

  double n = static_cast<double>(rules.size());
  std::printf("%-34s %7zu statements  parse %8.3f s (%7.2f us each)  rewrite %8.4f s (%7.2f us each)  kept %ld\n",
              what, rules.size(), parse, parse * 1e6 / n, rewrite, rewrite * 1e6 / n, kept);
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 10000;
  SymTab* symbols = new SymTab();
  symbols->initObjects();

  std::string facts;
  for (long i = 0; i < count; ++i)
    facts += "o" + std::to_string(i) + "[a -> " + std::to_string(i) + " and b -> \"x\" and c/d -> 2].\n";
  measure("facts with filters", facts, symbols);

  std::string queries;
  for (long i = 0; i < count; ++i) queries += "?- X[a -> " + std::to_string(i) + " and not b -> \"y\"].\n";
  measure("queries with a negated condition", queries, symbols);

  std::string nested = "?- X";
  for (int i = 0; i < 1000; ++i) nested += "[a";
  nested += " -> 1";
  for (int i = 0; i < 1000; ++i) nested += "]";
  nested += ".\n";
  measure("one filter nested 1,000 deep", nested, symbols);

  std::string filters = "?- X/a";
  for (int i = 0; i < 1000; ++i) filters += "[b";
  for (int i = 0; i < 1000; ++i) filters += "]";
  filters += ".\n";
  measure("1,000 nested filters", filters, symbols);

  std::string molecule = "a";
  for (int i = 0; i < 4000; ++i) molecule += "[b->c";
  for (int i = 0; i < 4000; ++i) molecule += "]";
  molecule += ".\n";
  measure("a molecule nested 4,000 deep", molecule, symbols);

  MemoryManager::release(symbols);
  return 0;
}
