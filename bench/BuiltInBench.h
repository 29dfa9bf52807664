// Shared by the benchmarks of the built-in predicates: an access layer over
// a fresh object base, strings made by content, rows counted, and one line
// of figures per measurement.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "access/OMAccess.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"

namespace tarno::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct BuiltInBench {
  MainMemOM* om = new MainMemOM();
  OMAccess* access = new OMAccess(om);
  ~BuiltInBench() {
    MemoryManager::release(access);
    MemoryManager::release(om);
  }
  InternalName string(const std::string& content) {
    return access->mapStrToObj("\"" + content + "\"", InternalName::StringValue);
  }
  FSymbol builtIn(const char* name, int arity) {
    return om->getSymTab()->getFSymbol(name, InternalName::BuiltInSym, arity);
  }
  // Rows of an iterator, which is released.
  static long rows(Iterator* it) {
    long count = 0;
    if (it) {
      for (int more = it->first(); more; more = it->next()) ++count;
      MemoryManager::release(it);
    }
    return count;
  }
  // Rows of one built-in call.
  long rows(FSymbol name, InternalName* args, int n) { return rows(access->matchBuiltIn(name, args, n, nullptr)); }
};

inline void report(const char* what, double seconds, long calls, long rows, long expectedRows) {
  std::printf("%-48s %9.3f ms  %8.3f us/call  %ld rows%s\n", what, seconds * 1e3, seconds * 1e6 / calls, rows,
              rows == expectedRows ? "" : "  (UNEXPECTED ROWS)");
}

}  // namespace tarno::bench
