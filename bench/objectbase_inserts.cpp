// Measures the object base's inserts and lookups: N ground predicate facts
// p(i, i+1), read once in row order (the first reading orders them), N named
// objects with one method value each, then every fact looked up again. Each
// size runs in a process of its own, from 10^5 facts up to N, so that the
// table shows how time and memory grow; the bytes per fact are the growth of
// the live heap over the phase. SWI-Prolog asserts the same p(i, i+1) at the
// same sizes in the same run, for its bytes per clause.
//
// Usage: bench_objectbase_inserts [N]       (N defaults to 1000000)
//        bench_objectbase_inserts --single N  one size in this process, no
//                                             peer: for heaptrack, callgrind, perf
//
// Where the bytes go, per predicate fact of arity 2: the row's identifiers
// (16 bytes) in the frame's chunks of rows, its row number in the hash index
// (4 bytes a slot, the table at most half full: 8 to 16 bytes) and in the
// row order (4 bytes), which the first reader builds by sorting once. Per
// method fact on a named object: the pooled object frame (48 bytes), its
// method entries in one sorted array (32 bytes from the heap for one entry of
// 20), the frame's filing under the object (a slot of 16 bytes in a hash table
// at most seven eighths full) and its name in the set of object names (a hash
// slot of 12 bytes and 8 in the array of the names' order), the host in the
// table of method owners (a tree node, 40). The named object itself: its
// symbol-table entry (88, with the name's text inline) and its index slots,
// and a hash slot of 16 bytes in each of the two name tables.
//
// Where the time goes (instructions per fact under callgrind, 2*10^5 facts):
// a predicate insert about 400, most of it hashing the row and probing the
// index, a sixth growing the index; the first reading of rows that came in
// order only checks that order. A method fact about 1,800: filing the new
// object frame under its identifier and its name (two hash inserts, ~650),
// the host in the table of method owners (~500), the method entry (~320).
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRuns.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/Frame.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"

using namespace tarno;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Bytes the process holds on the heap now, allocator overhead included.
double liveHeap() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

double peakResident() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

InternalName integer(long value) { return InternalName(static_cast<int>(value), InternalName::IntegerValue, 0); }

// One phase: its time and the growth of the live heap over it.
struct Phase {
  const char* name;
  double seconds = 0;
  double bytes = 0;
  long failures = 0;
};

template <class Body>
Phase measure(const char* name, Body body) {
  Phase phase{name};
  double before = liveHeap();
  auto start = Clock::now();
  phase.failures = body();
  phase.seconds = secondsSince(start);
  phase.bytes = liveHeap() - before;
  return phase;
}

void report(const Phase& phase, long n, bool withBytes) {
  std::printf("  %-36s %8.3f s %8.3f us/fact", phase.name, phase.seconds,
              phase.seconds * 1e6 / static_cast<double>(n));
  if (withBytes) std::printf(" %7.1f B/fact", phase.bytes / static_cast<double>(n));
  std::printf("%s\n", phase.failures ? "  (UNEXPECTED ANSWERS)" : "");
}

// One size, in the process of its own: every phase, then the summary line
// of the growth table on the last line.
int runSize(long n) {
  auto* om = new MainMemOM();
  SymTab* symbols = om->getSymTab();
  FSymbol p = symbols->getFSymbol("p", InternalName::PredicateSym, 2);
  InternalName age;
  om->addObject(symbols->getFSymbol("age", InternalName::FunctionSym, 0), age);
  std::printf("N = %ld\n", n);

  Phase predicates = measure("predicate facts p(i, i+1)", [&] {
    long failures = 0;
    for (long i = 0; i < n; ++i) {
      InternalName row[] = {integer(i), integer(i + 1)};
      failures += om->addPredicate(p, row, 2) != 1;
    }
    return failures;
  });
  report(predicates, n, true);

  PredicateFrame* frame = om->getPredicateFrame(p);
  Phase reading = measure("first reading in row order", [&] {
    Iterator* rows = frame->getIterator(nullptr);
    long count = 0;
    long failures = 0;
    for (int more = rows->first(); more; more = rows->next(), ++count)
      failures += rows->atColumn(1) != integer(count) || rows->atColumn(2) != integer(count + 1);
    MemoryManager::release(rows);
    return failures + (count != n);
  });
  report(reading, n, true);

  std::vector<InternalName> hosts(n);
  Phase objects = measure("named objects (symbol + object)", [&] {
    long failures = 0;
    for (long i = 0; i < n; ++i)
      failures +=
          om->addObject(symbols->getFSymbol("o" + std::to_string(i), InternalName::FunctionSym, 0), hosts[i]) != 1;
    return failures;
  });
  report(objects, n, true);

  Phase methods = measure("method values o_i[age -> i]", [&] {
    long failures = 0;
    for (long i = 0; i < n; ++i) failures += om->addProperty(hosts[i], age, nullptr, 0, MtFunc, integer(i)) != 1;
    return failures;
  });
  report(methods, n, true);

  report(measure("lookups of predicate facts",
                 [&] {
                   long failures = 0;
                   for (long i = 0; i < n; ++i) {
                     InternalName row[] = {integer(i), integer(i + 1)};
                     failures += frame->appears(row, 2) != 1;
                   }
                   return failures;
                 }),
         n, false);
  report(measure("lookups of method values",
                 [&] {
                   long failures = 0;
                   for (long i = 0; i < n; ++i) {
                     InternalName value;
                     failures += !om->giveResult(hosts[i], age, nullptr, 0, MtFunc, value) || value != integer(i);
                   }
                   return failures;
                 }),
         n, false);
  report(measure("lookups of objects by name",
                 [&] {
                   long failures = 0;
                   for (long i = 0; i < n; ++i) {
                     InternalName found;
                     failures += !om->mapToInternalName(
                                     symbols->getFSymbol("o" + std::to_string(i), InternalName::FunctionSym, 0), found) ||
                                 found != hosts[i];
                   }
                   return failures;
                 }),
         n, false);

  double peak = peakResident();
  std::printf("  peak memory %.1f MiB, %.0f bytes per stored fact (2N facts)\n", peak / (1024.0 * 1024.0),
              peak / (2.0 * n));
  auto start = Clock::now();
  MemoryManager::release(om);
  std::printf("  %-36s %8.3f s\n", "release of the object base", secondsSince(start));

  // The same number of facts q(k, k+1) in a scattered order (k = i * 7919
  // mod N, every k once when N is not a multiple of 7919), in an object base
  // of their own: the first reading sorts them.
  om = new MainMemOM();
  FSymbol q = om->getSymTab()->getFSymbol("q", InternalName::PredicateSym, 2);
  long step = n % 7919 ? 7919 : 7907;
  report(measure("facts q(k, k+1) in scattered order",
                 [&] {
                   long failures = 0;
                   for (long i = 0; i < n; ++i) {
                     long k = i * step % n;
                     InternalName row[] = {integer(k), integer(k + 1)};
                     failures += om->addPredicate(q, row, 2) != 1;
                   }
                   return failures;
                 }),
         n, true);
  report(measure("first reading of q, sorting",
                 [&] {
                   Iterator* rows = om->getPredicateFrame(q)->getIterator(nullptr);
                   long count = 0;
                   long failures = 0;
                   for (int more = rows->first(); more; more = rows->next(), ++count)
                     failures += rows->atColumn(1) != integer(count);
                   MemoryManager::release(rows);
                   return failures + (count != n);
                 }),
         n, true);

  MemoryManager::release(om);

  double perFact = static_cast<double>(n);
  std::printf("row %ld %.3f %.1f %.3f %.1f %.3f %.1f %.1f\n", n, predicates.seconds * 1e6 / perFact,
              predicates.bytes / perFact, reading.seconds * 1e6 / perFact,
              (predicates.bytes + reading.bytes) / perFact, methods.seconds * 1e6 / perFact, methods.bytes / perFact,
              objects.bytes / perFact);
  std::fflush(stdout);
  return predicates.failures || reading.failures || objects.failures || methods.failures ? 1 : 0;
}

// The summary of one size, read back from the child's last line.
struct Row {
  long n = 0;
  double insertUs = 0, insertBytes = 0, readUs = 0, storedBytes = 0, methodUs = 0, methodBytes = 0,
         objectBytes = 0;
  bool ok = false;
};

Row runChild(long n) {
  std::fflush(stdout);
  int channel[2];
  Row row;
  row.n = n;
  if (pipe(channel) != 0) return row;
  pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    dup2(channel[1], 1);
    _exit(runSize(n));
  }
  close(channel[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("row ", 0) == 0) {
      std::istringstream fields(line.substr(4));
      fields >> row.n >> row.insertUs >> row.insertBytes >> row.readUs >> row.storedBytes >> row.methodUs >>
          row.methodBytes >> row.objectBytes;
      row.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
      std::printf("%s\n", line.c_str());
    }
  }
  return row;
}

// SWI-Prolog asserting p(I, I+1) for I = 1..N: the growth of its heap and of
// its resident size per clause, and the time per assert.
const char* const swiplProgram = R"(
rss(K) :- read_file_to_string('/proc/self/status', S, []), split_string(S, "\n", "", Ls),
  member(L, Ls), string_concat("VmRSS:", R, L), split_string(R, " \t", " \t", Ps),
  member(P, Ps), number_string(K, P), !.
main :- current_prolog_flag(argv, [A|_]), atom_number(A, N),
  garbage_collect, statistics(heapused, H0), rss(R0), statistics(cputime, T0),
  forall(between(1, N, I), (J is I + 1, assertz(p(I, J)))),
  statistics(cputime, T1), statistics(heapused, H1), rss(R1),
  Us is (T1 - T0) * 1e6 / N, Heap is (H1 - H0) / N, Rss is (R1 - R0) * 1024 / N,
  format("~4f ~1f ~1f~n", [Us, Heap, Rss]).
)";

struct Peer {
  double us = -1, heapBytes = 0, residentBytes = 0;
};

Peer runSwipl(const std::string& program, long n) {
  Peer peer;
  char output[] = "/tmp/tarno-bench-swipl-XXXXXX";
  int fd = mkstemp(output);
  if (fd < 0) return peer;
  close(fd);
  bench::Run run =
      bench::runProgram({"swipl", "-q", "-g", "main", "-t", "halt", program, std::to_string(n)}, "", output);
  std::ifstream in(output);
  if (run.status == 0) in >> peer.us >> peer.heapBytes >> peer.residentBytes;
  if (!in) peer.us = -1;
  unlink(output);
  return peer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--single") return runSize(std::atol(argv[2]) > 0 ? std::atol(argv[2]) : 1);
  long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
  if (largest < 1) largest = 1;
  std::vector<long> sizes;
  for (long n : {100000L, 250000L, 500000L, 1000000L, 2000000L, 5000000L, 10000000L})
    if (n < largest) sizes.push_back(n);
  sizes.push_back(largest);

  std::printf("object base inserts and lookups, up to N = %ld (each size in a process of its own)\n", largest);
  std::vector<Row> rows;
  for (long n : sizes) rows.push_back(runChild(n));

  std::string program;
  bool swipl = bench::onPath("swipl");
  if (swipl) {
    char path[] = "/tmp/tarno-bench-assert-XXXXXX.pl";
    int fd = mkstemps(path, 3);
    if (fd >= 0) {
      if (write(fd, swiplProgram, std::char_traits<char>::length(swiplProgram)) < 0) swipl = false;
      close(fd);
      program = path;
    } else {
      swipl = false;
    }
  }

  std::printf("\ngrowth: tarno per predicate fact (insert, first reading), per method fact, per named object;\n"
              "SWI-Prolog per asserted clause p(I, I+1), same sizes, same run\n");
  std::printf("%9s | %9s %9s %9s %9s | %9s %9s %9s | %9s %9s %9s\n", "facts", "insert", "B/fact", "read",
              "B stored", "method", "B/fact", "B/object", "assert", "B/clause", "RSS B/cl");
  for (const Row& row : rows) {
    if (!row.ok) {
      std::printf("%9ld | failed\n", row.n);
      continue;
    }
    std::printf("%9ld | %6.3f us %9.1f %6.3f us %9.1f | %6.3f us %9.1f %9.1f |", row.n, row.insertUs, row.insertBytes,
                row.readUs, row.storedBytes, row.methodUs, row.methodBytes, row.objectBytes);
    Peer peer = swipl ? runSwipl(program, row.n) : Peer();
    if (peer.us < 0)
      std::printf(" %s\n", swipl ? "swipl failed" : "swipl not found");
    else
      std::printf(" %6.3f us %9.1f %9.1f\n", peer.us, peer.heapBytes, peer.residentBytes);
  }
  if (!program.empty()) unlink(program.c_str());
  bool failed = false;
  for (const Row& row : rows) failed = failed || !row.ok;
  return failed ? 1 : 0;
}
