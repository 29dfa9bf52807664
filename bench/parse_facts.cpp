// Parses a generated program of 100,000 ground facts (predicate atoms and
// molecules, one per line) through the F-Logic parser object and prints the
// processor time it took: once handing each rule on at once (the front end
// alone), once keeping every rule as a consulted program does (which adds the
// growth of the program's memory). Usage: bench_parse_facts [number of facts]
// [hand-on|keep] (the second argument runs one of the two passes alone, for
// profiling).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "language/parser/FLogicParser.h"
#include "language/FRule.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/MemoryManager.h"

using namespace tarno;

namespace {

void writeFacts(const std::string& fileName, long count) {
  std::ofstream out(fileName);
  for (long i = 0; i < count; ++i) {
    if (i % 2 == 0)
      out << "edge(n" << i << ", n" << (i * 7 + 1) % count << ", " << i << ", \"label " << i << "\").\n";
    else
      out << "o" << i << ":node[weight -> " << i % 1000 << "; next ->> {o" << (i + 1) % count << ", o"
          << (i + 2) % count << "}; name -> \"n" << i << "\"].\n";
  }
}

// Reads the file with a fresh program table; answers the number of rules, or
// -1 when a statement failed.
long parseFile(const std::string& fileName, bool keep, double& cpuSeconds, double& wallSeconds) {
  SymTab* symbols = new SymTab();
  symbols->initObjects();
  FParser* parser = new FLogicParser();
  std::vector<FRule*> rules;
  long facts = 0;
  bool failed = false;
  auto wallStart = std::chrono::steady_clock::now();
  std::clock_t cpuStart = std::clock();
  if (!parser->open(fileName)) return -1;
  while (!parser->eof()) {
    int ok = 0;
    FRule* rule = parser->parse(symbols, &ok);
    if (!ok) failed = true;
    if (!rule) continue;
    ++facts;
    if (keep)
      rules.push_back(rule);
    else
      MemoryManager::release(rule);
  }
  parser->close();
  cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  for (FRule* rule : rules) MemoryManager::release(rule);
  MemoryManager::release(parser);
  MemoryManager::release(symbols);
  return failed ? -1 : facts;
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 100000;
  std::string fileName = "/tmp/tarno_parse_facts_" + std::to_string(getpid()) + ".flp";
  writeFacts(fileName, count);
  std::string only = argc > 2 ? argv[2] : "";
  int status = 0;
  for (bool keep : {false, true}) {
    if ((only == "keep" && !keep) || (only == "hand-on" && keep)) continue;
    double cpu = 0;
    double wall = 0;
    long facts = parseFile(fileName, keep, cpu, wall);
    // Processor time is the figure that matters on a busy machine.
    std::printf("%s: %ld facts, %.3f s processor time, %.3f s elapsed, %.0f facts/s\n",
                keep ? "parse and keep   " : "parse and hand on", facts, cpu, wall, facts / cpu);
    if (facts != count) status = 1;
  }
  std::remove(fileName.c_str());
  return status;
}
