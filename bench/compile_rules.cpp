// Analyses and translates a generated program of rules with five literals
// each (two predicates, a molecule, a comparison and a negation) and prints
// the processor time: the checks of every rule, the checks of the whole
// program (with its strata), and the translation of every rule body.
// Usage: bench_compile_rules [number of rules]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ProgramBench.h"
#include "compiler/analysis/SemanticAnalyser.h"
#include "compiler/translation/Translator.h"
#include "evaluation/algebra/AlgebraicExpr.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/parser/FLogicParser.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

using namespace tarno;

namespace {

std::string generate(long count) {
  std::string text;
  for (long i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    text += "h" + n + "(X, W) :- p" + std::to_string(i % 100) + "(X, Y), q" + std::to_string(i % 37) +
            "(Y, Z), Z[m" + std::to_string(i % 11) + " -> W], W > " + std::to_string(i % 50) + ", not r" +
            std::to_string(i % 13) + "(X, W).\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 10000;
  SymTab* symbols = nullptr;
  FProgram* program = bench::readProgram(generate(count), symbols);
  std::vector<FRule*> read(program->giveParsetree()->begin(), program->giveParsetree()->end());

  SemanticAnalyser* analyser = new SemanticAnalyser();
  Translator* translator = new Translator();
  int refused = 0;
  std::clock_t start = std::clock();
  for (FRule* rule : read) refused += analyser->analyse(rule, symbols) ? 0 : 1;
  double perRule = bench::processorSeconds(start);

  start = std::clock();
  int programOk = analyser->analyse(program, symbols);
  double whole = bench::processorSeconds(start);

  int translated = 0;
  start = std::clock();
  for (FRule* rule : read) {
    AlgebraicExpr* expr = translator->translate(rule, symbols);
    if (expr) ++translated;
    MemoryManager::release(expr);
  }
  double translation = bench::processorSeconds(start);

  std::printf("%zu rules of five literals (%d refused, program %s, %d translated)\n", read.size(), refused,
              programOk ? "accepted" : "refused", translated);
  std::printf("analysis, rule by rule : %.3f s processor time\n", perRule);
  std::printf("analysis, whole program: %.3f s processor time\n", whole);
  std::printf("translation            : %.3f s processor time\n", translation);
  std::printf("analysis and translation: %.3f s processor time\n", perRule + translation);
  MemoryManager::release(translator);
  MemoryManager::release(analyser);
  MemoryManager::release(program);
  MemoryManager::release(symbols);
  return 0;
}
