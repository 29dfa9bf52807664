// Measures the exports of a generated object base. Usage: bench_export [N]
// N objects of class item (item[name => string; size => numeric; next => item]),
// each with a name, a size and a reference to the next item, exported as
// F-Logic facts and as an XML document into files under /tmp; prints the time
// of each export, the size of the file and the peak memory.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BuiltInBench.h"
#include "language/vocabulary/FSymbol.h"

using namespace tarno;
using bench::Clock;
using bench::secondsSince;

namespace {

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long fileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  bench::BuiltInBench b;
  b.om->initializeObject(FSymbol::StringType, InternalName::StringType);
  b.om->initializeObject(FSymbol::NumericType, InternalName::NumericType);
  auto object = [&](const std::string& name) { return b.access->mapStrToObj(name, InternalName::FunctionSym); };
  const InternalName item = object("item"), name = object("name"), size = object("size"), next = object("next");
  b.access->insertProp(item, name, nullptr, 0, MtFuncSig, InternalName::StringType);
  b.access->insertProp(item, size, nullptr, 0, MtFuncSig, InternalName::NumericType);
  b.access->insertProp(item, next, nullptr, 0, MtFuncSig, item);
  auto start = Clock::now();
  for (long i = 0; i < n; ++i) {
    const InternalName o = object("o" + std::to_string(i));
    b.access->insert(o, item, InhMember);
    b.access->insertProp(o, name, nullptr, 0, MtFunc, b.string("item " + std::to_string(i)));
    b.access->insertProp(o, size, nullptr, 0, MtFunc, InternalName(static_cast<int>(i), InternalName::IntegerValue, 0));
    // Every object refers to one other, and is referred to once.
    b.access->insertProp(o, next, nullptr, 0, MtFunc, object("o" + std::to_string((i * 7 + 1) % n)));
  }
  std::printf("filled %ld objects in %.3f s, peak %.1f MiB\n", n, secondsSince(start), peakKilobytes() / 1024.0);

  const std::string dir = "/tmp/tarno-bench-export-" + std::to_string(::getpid());
  ::mkdir(dir.c_str(), 0775);
  for (auto [word, mode] : {std::pair{"flogic", FLogicOutput}, std::pair{"xml", XMLOutput}}) {
    const std::string file = dir + "/out." + word;
    start = Clock::now();
    b.access->exportOM(mode, file, mode == XMLOutput ? "items" : "", "", "");
    std::printf("export %-6s %8.3f s  %10ld bytes  peak %.1f MiB\n", word, secondsSince(start), fileSize(file),
                peakKilobytes() / 1024.0);
    ::unlink(file.c_str());
  }
  ::rmdir(dir.c_str());
  return 0;
}
