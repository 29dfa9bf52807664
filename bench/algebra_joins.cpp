// Measures the algebra on the work of a semi-naive transitive closure: the
// join path(X,Y), edge(Y,Z) of the whole closure of a random graph (N nodes,
// 5N edges, so about N*N path rows and 5*N*N joined rows) at once, once
// projected on (X, Z) as the closure rule keeps it and once keeping every
// joined row; then a difference of two relations of M rows each, half of
// them shared. Prints the processor time per row of each phase and the peak
// memory.
// Usage: bench_algebra_joins [N] [M]
#include <sys/resource.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>

#include "evaluation/algebra/Merge.h"
#include "evaluation/algebra/Minus.h"
#include "evaluation/algebra/SetOperand.h"
#include "runtime/MemoryManager.h"

using namespace tarno;

namespace {

// Processor time of the process, so that other work on the machine does not
// count.
struct Clock {
  using time_point = double;
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
};

double secondsSince(Clock::time_point start) { return Clock::now() - start; }

void report(const char* phase, double seconds, long rows, const char* unit) {
  std::printf("%-44s %8.3f s  %8.1f ns/%s  (%ld %ss)\n", phase, seconds, seconds * 1e9 / static_cast<double>(rows),
              unit, rows, unit);
}

InternalName node(int i) { return InternalName(i, InternalName::IntegerValue, 0); }
FSymbol variable(int key) { return FSymbol(key, InternalName::Variable, 0); }

leda_list<FSymbol> pattern(std::initializer_list<int> keys) {
  leda_list<FSymbol> list;
  for (int key : keys) list.append(variable(key));
  return list;
}

leda_list<int*> records(std::initializer_list<std::initializer_list<int>> table) {
  leda_list<int*> list;
  for (const auto& record : table) {
    int* values = new int[record.size()];
    int i = 0;
    for (int value : record) values[i++] = value;
    list.append(values);
  }
  return list;
}

// The translator's join of path(X, Y) (operand 0) with edge(Y, Z) (operand
// 1) on Y; outputs {operand, column, result index}.
Merge* closureJoin(leda_list<int*> outputs, leda_list<FSymbol> result) {
  leda_list<int*> none1, none2, none3, joins = records({{0, 2, 1, 1}});
  leda_list<int> constantPositions, keyPositions, piFlags;
  keyPositions.append(1);
  keyPositions.append(2);
  piFlags.append(0);
  piFlags.append(0);
  leda_list<FSymbol> constants;
  set<int> dontCare, keyOnly;
  leda_list<int*> bindings;
  return new Merge("merge", 2, 2, none1, none2, joins, none3, outputs, constantPositions, constants, keyPositions,
                   result, dontCare, keyOnly, 4, bindings, piFlags);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 500;
  long m = argc > 2 ? std::atol(argv[2]) : 100000;
  if (n < 2) n = 2;
  if (m < 2) m = 2;
  std::printf("algebra joins and differences, N = %d nodes, M = %ld rows\n", n, m);

  // The graph: 5N distinct random edges; the closure: every pair of nodes.
  std::mt19937 random(20260217);
  std::set<std::pair<int, int>> edges;
  while (static_cast<long>(edges.size()) < 5L * n)
    edges.insert({static_cast<int>(random() % n), static_cast<int>(random() % n)});
  auto start = Clock::now();
  auto* path = new SetOperand(pattern({1, 2}), Operand::RowSet);
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      InternalName row[] = {node(x), node(y)};
      path->insert(InternalName::UndefinedObject, row);
    }
  auto* edge = new SetOperand(pattern({2, 3}), Operand::RowSet);
  for (const auto& [from, to] : edges) {
    InternalName row[] = {node(from), node(to)};
    edge->insert(InternalName::UndefinedObject, row);
  }
  // Every edge (Y, Z) meets the n path rows (X, Y).
  long joinedRows = static_cast<long>(n) * static_cast<long>(edges.size());
  report("relations built (path and edge rows)", secondsSince(start), static_cast<long>(n) * n + edges.size(),
         "row");

  leda_list<Operand*> inputs;
  inputs.append(path);
  inputs.append(edge);

  Merge* projecting = closureJoin(records({{0, 1, 0}, {1, 2, 1}}), pattern({1, 3}));
  start = Clock::now();
  Operand* closure = projecting->compute(inputs, nullptr);
  double seconds = secondsSince(start);
  report("join path(X,Y), edge(Y,Z) onto (X,Z)", seconds, joinedRows, "joined row");
  std::printf("%-44s %ld distinct rows of %ld joined\n", "",
              static_cast<long>(closure->contextSize(InternalName::UndefinedObject)), joinedRows);
  MemoryManager::release(closure);

  Merge* keeping = closureJoin(records({{0, 1, 0}, {0, 2, 1}, {1, 2, 2}}), pattern({1, 2, 3}));
  start = Clock::now();
  Operand* all = keeping->compute(inputs, nullptr);
  seconds = secondsSince(start);
  report("join path(X,Y), edge(Y,Z) onto (X,Y,Z)", seconds, joinedRows, "joined row");
  std::printf("%-44s %ld rows stored\n", "", static_cast<long>(all->contextSize(InternalName::UndefinedObject)));
  MemoryManager::release(all);
  MemoryManager::release(projecting);
  MemoryManager::release(keeping);
  MemoryManager::release(path);
  MemoryManager::release(edge);

  // The difference: left rows (i, i mod 97), right rows (i + M/2, ...).
  auto* left = new SetOperand(pattern({1, 2}), Operand::RowSet);
  auto* right = new SetOperand(pattern({1, 2}), Operand::RowSet);
  for (long i = 0; i < m; ++i) {
    InternalName l[] = {node(static_cast<int>(i)), node(static_cast<int>(i % 97))};
    InternalName r[] = {node(static_cast<int>(i + m / 2)), node(static_cast<int>((i + m / 2) % 97))};
    left->insert(InternalName::UndefinedObject, l);
    right->insert(InternalName::UndefinedObject, r);
  }
  Minus* minus = new Minus("minus", pattern({1, 2}), pattern({1, 2}), pattern({1, 2}), 2, 0);
  leda_list<Operand*> sides;
  sides.append(left);
  sides.append(right);
  start = Clock::now();
  Operand* difference = minus->compute(sides, nullptr);
  seconds = secondsSince(start);
  report("difference of two relations", seconds, 2 * m, "input row");
  std::printf("%-44s %ld rows left\n", "", static_cast<long>(difference->contextSize(InternalName::UndefinedObject)));
  MemoryManager::release(difference);
  MemoryManager::release(minus);
  MemoryManager::release(left);
  MemoryManager::release(right);

  std::printf("peak memory: %.1f MiB\n", static_cast<double>(peakKilobytes()) / 1024.0);
  return 0;
}
