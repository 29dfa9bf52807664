// Parses a generated program of 100,000 ground facts in the Wexa syntax
// (predicate atoms, path facts with a result step, isa facts with a filter,
// one per line) through the Wexa parser object and prints how long that took.
// Usage: bench_parse_wexa_facts [number of facts]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "language/FRule.h"
#include "language/vocabulary/SymTab.h"
#include "language/parser/WexaParser.h"
#include "runtime/MemoryManager.h"

using namespace tarno;

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 100000;
  std::string fileName = "/tmp/tarno_parse_wexa_facts_" + std::to_string(getpid()) + ".wx";
  {
    std::ofstream out(fileName);
    for (long i = 0; i < count; ++i) {
      switch (i % 3) {
        case 0:
          out << "edge(n" << i << ", n" << (i * 7 + 1) % count << ", " << i << ", \"label " << i << "\").\n";
          break;
        case 1:
          out << "o" << i << "/name -> \"n" << i << "\".\n";
          break;
        default:
          out << "o" << i << " isa node[./weight -> " << i % 1000 << " and @id -> \"i" << i << "\"].\n";
      }
    }
  }

  SymTab* symbols = new SymTab();
  symbols->initObjects();
  WexaParser* parser = new WexaParser();
  auto start = std::chrono::steady_clock::now();
  std::clock_t cpuStart = std::clock();
  long facts = 0;
  long failed = 0;
  if (!parser->open(fileName)) return 1;
  while (!parser->eof()) {
    int ok = 0;
    FRule* rule = parser->parse(symbols, &ok);
    if (!ok) ++failed;
    if (rule) {
      ++facts;
      MemoryManager::release(rule);
    }
  }
  parser->close();
  double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  MemoryManager::release(parser);
  MemoryManager::release(symbols);
  std::remove(fileName.c_str());

  // Processor time is the figure that matters on a busy machine.
  std::printf("parsed %ld facts (%ld failed) in %.3f s processor time, %.3f s elapsed: %.0f facts/s\n", facts,
              failed, cpu, elapsed, facts / cpu);
  return failed == 0 && facts == count ? 0 : 1;
}
