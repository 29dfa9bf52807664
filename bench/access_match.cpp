// Measures matching through the access layer: N objects with facts inserted
// through OMAccess, then each binding pattern asked, reusing the iterator as
// the evaluator does. Prints microseconds per call and per row, the cost of
// inserting through the access layer against the object base directly, and
// the peak memory. Usage: bench_access_match [N]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "access/OMAccess.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/Frame.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"

using namespace tarno;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The value is narrowed to int, so N has to stay within the int range for the facts to keep
// distinct numbers.
InternalName integer(long value) { return InternalName(static_cast<int>(value), InternalName::IntegerValue, 0); }

const InternalName unbound = InternalName::UndefinedObject;

// Borrows the access layer: main creates it and releases it, so a Bench must not be used after
// that. The symbol table comes from the same layer, which keeps names and facts in one object
// base.
class Bench {
 public:
  explicit Bench(OMAccess* access) : access(access), symbols(access->getSymTab()) {}

  // Makes the object by inserting a function symbol without arguments; the access layer hands its
  // name back through x.
  InternalName object(const std::string& name) {
    InternalName x;
    access->insert(symbols->getFSymbol(name, InternalName::FunctionSym, 0), nullptr, 0, x);
    return x;
  }

  // Runs `calls` calls of `ask` (which answers an iterator, handed the
  // previous one) and reads every row; prints per call and per row.
  template <class Ask>
  void measure(const char* what, long calls, Ask ask) {
    // The iterator of one call is passed into the next, so ask decides whether to refill it or
    // answer another. Only the last one is left to release here.
    Iterator* it = nullptr;
    long rows = 0;
    auto start = Clock::now();
    for (long i = 0; i < calls; ++i) {
      it = ask(i, it);
      // A call without an iterator still counts as a call, adds no rows, and hands null to the
      // next ask.
      if (!it) continue;
      for (int more = it->first(); more; more = it->next()) {
        // Folding a column of each row into sink gives the reads a visible effect, so the compiler
        // cannot drop them.
        sink ^= it->atColumn(1).getKey();
        ++rows;
      }
    }
    // The clock is read before the release, so giving up the last iterator is not part of the
    // figure.
    const double seconds = secondsSince(start);
    MemoryManager::release(it);
    // Rows per call is an integer division, so a fraction is cut off: 19 rows in 10 calls print as
    // 1.
    std::printf("%-46s %9.3f us/call %9.4f us/row  %8ld rows/call\n", what, seconds * 1e6 / calls,
                rows ? seconds * 1e6 / rows : 0.0, calls ? rows / calls : 0);
  }

  OMAccess* access;
  SymTab* symbols;
  long sink = 0;
};

// The high-water mark of the whole process, which Linux gives in kilobytes; it does not fall when
// memory is released.
long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 100000;
  // Text that is not a number reads as 0 and so also ends up as 10.
  if (n < 10) n = 10;
  auto* om = new MainMemOM();
  auto* access = new OMAccess(om);
  Bench bench(access);
  std::printf("access layer matching, N = %ld\n", n);

  // Facts: o_i[age -> i mod 1000; height -> i], o_i : c, p(i / 10, i mod 10, i).
  const InternalName age = bench.object("age"), height = bench.object("height"), c = bench.object("c");
  // All hosts are made before the clock starts, so the timed loop below covers insertProp and not
  // the making of objects.
  std::vector<InternalName> hosts(n);
  for (long i = 0; i < n; ++i) hosts[i] = bench.object("o" + std::to_string(i));
  FSymbol p = bench.symbols->getFSymbol("p", InternalName::PredicateSym, 3);

  auto start = Clock::now();
  for (long i = 0; i < n; ++i) access->insertProp(hosts[i], age, nullptr, 0, MtFunc, integer(i % 1000));
  const double accessInserts = secondsSince(start);
  for (long i = 0; i < n; ++i) {
    access->insertProp(hosts[i], height, nullptr, 0, MtFunc, integer(i));
    access->insert(hosts[i], c, InhMember);
    // For i = 1234 the row is p(123, 4, 1234): the first two arguments together determine the
    // third.
    InternalName row[3] = {integer(i / 10), integer(i % 10), integer(i)};
    access->insert(p, row, 3);
  }
  // The same N method facts straight into a second object base.
  auto* direct = new MainMemOM();
  // The second base has its own symbol table, so its objects are made again from that table
  // instead of reusing hosts.
  std::vector<InternalName> directHosts(n);
  InternalName directAge;
  direct->addObject(direct->getSymTab()->getFSymbol("age", InternalName::FunctionSym, 0), directAge);
  for (long i = 0; i < n; ++i)
    direct->addObject(direct->getSymTab()->getFSymbol("o" + std::to_string(i), InternalName::FunctionSym, 0),
                      directHosts[i]);
  start = Clock::now();
  for (long i = 0; i < n; ++i) direct->addProperty(directHosts[i], directAge, nullptr, 0, MtFunc, integer(i % 1000));
  const double directInserts = secondsSince(start);
  MemoryManager::release(direct);
  std::printf("%-46s %9.3f us/fact\n", "insertProp through the access layer", accessInserts * 1e6 / n);
  std::printf("%-46s %9.3f us/fact\n", "OM::addProperty directly", directInserts * 1e6 / n);

  const long many = n < 100000 ? n : 100000;
  const long scans = 5;
  // Spreads the calls over the hosts instead of walking them in insertion order. 7919 is prime, so
  // no index repeats within N calls unless N is a multiple of it. With N = 100000, calls 0, 1 and
  // 13 ask for 0, 7919 and 2947.
  auto step = [n](long i) { return (i * 7919) % n; };

  bench.measure("o_i[age -> X] (host+method bound)", many, [&](long i, Iterator* prev) {
    InternalName pattern[3] = {hosts[step(i)], age, unbound};
    return access->matchBasic(MtFunc, pattern, 3, prev);
  });
  {
    // The object base's own lookups for the same atoms, as a baseline.
    long found = 0;
    auto begin = Clock::now();
    // Uses the same step order as the measurement above, so both touch the same hosts and the
    // figures can be compared.
    for (long i = 0; i < many; ++i) {
      InternalName value;
      ObjectFrame* frame = om->getObjectFrame(hosts[step(i)]);
      found += frame && frame->belongsTo(age, MtFunc, 0, value);
    }
    std::printf("%-46s %9.3f us/call (%ld found)\n", "  baseline: getObjectFrame + belongsTo",
                secondsSince(begin) * 1e6 / many, found);
  }
  bench.measure("X[age -> Y] (host free, method bound)", scans, [&](long, Iterator* prev) {
    InternalName pattern[3] = {unbound, age, unbound};
    return access->matchBasic(MtFunc, pattern, 3, prev);
  });
  // Ages repeat every 1000 hosts, so with N = 100000 the hosts 5, 1005, 2005 and so on fit, 100 in
  // all.
  bench.measure("X[age -> 5] (host free, result bound)", scans, [&](long, Iterator* prev) {
    InternalName pattern[3] = {unbound, age, integer(5)};
    return access->matchBasic(MtFunc, pattern, 3, prev);
  });
  // Each host was given two method facts, age and height.
  bench.measure("o_i[M -> X] (host bound, method free)", many, [&](long i, Iterator* prev) {
    InternalName pattern[3] = {hosts[step(i)], unbound, unbound};
    return access->matchBasic(MtFunc, pattern, 3, prev);
  });
  // Ten neighbouring rows share a leading argument: step 7919 asks for 791, which the rows 7910 to
  // 7919 hold.
  bench.measure("p(i, Y, Z) (leading argument bound)", many, [&](long i, Iterator* prev) {
    InternalName args[3] = {integer(step(i) / 10), unbound, unbound};
    return access->match(p, args, 3, prev);
  });
  // One row in ten has 5 in the middle, so N = 100000 gives 10,000 rows.
  bench.measure("p(X, 5, Z) (middle argument bound)", scans, [&](long, Iterator* prev) {
    InternalName args[3] = {unbound, integer(5), unbound};
    return access->match(p, args, 3, prev);
  });
  // All three arguments come from the same k, so the atom asked for is one that was inserted.
  bench.measure("p(i, j, k) (fully bound)", many, [&](long i, Iterator* prev) {
    const long k = step(i);
    InternalName args[3] = {integer(k / 10), integer(k % 10), integer(k)};
    return access->match(p, args, 3, prev);
  });
  bench.measure("X : c (N members)", scans, [&](long, Iterator* prev) {
    return access->match(unbound, c, InhMember, prev);
  });

  // o : X over a chain of 1,000 classes.
  InternalName o = bench.object("chainMember");
  std::vector<InternalName> chain(1000);
  for (int i = 0; i < 1000; ++i) chain[i] = bench.object("k" + std::to_string(i));
  access->insert(o, chain[0], InhMember);
  // Stops one short of the end, as each step links a class to its successor: 999 links for 1,000
  // classes.
  for (int i = 0; i + 1 < 1000; ++i) access->insert(chain[i], chain[i + 1], InhSubclass);
  bench.measure("o : X over a 1,000-class chain", 100, [&](long, Iterator* prev) {
    return access->match(o, unbound, InhMember, prev);
  });
  // k999 is the far end of the chain, so the membership holds only through all 999 subclass links.
  bench.measure("o : k999 over the chain (test)", 100, [&](long, Iterator* prev) {
    return access->match(o, chain[999], InhMember, prev);
  });

  // X :: root over 10^5 classes in a tree (each below an earlier one).
  const long classes = 100000;
  std::vector<InternalName> tree(classes);
  tree[0] = bench.object("root");
  for (long i = 1; i < classes; ++i) {
    tree[i] = bench.object("t" + std::to_string(i));
    access->insert(tree[i], tree[(i * 2654435761L) % i], InhSubclass);
  }
  bench.measure("X :: root over 10^5 classes", scans, [&](long, Iterator* prev) {
    return access->match(unbound, tree[0], InhSubclass, prev);
  });

  // A lattice of 30 levels, two classes each, every class below both of the
  // level above: 2^30 paths from the bottom to the top.
  InternalName top = bench.object("top"), member = bench.object("latticeMember");
  // Holds the classes of the level last built; at first this is top alone, so the first two
  // classes get one superclass each and later ones two.
  std::vector<InternalName> above = {top};
  for (int level = 0; level < 30; ++level) {
    std::vector<InternalName> here = {bench.object("la" + std::to_string(level)),
                                      bench.object("lb" + std::to_string(level))};
    for (const InternalName& x : here)
      for (const InternalName& up : above) access->insert(x, up, InhSubclass);
    above = here;
  }
  // The member hangs below one of the two lowest classes. Above it stand 60 distinct classes: that
  // one, 58 in the 29 levels over it, and top.
  access->insert(member, above[0], InhMember);
  bench.measure("lattice: member : X (30 levels)", 100, [&](long, Iterator* prev) {
    return access->match(member, unbound, InhMember, prev);
  });
  bench.measure("lattice: X : top", 100, [&](long, Iterator* prev) {
    return access->match(unbound, top, InhMember, prev);
  });
  bench.measure("lattice: member : top (test)", 100, [&](long, Iterator* prev) {
    return access->match(member, top, InhMember, prev);
  });
  bench.measure("lattice: X :: top", 100, [&](long, Iterator* prev) {
    return access->match(unbound, top, InhSubclass, prev);
  });

  // The peak also covers the second object base, the chain, the tree and the lattice, so bytes per
  // object is well above the cost of one host when N is small.
  std::printf("%-46s %9ld kB (%.1f bytes per object)\n", "peak memory", peakKilobytes(),
              peakKilobytes() * 1024.0 / static_cast<double>(n));
  MemoryManager::release(access);
  MemoryManager::release(om);
  // Using sink in the exit status keeps its value needed to the end; a status of 1 says nothing
  // about the measurements.
  return bench.sink == 42 ? 1 : 0;
}
