// Measures the embedded Perl interpreter as the built-ins use it: building
// it once, "perl" calls with one input and one output (each through @in, an
// eval and @out, as the predicate operator makes them), a bare eval, and
// "pmatch" calls on short subjects with the pattern compiled once and kept
// against a new pattern text on every call. Usage: bench_perl_calls [N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuiltInBench.h"
#include "access/OMAccess.h"
#include "access/perl/wPerl.h"
#include "evaluation/algebra/Pred.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"

using namespace tarno;
using namespace tarno::bench;

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 100000;
  if (n < 1) n = 1;
  BuiltInBench bench;
  std::printf("embedded Perl through the built-ins, N = %ld\n", n);

  auto start = Clock::now();
  wPerl* perl = Pred::perl();
  report("building the interpreter", secondsSince(start), 1, perl ? 1 : 0, 1);
  if (!perl) return 1;

  // perl("push @out, $in[0] + 1;", [i], [X]).
  {
    InternalName code = bench.string("push @out, $in[0] + 1;");
    long rows = 0;
    start = Clock::now();
    for (long i = 0; i < n; ++i) {
      InternalName args[3] = {code, InternalName(static_cast<int>(i), InternalName::IntegerValue, 0),
                              InternalName::UndefinedObject};
      rows += BuiltInBench::rows(Pred::handlePerl(*bench.access, args, 3, 2));
    }
    report("perl, one input and one output", secondsSince(start), n, rows, n);

    rows = 0;
    start = Clock::now();
    for (long i = 0; i < n; ++i) rows += perl->eval("$x = 1 + 1;").defined();
    report("  a bare eval", secondsSince(start), n, rows, n);
  }

  // pmatch(s_i, "/(\w+)=(\d+)/", ["$2:$1"], [X]).
  {
    FSymbol pmatch = bench.builtIn("pmatch", 4);
    std::vector<InternalName> subjects, patterns;
    for (long i = 0; i < n; ++i) {
      subjects.push_back(bench.string("key" + std::to_string(i % 100) + "=" + std::to_string(i)));
      // Texts that differ and match alike: each misses the cache.
      patterns.push_back(bench.string("/(\\w+)=(\\d+)(?:#" + std::to_string(i) + ")?/"));
    }
    InternalName format = bench.string("$2:$1");
    for (int fresh = 0; fresh < 2; ++fresh) {
      long rows = 0;
      start = Clock::now();
      InternalName cached = bench.string("/(\\w+)=(\\d+)/");
      for (long i = 0; i < n; ++i) {
        InternalName args[4] = {subjects[static_cast<std::size_t>(i)],
                                fresh ? patterns[static_cast<std::size_t>(i)] : cached, format,
                                InternalName::UndefinedObject};
        rows += bench.rows(pmatch, args, 4);
      }
      report(fresh ? "pmatch, a pattern text compiled per call" : "pmatch, the pattern compiled once", secondsSince(start), n,
             rows, n);
    }
  }
  return 0;
}
