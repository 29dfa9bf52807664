// Atomizes a generated program and optimizes every atomized rule, printing
// the processor time of each step. Each rule has a path with a molecule at
// its end, a set value, a membership, an arithmetic path in a comparison and
// a negated conjunction (which becomes an auxiliary predicate). The
// optimizer's trace is written to /dev/null, as a terminal would take it.
// Usage: bench_normalize_rules [number of rules]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ProgramBench.h"
#include "compiler/analysis/SemanticAnalyser.h"
#include "compiler/normalform/Normalizer.h"
#include "compiler/translation/Optimizer.h"
#include "evaluation/algebra/AlgebraicExpr.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

using namespace tarno;

namespace {

std::string generate(long count) {
  std::string text;
  for (long i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    text += "h" + n + "(X, N) :- p" + std::to_string(i % 100) + "(X, Y), X.f" + std::to_string(i % 7) +
            "[name -> N; tags ->> {a, b}], Y : c" + std::to_string(i % 5) + ", N.len > " +
            std::to_string(i % 9) + ", not X[g" + std::to_string(i % 3) + " -> Y; k -> N].\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 10000;
  SymTab* symbols = nullptr;
  FProgram* program = bench::readProgram(generate(count), symbols);

  SemanticAnalyser* analyser = new SemanticAnalyser();
  std::clock_t start = std::clock();
  int accepted = analyser->analyse(program, symbols);
  double analysis = bench::processorSeconds(start);
  MemoryManager::release(analyser);

  Normalizer* normalizer = new Normalizer(program);
  start = std::clock();
  Normalizer* done = normalizer->atomize();
  double atomization = bench::processorSeconds(start);
  FProgram* atomized = normalizer->giveProgram();
  long atoms = 0;
  long produced = atomized ? atomized->giveParsetree()->length() : 0;
  if (atomized)
    for (FRule* rule : *atomized->giveParsetree())
      if (rule->giveBody()) atoms += rule->giveBody()->size();

  std::ofstream devnull("/dev/null");
  std::streambuf* standardOutput = std::cout.rdbuf(devnull.rdbuf());
  auto* quiet = new FLSysOStreamImpl<std::ostream>(devnull, 0);
  systemChannel.setStream(quiet);
  MemoryManager::release(quiet);

  Optimizer* optimizer = new Optimizer();
  long optimized = 0;
  start = std::clock();
  if (atomized) {
    for (FRule* rule : *atomized->giveParsetree()) {
      AlgebraicExpr* expr = optimizer->optimize(rule, symbols);
      if (expr) ++optimized;
      MemoryManager::release(expr);
    }
  }
  double optimization = bench::processorSeconds(start);
  std::cout.rdbuf(standardOutput);
  systemChannel.resetStream();

  std::printf("%ld rules (program %s, atomize %s): %ld atomized rules, %ld body atoms, %ld optimized\n", count,
              accepted ? "accepted" : "refused", done ? "ok" : "failed", produced, atoms, optimized);
  std::printf("semantic check of the program   : %.3f s processor time\n", analysis);
  std::printf("atomize (check included)        : %.3f s processor time\n", atomization);
  std::printf("atomize without the check       : %.3f s processor time\n", atomization - analysis);
  std::printf("optimize (order, trace, express): %.3f s processor time\n", optimization);
  MemoryManager::release(optimizer);
  MemoryManager::release(normalizer);
  MemoryManager::release(program);
  MemoryManager::release(symbols);
  return 0;
}
