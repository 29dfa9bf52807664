// How the parse and store of a document and a walk over it grow with the
// document: generated libraries of 3 to 34 MB (books with an ID, two IDREFS,
// a title and an author), each parsed with parse@(xml) by the real tarno
// binary in a process of its own, which then counts the books with
// count{B ; //book -> B}. Beside each, xmllint --noout (installed with apt-get
// when missing) parses the same file in the same run.
// Per library: the processor seconds and peak memory of each process, and
// the same per document byte; the walk's time is what tarno's statistics give
// for the count alone. The machine's load average is printed with each row.
// Usage: bench_document_growth [largest size in MB [tarno binary]]
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LibraryDocument.h"
#include "ProgramRuns.h"
#include "TarnoSessions.h"

namespace fs = std::filesystem;
using namespace tarno::bench;

namespace {

long fileSize(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

double loadAverage() {
  double load = -1;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  const double largest = argc > 1 ? std::atof(argv[1]) : 34;
  const std::string tarno = tarnoBinary(argc, argv, 2);
  const std::string dir = enterSessionFolder("tarno_document_growth");
  if (dir.empty()) return 1;
  write("library.wx", "\"file:library.xml\" isa url.\n\"file:library.xml\".parse@(xml).\n");
  write("input",
        "sys.debugChannel.setStream@(sys.devnul).\nsys.consult@(\"library.wx\").\nsys.eval.\n"
        "sys.centralStatistic.clear.\ncount{B ; //book -> B} = N.\nsys.centralStatistic.show.\n");
  const bool peer = haveXmllint();
  if (!peer) std::printf("xmllint could not be installed: left out of this run\n");

  std::printf("%8s %8s | %-44s | %-30s | %s\n", "MB", "books", "tarno: parse@(xml) and store, process",
              "xmllint --noout", "count //book");
  std::printf("%8s %8s | %7s %9s %9s %8s %6s | %7s %9s %6s %5s | %7s %5s\n", "", "", "cpu s", "peak MiB", "ns/byte",
              "peak B/B", "x peer", "cpu s", "peak MiB", "B/B", "load", "user s", "load");
  for (const double size : {3.0, 6.8, 13.6, 20.4, 27.2, 34.0}) {
    if (size > largest + 0.01) break;
    writeLibrary("library.xml", static_cast<std::size_t>(size * 1048576), 0, false);
    const double bytes = static_cast<double>(fileSize("library.xml"));
    long books = 0;
    {
      std::ifstream in("library.xml");
      for (std::string line; std::getline(in, line);) books += line.compare(0, 5, "<book") == 0;
    }
    Run lint;
    if (peer) lint = runProgram({"xmllint", "--noout", "library.xml"}, "", "peer.out");
    const double lintLoad = loadAverage();
    const Run run = runProgram({tarno}, "input", "answers");
    const double tarnoLoad = loadAverage();
    if (run.seconds < 0 || run.status != 0) {
      std::printf("%8.1f %8ld | tarno failed (status %d)\n", bytes / 1048576, books, run.status);
      continue;
    }
    const double countUser = statisticTimes("answers", "count{").second;
    const double peakBytes = run.peakMiB * 1048576;
    std::printf("%8.1f %8ld | %7.2f %9.1f %9.0f %8.1f %6.1f | %7.2f %9.1f %6.1f %5.1f | %7.2f %5.1f\n",
                bytes / 1048576, books, run.cpu, run.peakMiB, run.cpu * 1e9 / bytes, peakBytes / bytes,
                peer && lint.cpu > 0 ? run.cpu / lint.cpu : 0.0, lint.cpu, lint.peakMiB,
                lint.peakMiB * 1048576 / bytes, lintLoad, countUser, tarnoLoad);
    std::fflush(stdout);
  }
  std::printf("cpu s: user and system seconds of the process; ns/byte: its processor time per document byte;\n"
              "peak B/B: its peak resident bytes per document byte; x peer: tarno's processor time over\n"
              "xmllint's; load: the one-minute load average after the run.\n");
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
