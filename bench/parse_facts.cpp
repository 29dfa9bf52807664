// Parses a generated program of 100,000 ground facts (predicate atoms and
// molecules, one per line) through the F-Logic parser object and prints how
// long that took. Usage: bench_parse_facts [number of facts]
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

#include "language/FLogicParser.h"
#include "language/FRule.h"
#include "language/SymTab.h"
#include "shell/MemoryManager.h"

using namespace tarno;

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 100000;
  std::string fileName = "/tmp/tarno_parse_facts_" + std::to_string(getpid()) + ".flp";
  {
    std::ofstream out(fileName);
    for (long i = 0; i < count; ++i) {
      if (i % 2 == 0)
        out << "edge(n" << i << ", n" << (i * 7 + 1) % count << ", " << i << ", \"label " << i << "\").\n";
      else
        out << "o" << i << ":node[weight -> " << i % 1000 << "; next ->> {o" << (i + 1) % count << ", o"
            << (i + 2) % count << "}; name -> \"n" << i << "\"].\n";
    }
  }

  SymTab* symbols = new SymTab();
  symbols->initObjects();
  FLogicParser* parser = new FLogicParser();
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
  auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  MemoryManager::release(parser);
  MemoryManager::release(symbols);
  std::remove(fileName.c_str());

  // Processor time is the figure that matters on a busy machine.
  std::printf("parsed %ld facts (%ld failed): %.3f s processor time, %.3f s elapsed, %.0f facts/s\n", facts,
              failed, cpu, elapsed, facts / cpu);
  return failed == 0 && facts == count ? 0 : 1;
}
