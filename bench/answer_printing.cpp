// Prints answers of N rows of two columns into a file with the answer
// printer and reports the processor time per row and the memory the printing
// needed beyond the answer relation itself: once with distinct values in
// every row (the objects n0 ... n(N-1) and the integers 0 ... N-1; the
// printer keeps the text of every identifier it rendered for the answer) in
// the styles "bound" and "instance", once with 1,000 objects and N/1,000
// integers that repeat.
// Usage: bench_answer_printing [rows] [file]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "access/OMAccess.h"
#include "evaluation/algebra/SetOperand.h"
#include "language/FRule.h"
#include "language/parser/FLogicParser.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "shell/PrettyPrinter.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

using namespace tarno;

namespace {

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
  return -1;
}

// Starts a new peak of the resident set at the current size.
void resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

double mebibytes(long kilobytes) { return static_cast<double>(kilobytes) / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  long rows = argc > 1 ? std::atol(argv[1]) : 100000;
  std::string file = argc > 2 ? argv[2] : "/tmp/tarno_bench_answers.txt";
  if (rows < 1) rows = 1;
  std::printf("answer printing, %ld rows of two columns into %s\n", rows, file.c_str());

  long startKb = statusKilobytes("VmRSS");
  auto* om = new MainMemOM();
  auto* access = new OMAccess(om);
  auto* printer = new PrettyPrinter(access);
  FLogicParser* parser = new FLogicParser();
  parser->openLine("?- p(X, Y).");
  int ok = 0;
  FRule* query = parser->parse(om->getSymTab(), &ok);
  MemoryManager::release(parser);

  leda_list<FSymbol> pattern;
  for (const char* name : {"X", "Y"}) pattern.append(query->giveVariables()->getFSymbol(name, InternalName::Variable, 0));
  auto* answer = new SetOperand(pattern, Operand::RowSet);
  auto* repeated = new SetOperand(pattern, Operand::RowSet);
  std::vector<InternalName> objects;
  for (long i = 0; i < rows; ++i) {
    InternalName object;
    std::string name = "n";
    name += std::to_string(i);
    om->addObject(om->getSymTab()->getFSymbol(name, InternalName::FunctionSym, 0), object);
    objects.push_back(object);
    InternalName row[] = {object, InternalName(static_cast<int>(i), InternalName::IntegerValue, 0)};
    answer->insert(InternalName::UndefinedObject, row);
  }
  for (long i = 0; i < rows; ++i) {
    InternalName row[] = {objects[i % 1000], InternalName(static_cast<int>(i / 1000), InternalName::IntegerValue, 0)};
    repeated->insert(InternalName::UndefinedObject, row);
  }
  long builtKb = statusKilobytes("VmRSS");
  std::printf("%-36s %8.1f MiB (objects, symbols and both answer relations)\n", "built", mebibytes(builtKb - startKb));

  auto* out = new std::ofstream(file, std::ios::out | std::ios::trunc);
  auto* stream = new FLSysOStreamImpl<std::ofstream>(out, 1);
  answerChannel.setStream(stream);
  MemoryManager::release(stream);

  const struct {
    const char* label;
    const char* style;
    SetOperand* relation;
  } runs[] = {{"repeated values, bound", "bound", repeated},
              {"distinct values, bound", "bound", answer},
              {"distinct values, instance", "instance", answer}};
  for (const auto& run : runs) {
    printer->style(run.style);
    resetPeak();
    long before = statusKilobytes("VmRSS");
    double start = processSeconds();
    printer->makeOutput(query, *run.relation);
    double seconds = processSeconds() - start;
    long peak = statusKilobytes("VmHWM");
    std::printf("%-36s %8.3f s  %7.1f ns/row  peak +%.1f MiB\n", run.label, seconds,
                seconds * 1e9 / static_cast<double>(rows), mebibytes(peak - before));
  }
  answerChannel.resetStream();
  std::printf("file: %ld bytes\n", static_cast<long>(std::ifstream(file, std::ios::ate).tellg()));
  std::remove(file.c_str());

  MemoryManager::release(answer);
  MemoryManager::release(repeated);
  MemoryManager::release(query);
  MemoryManager::release(printer);
  MemoryManager::release(access);
  MemoryManager::release(om);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %.1f MiB\n", mebibytes(usage.ru_maxrss));
  return 0;
}
