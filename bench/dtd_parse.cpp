// Reads two generated DTDs through the DTD parser object and prints the
// processor time and throughput of each: 20,000 element declarations with
// attribute lists (about 5 MB), and one content model of 100,000 names.
// With a folder argument the files stay there, together with a copy of the
// declarations without subclass declarations and a one-element document that
// names it as its external subset, for reading with another SGML parser.
// Usage: bench_dtd_parse [folder]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "GeneratedDTD.h"
#include "runtime/ManagedRef.h"
#include "xml/dtd/DTDElemSpec.h"
#include "xml/dtd/DTDParser.h"
#include "xml/dtd/InternalDTD.h"

using namespace tarno;
using tarno::bench::elementCount;
using tarno::bench::writeDeclarations;

namespace {

constexpr int groupWidth = 100000;

void writeWideGroup(const std::string& fileName) {
  std::ofstream out(fileName);
  out << "<!ELEMENT wide (n0";
  for (int i = 1; i < groupWidth; ++i) out << " | n" << i;
  out << ")*>\n";
}

void writeDocument(const std::string& fileName, const std::string& dtdName, const std::string& root,
                   const std::string& element) {
  std::ofstream out(fileName);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE " << root << " SYSTEM \"" << dtdName << "\">\n" << element << "\n";
}

long fileSize(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  return static_cast<long>(in.tellg());
}

void measure(const char* what, const std::string& fileName) {
  ManagedRef<DTDParser> parser = ManagedRef<DTDParser>::adopt(new DTDParser());
  auto wallStart = std::chrono::steady_clock::now();
  std::clock_t cpuStart = std::clock();
  int ok = 0;
  int elements = 0;
  if (parser->open(fileName)) {
    ManagedRef<InternalDTD> dtd = ManagedRef<InternalDTD>::adopt(parser->parse(&ok));
    if (dtd) elements = dtd->getElementSpecs()->size();
  }
  double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  double megabytes = fileSize(fileName) / 1e6;
  std::printf("%-28s %6.2f MB  %6d elements  ok %d  %7.3f s cpu  %7.3f s wall  %7.1f MB/s\n", what, megabytes,
              elements, ok, cpu, wall, megabytes / cpu);
}

}  // namespace

int main(int argc, char** argv) {
  bool keep = argc > 1;
  std::string folder = keep ? std::string(argv[1]) : "/tmp";
  std::string stem = folder + "/dtd_bench_" + (keep ? std::string() : std::to_string(::getpid()) + "_");
  std::string declarations = stem + "declarations.dtd";
  std::string wide = stem + "wide.dtd";
  writeDeclarations(declarations, true);
  writeWideGroup(wide);
  if (keep) {
    writeDeclarations(stem + "declarations_plain.dtd", false);
    writeDocument(stem + "declarations_doc.xml", "dtd_bench_declarations_plain.dtd", "e0",
                  "<e0 id=\"x\"><title>t</title><part>p</part></e0>");
    writeDocument(stem + "wide_doc.xml", "dtd_bench_wide.dtd", "wide", "<wide/>");
  }
  measure("declarations with attributes", declarations);
  measure("one group of 100,000 names", wide);
  if (!keep) {
    std::remove(declarations.c_str());
    std::remove(wide.c_str());
  }
  return 0;
}
