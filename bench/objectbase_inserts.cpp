// Measures the object base's inserts and lookups: N ground predicate facts
// p(i, i+1), N named objects with one method value each, then every fact
// looked up again. Prints the time per fact of each phase and the peak
// memory per stored fact. Usage: bench_objectbase_inserts [N]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "language/vocabulary/SymTab.h"
#include "objectbase/Frame.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"

using namespace tarno;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void report(const char* phase, double seconds, long count, long failures) {
  std::printf("%-34s %8.3f s  %8.3f us/fact%s\n", phase, seconds, seconds * 1e6 / static_cast<double>(count),
              failures ? "  (UNEXPECTED ANSWERS)" : "");
}

InternalName integer(long value) { return InternalName(static_cast<int>(value), InternalName::IntegerValue, 0); }

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 100000;
  if (n < 1) n = 1;
  auto* om = new MainMemOM();
  SymTab* symbols = om->getSymTab();
  FSymbol p = symbols->getFSymbol("p", InternalName::PredicateSym, 2);
  InternalName age;
  om->addObject(symbols->getFSymbol("age", InternalName::FunctionSym, 0), age);
  std::printf("object base inserts and lookups, N = %ld\n", n);

  long failures = 0;
  auto start = Clock::now();
  for (long i = 0; i < n; ++i) {
    InternalName row[] = {integer(i), integer(i + 1)};
    failures += om->addPredicate(p, row, 2) != 1;
  }
  double predicateInserts = secondsSince(start);
  report("predicate facts p(i, i+1)", predicateInserts, n, failures);

  std::vector<InternalName> hosts(n);
  failures = 0;
  start = Clock::now();
  for (long i = 0; i < n; ++i)
    failures += om->addObject(symbols->getFSymbol("o" + std::to_string(i), InternalName::FunctionSym, 0), hosts[i]) != 1;
  double objectInserts = secondsSince(start);
  report("named objects (symbol + object)", objectInserts, n, failures);

  failures = 0;
  start = Clock::now();
  for (long i = 0; i < n; ++i) failures += om->addProperty(hosts[i], age, nullptr, 0, MtFunc, integer(i)) != 1;
  double methodInserts = secondsSince(start);
  report("method values o_i[age -> i]", methodInserts, n, failures);

  failures = 0;
  start = Clock::now();
  PredicateFrame* frame = om->getPredicateFrame(p);
  for (long i = 0; i < n; ++i) {
    InternalName row[] = {integer(i), integer(i + 1)};
    failures += frame->appears(row, 2) != 1;
  }
  report("lookups of predicate facts", secondsSince(start), n, failures);

  failures = 0;
  start = Clock::now();
  for (long i = 0; i < n; ++i) {
    InternalName value;
    failures += !om->giveResult(hosts[i], age, nullptr, 0, MtFunc, value) || value != integer(i);
  }
  report("lookups of method values", secondsSince(start), n, failures);

  failures = 0;
  start = Clock::now();
  for (long i = 0; i < n; ++i) {
    InternalName found;
    failures += !om->mapToInternalName(symbols->getFSymbol("o" + std::to_string(i), InternalName::FunctionSym, 0),
                                       found) ||
                found != hosts[i];
  }
  report("lookups of objects by name", secondsSince(start), n, failures);

  double total = predicateInserts + objectInserts + methodInserts;
  std::printf("%-34s %8.3f s  %8.3f us/fact\n", "all inserts (2N facts)", total, total * 1e6 / (2.0 * n));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  double peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  std::printf("peak memory %.1f MiB, %.0f bytes per stored fact (2N facts)\n", peakBytes / (1024.0 * 1024.0),
              peakBytes / (2.0 * n));

  start = Clock::now();
  MemoryManager::release(om);
  std::printf("%-34s %8.3f s\n", "release of the object base", secondsSince(start));
  return 0;
}
