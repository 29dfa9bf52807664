// Measures what the web access layer's insert hooks add to inserts that
// cannot be active: N "->" facts of an ordinary method, N memberships of
// strings in an ordinary class, N/10 url members without active facts, and
// one subclass fact c :: url over N/10 members of c. Each runs over a fresh
// object base, once through the web layer and once through the plain access
// layer (best of three each); objects are made before the clock starts.
// Usage: bench_web_hooks [N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "access/OMAccess.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"
#include "xml/web/WebOMAccess.h"

using namespace tarno;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<InternalName> objects(OMAccess* access, const std::string& prefix, long n,
                                  InternalName::InternalType type) {
  std::vector<InternalName> made;
  made.reserve(n);
  SymTab* symbols = access->getSymTab();
  for (long i = 0; i < n; ++i) {
    const std::string name = type == InternalName::StringValue ? "\"" + prefix + std::to_string(i) + "\""
                                                               : prefix + std::to_string(i);
    InternalName x;
    access->insert(symbols->getFSymbol(name, type, 0), nullptr, 0, x);
    made.push_back(x);
  }
  return made;
}

InternalName object(OMAccess* access, const std::string& name) {
  return objects(access, name, 1, InternalName::FunctionSym)[0];
}

// One case: `prepare` builds the data over a fresh base, `run` does the
// timed inserts; answers microseconds per counted insert.
double timed(bool web, long count, const std::function<void(OMAccess*)>& prepare,
             const std::function<void(OMAccess*)>& run) {
  auto* om = new MainMemOM();
  OMAccess* access = web ? new WebOMAccess(om) : new OMAccess(om);
  prepare(access);
  const auto start = Clock::now();
  run(access);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  MemoryManager::release(access);
  MemoryManager::release(om);
  return seconds * 1e6 / count;
}

void report(const char* what, long count, const std::function<void(OMAccess*)>& prepare,
            const std::function<void(OMAccess*)>& run) {
  // The best of three alternating runs each: the machine's load and the
  // order of the runs move single figures more than the hooks do.
  double web = 1e300, plain = 1e300;
  for (int round = 0; round < 3; ++round) {
    web = std::min(web, timed(true, count, prepare, run));
    plain = std::min(plain, timed(false, count, prepare, run));
  }
  std::printf("%-44s %9ld  web %8.3f us  plain %8.3f us  (%+.0f%%)\n", what, count, web, plain,
              plain > 0 ? (web / plain - 1) * 100 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  const long urls = n / 10;
  std::vector<InternalName> hosts, values, strings;
  InternalName method, cls;

  report("non-active \"->\" facts", n,
         [&](OMAccess* a) {
           hosts = objects(a, "o", n, InternalName::FunctionSym);
           values = objects(a, "v", n, InternalName::FunctionSym);
           method = object(a, "colour");
         },
         [&](OMAccess* a) {
           for (long i = 0; i < n; ++i) a->insertProp(hosts[i], method, nullptr, 0, MtFunc, values[i]);
         });
  report("memberships of non-url strings", n,
         [&](OMAccess* a) {
           strings = objects(a, "s", n, InternalName::StringValue);
           cls = object(a, "page");
         },
         [&](OMAccess* a) {
           for (long i = 0; i < n; ++i) a->insert(strings[i], cls, InhMember);
         });
  report("url members without active facts", urls,
         [&](OMAccess* a) { strings = objects(a, "http://h/", urls, InternalName::StringValue); },
         [&](OMAccess* a) {
           for (long i = 0; i < urls; ++i) a->insert(strings[i], InternalName::url, InhMember);
         });
  report("one c :: url over members of c (per member)", urls,
         [&](OMAccess* a) {
           strings = objects(a, "http://h/", urls, InternalName::StringValue);
           cls = object(a, "site");
           for (long i = 0; i < urls; ++i) a->insert(strings[i], cls, InhMember);
         },
         [&](OMAccess* a) { a->insert(cls, InternalName::url, InhSubclass); });
  return 0;
}
