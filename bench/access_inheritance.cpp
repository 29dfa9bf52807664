// Measures the trigger search for inherited values, signature atoms and the
// describe iterators through the access layer. Usage: bench_access_inheritance [N]
//  - trigger search: N members spread over the 80 leaves of 100 classes in three
//    levels, one inheritable value per class; one search inserting at once on a
//    fresh base, one inserting at once where only the last member lacks a value,
//    and one collecting search (total and per inherited fact);
//  - c[m@(X) => Y] for a host under a 20-level superclass chain whose top declares
//    m@(a) => r, a with 100 subclasses, r under a 20-level chain (rows per second);
//  - X[m => Y] over N objects, only 100 of them below a class declaring m: the
//    bound method tries the classes below its signatures, X[M => Y] every object;
//  - describe(H, M, A, T) and describe(H, M, A, T, R) over N objects (us per row);
//  - the peak memory.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuiltInBench.h"

using namespace tarno;
using bench::Clock;
using bench::secondsSince;

namespace {

InternalName integer(long value) { return InternalName(static_cast<int>(value), InternalName::IntegerValue, 0); }

const InternalName unbound = InternalName::UndefinedObject;

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One object base with its access layer.
struct Base : bench::BuiltInBench {
  InternalName object(const std::string& name) {
    InternalName x;
    access->insert(om->getSymTab()->getFSymbol(name, InternalName::FunctionSym, 0), nullptr, 0, x);
    return x;
  }
  static long drain(Iterator* it) { return rows(it); }
};

// 4 top classes, 16 in the middle, 80 leaves, each with c[m *-> value];
// member i belongs to leaf i mod 80. Members below `withOwn` have a value.
void inheritanceBase(Base& b, long n, long withOwn) {
  std::vector<InternalName> classes;
  for (int i = 0; i < 100; ++i) classes.push_back(b.object("c" + std::to_string(i)));
  for (int i = 4; i < 20; ++i) b.access->insert(classes[i], classes[(i - 4) / 4], InhSubclass);
  for (int i = 20; i < 100; ++i) b.access->insert(classes[i], classes[4 + (i - 20) / 5], InhSubclass);
  const InternalName m = b.object("m");
  for (int i = 0; i < 100; ++i) b.access->insertProp(classes[i], m, nullptr, 0, MtFuncInherit, integer(i));
  for (long i = 0; i < n; ++i) {
    const InternalName o = b.object("o" + std::to_string(i));
    b.access->insert(o, classes[20 + i % 80], InhMember);
    if (i < withOwn) b.access->insertProp(o, m, nullptr, 0, MtFunc, integer(-1));
  }
}

// One search for X[m -> Y]; answers the number of inherited facts.
int searchOnce(Base& b, int collect, double& seconds) {
  InternalName pattern[] = {unbound, b.object("m"), unbound};
  auto start = Clock::now();
  b.access->startSearch(collect, 0);
  b.drain(b.access->match(MtFunc, pattern, 3, nullptr));
  b.access->stopSearch();
  seconds = secondsSince(start);
  return b.access->clearSuccess();
}

void triggerSearch(long n) {
  double seconds = 0;
  {
    Base b;
    inheritanceBase(b, n, 0);
    const int facts = searchOnce(b, 0, seconds);
    std::printf("insert at once, fresh base             %10.3f ms total, %d fact\n", seconds * 1e3, facts);
  }
  {
    Base b;
    inheritanceBase(b, n, n - 1);
    const int facts = searchOnce(b, 0, seconds);
    std::printf("insert at once, only the last lacks m  %10.3f ms total, %d fact (%.2f us per host tried)\n",
                seconds * 1e3, facts, seconds * 1e6 / static_cast<double>(n));
  }
  {
    Base b;
    inheritanceBase(b, n, 0);
    const int facts = searchOnce(b, 1, seconds);
    std::printf("collecting search                      %10.3f ms total, %d facts, %.2f us per fact\n", seconds * 1e3,
                facts, facts ? seconds * 1e6 / facts : 0.0);
  }
}

void signatureChain() {
  Base b;
  const InternalName m = b.object("m"), a = b.object("a"), r = b.object("r");
  // host :: k1 :: ... :: k20, k20[m@(a) => r]
  InternalName below = b.object("host");
  const InternalName host = below;
  for (int i = 1; i <= 20; ++i) {
    const InternalName k = b.object("k" + std::to_string(i));
    b.access->insert(below, k, InhSubclass);
    below = k;
  }
  InternalName argument = a;
  b.access->insertProp(below, m, &argument, 1, MtFuncSig, r);
  for (int i = 0; i < 100; ++i) b.access->insert(b.object("a" + std::to_string(i)), a, InhSubclass);
  InternalName up = r;
  for (int i = 1; i <= 20; ++i) {
    const InternalName s = b.object("r" + std::to_string(i));
    b.access->insert(up, s, InhSubclass);
    up = s;
  }
  InternalName pattern[] = {host, m, unbound, unbound};
  const int calls = 20;
  long rows = 0;
  auto start = Clock::now();
  for (int i = 0; i < calls; ++i) rows += b.drain(b.access->match(MtFuncSig, pattern, 4, nullptr));
  const double seconds = secondsSince(start);
  std::printf("c[m@(X) => Y], 20-level chains          %10.3f ms per call, %ld rows per call, %.0f rows/s\n",
              seconds * 1e3 / calls, rows / calls, static_cast<double>(rows) / seconds);
}

void freeHostSignatures(long n) {
  Base b;
  const InternalName m = b.object("m"), r = b.object("r"), other = b.object("other");
  // Ten classes declare m, each with nine subclasses; every other object holds a fact.
  for (int i = 0; i < 10; ++i) {
    const InternalName c = b.object("s" + std::to_string(i));
    b.access->insertProp(c, m, nullptr, 0, MtFuncSig, r);
    for (int j = 0; j < 9; ++j) b.access->insert(b.object("s" + std::to_string(i) + "_" + std::to_string(j)), c, InhSubclass);
  }
  for (long i = 0; i < n; ++i) b.access->insertProp(b.object("x" + std::to_string(i)), other, nullptr, 0, MtFunc, r);
  for (const bool bound : {true, false}) {
    InternalName pattern[] = {unbound, bound ? m : unbound, unbound};
    auto start = Clock::now();
    const long rows = b.drain(b.access->match(MtFuncSig, pattern, 3, nullptr));
    const double seconds = secondsSince(start);
    std::printf("%-38s %10.3f ms, %ld rows\n", bound ? "X[m => Y] (classes below signatures)" : "X[M => Y] (every object)",
                seconds * 1e3, rows);
  }
}

void describeAll(long n) {
  Base b;
  const InternalName a = b.object("a"), s = b.object("s"), f = b.object("f");
  for (long i = 0; i < n; ++i) {
    const InternalName o = b.object("d" + std::to_string(i));
    b.access->insertProp(o, a, nullptr, 0, MtFunc, integer(i));
    b.access->insertProp(o, s, nullptr, 0, MtSet, integer(1));
    b.access->insertProp(o, s, nullptr, 0, MtSet, integer(2));
    InternalName arg = integer(i % 7);
    b.access->insertProp(o, f, &arg, 1, MtFunc, a);
  }
  for (const int width : {4, 5}) {
    InternalName args[] = {unbound, unbound, unbound, unbound, unbound};
    auto start = Clock::now();
    const long rows = b.drain(b.access->describe(args, width));
    const double seconds = secondsSince(start);
    std::printf("%-38s %10.3f ms, %ld rows, %.3f us per row\n",
                width == 4 ? "describe(H, M, A, T)" : "describe(H, M, A, T, R)", seconds * 1e3, rows,
                rows ? seconds * 1e6 / static_cast<double>(rows) : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 100000;
  if (n < 100) n = 100;
  std::printf("N = %ld\n", n);
  triggerSearch(n);
  signatureChain();
  freeHostSignatures(n);
  describeAll(n);
  std::printf("peak memory %.1f MiB\n", static_cast<double>(peakKilobytes()) / 1024.0);
  return 0;
}
