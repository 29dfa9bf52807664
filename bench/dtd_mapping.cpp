// Maps the generated DTD of 20,000 element declarations (GeneratedDTD.h) to
// class signatures, once per configuration (web, XML) and with and without a
// prefix object, each in a child process of its own so that its peak memory
// is its own. Prints the seconds of parsing and of mapping, the peak resident
// memory after each, and the method facts stored.
// Usage: bench_dtd_mapping
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "GeneratedDTD.h"
#include "objectbase/MainMemOM.h"
#include "runtime/ManagedRef.h"
#include "xml/documents/DTDMapper.h"
#include "xml/dtd/InternalDTD.h"
#include "xml/web/XMLOMAccess.h"

using namespace tarno;

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The method facts of the object base (values of sets counted once per
// set): every row of the matches of the arrows the mapping stores, without
// arguments and with one (xml_idref@(A)).
long facts(OMAccess& access) {
  long count = 0;
  const MethodType arrows[] = {MtFunc, MtFuncInherit, MtSetInherit, MtAttrInherit, MtFuncSig, MtSetSig, MtAttrSig};
  for (int positions = 3; positions <= 4; ++positions) {
    for (MethodType arrow : arrows) {
      InternalName pattern[4] = {InternalName::UndefinedObject, InternalName::UndefinedObject,
                                 InternalName::UndefinedObject, InternalName::UndefinedObject};
      Iterator* it = access.match(arrow, pattern, positions, nullptr);
      for (int more = it ? it->first() : 0; more; more = it->next()) ++count;
      MemoryManager::release(it);
    }
  }
  return count;
}

double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void run(const char* what, bool xml, bool prefixed, const std::string& file) {
  auto om = ManagedRef<MainMemOM>::adopt(new MainMemOM());
  auto layer = ManagedRef<WebOMAccess>::adopt(xml ? new XMLOMAccess(om.get()) : new WebOMAccess(om.get()));
  InternalName prefix = InternalName::nilsym;
  if (prefixed) {
    std::string name = "f";
    prefix = layer->mapStringToObj(name, InternalName::FunctionSym);
  }
  std::string dtdFile = file;
  auto start = std::chrono::steady_clock::now();
  auto dtd = ManagedRef<InternalDTD>::adopt(layer->doParseDTD(dtdFile));
  const double parsing = seconds(start);
  const double parsedPeak = peakMiB();
  start = std::chrono::steady_clock::now();
  DTDMapper(*layer, xml ? xmlDTDMapping : webDTDMapping, prefix).map(*dtd);
  const double mapping = seconds(start);
  const double mappedPeak = peakMiB();
  std::printf("%-15s parse %6.3f s (peak %5.1f MiB)  map %6.3f s (peak %5.1f MiB)  %7ld method facts\n", what,
              parsing, parsedPeak, mapping, mappedPeak, facts(*layer));
}

}  // namespace

int main() {
  const std::string file = "/tmp/dtd_mapping_bench_" + std::to_string(::getpid()) + ".dtd";
  bench::writeDeclarations(file, true);
  struct Run {
    const char* what;
    bool xml, prefixed;
  };
  const Run runs[] = {{"web", false, false}, {"web, prefix f", false, true}, {"xml", true, false},
                      {"xml, prefix f", true, true}};
  std::printf("%d element declarations with attribute lists\n", bench::elementCount);
  for (const Run& r : runs) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      run(r.what, r.xml, r.prefixed, file);
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
  }
  std::remove(file.c_str());
  return 0;
}
