// Loading data beside the peers, in one run: the real tarno binary, SWI-Prolog
// and gringo on the same generated files, and tarno beside xmllint on the same
// documents.
//
// Facts: 10^5 and 10^6 (or the sizes given) ground facts, once as predicate
// facts p(i, i+1) and once as method facts o_i[a -> i] (a(o_i, i) for the
// peers). tarno consults the file and evaluates it (sys.consult, sys.eval),
// in its default syntax and under -karmin (the same facts read alike);
// SWI-Prolog consults the same clauses (swipl -g consult); gringo grounds them
// into its text output (written to /dev/null). The peers are installed with
// apt-get when missing.
// Documents: libraries of 10, 30 and 50 MB whose books have three attributes
// and four child elements and no DTD, and the library of
// bench_document_growth (an internal DTD with ID and IDREFS attributes) of
// 10 MB: tarno parses and stores each with parse@(xml) beside
// xmllint --noout; at the largest size tarno's statistics give the time of
// count{B ; //book -> B} = N alone.
//
// Every program runs `rounds` times, the runs of one case interleaved; a
// figure is the best processor time (user and system) and the largest peak
// resident size of its runs. The ratios are tarno's over SWI-Prolog's (facts)
// or over xmllint's (documents); the one-minute load average follows each row.
// Usage: bench_load_peers [rounds [largest number of facts [largest MB]]]
//        (defaults 1, 1000000, 50; 0 facts or 0 MB leaves that half out)
#include <sys/stat.h>

#include <algorithm>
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

double loadAverage() {
  double load = -1;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

// The best processor time and the largest peak of several runs of one program.
struct Best {
  double cpu = -1;
  double peakMiB = 0;
  bool failed = false;

  void add(const Run& run) {
    if (run.seconds < 0 || run.status != 0) {
      failed = true;
      return;
    }
    cpu = cpu < 0 ? run.cpu : std::min(cpu, run.cpu);
    peakMiB = std::max(peakMiB, run.peakMiB);
  }
  bool ok() const { return !failed && cpu >= 0; }
};

struct Program {
  const char* name;
  std::vector<std::string> argv;
  std::string input;  // standard input, or empty
  Best best;
};

void runInterleaved(std::vector<Program>& programs, int rounds) {
  for (int round = 0; round < rounds; ++round)
    for (Program& program : programs)
      if (!program.argv.empty()) program.best.add(runProgram(program.argv, program.input, std::string(program.name) + ".out"));
}

void printFigures(const Best& best) {
  if (best.ok())
    std::printf(" %7.2f %8.1f |", best.cpu, best.peakMiB);
  else
    std::printf(" %16s |", best.failed ? "failed" : "not run");
}

void printRatios(const Best& tarno, const Best& peer) {
  if (tarno.ok() && peer.ok() && peer.cpu > 0 && peer.peakMiB > 0)
    std::printf(" %6.2f %6.2f |", tarno.cpu / peer.cpu, tarno.peakMiB / peer.peakMiB);
  else
    std::printf(" %13s |", "");
}

// Writes the facts for tarno (`flp`) and for the peers (`pl`, read by both).
void writeFacts(long n, bool methods, const std::string& flp, const std::string& pl) {
  std::ofstream tarno(flp);
  std::ofstream peers(pl);
  for (long i = 0; i < n; ++i) {
    if (methods) {
      tarno << 'o' << i << "[a -> " << i << "].\n";
      peers << "a(o" << i << ", " << i << ").\n";
    } else {
      tarno << "p(" << i << ", " << i + 1 << ").\n";
      peers << "p(" << i << ", " << i + 1 << ").\n";
    }
  }
}

void benchFacts(const std::string& tarno, int rounds, long largest) {
  const bool swipl = havePeer("swipl", "swi-prolog-nox");
  const bool gringo = havePeer("gringo", "gringo");
  std::printf("consulted facts: processor seconds (user + system) and peak resident MiB; ratios tarno/SWI-Prolog\n");
  std::printf("%8s %-16s | %-16s | %-16s | %-16s | %-13s | %s\n", "facts", "", "tarno", "SWI-Prolog", "gringo",
              "tarno/swipl", "load");
  std::printf("%8s %-16s | %7s %8s | %7s %8s | %7s %8s | %6s %6s |\n", "", "", "cpu s", "peak", "cpu s", "peak",
              "cpu s", "peak", "time", "peak");
  for (long n : {100000L, 1000000L}) {
    if (n > largest) break;
    for (bool methods : {false, true}) {
      writeFacts(n, methods, "facts.flp", "facts.pl");
      write("input", "sys.consult@(\"facts.flp\").\nsys.eval.\n");
      std::vector<Program> programs = {
          {"tarno", {tarno}, "input", {}},
          {"tarno-karmin", {tarno, "-karmin"}, "input", {}},
          {"swipl", swipl ? std::vector<std::string>{"swipl", "-q", "-g", "consult('facts.pl')", "-t", "halt"}
                          : std::vector<std::string>{},
           "", {}},
          {"gringo", gringo ? std::vector<std::string>{"gringo", "facts.pl"} : std::vector<std::string>{}, "", {}},
      };
      runInterleaved(programs, rounds);
      // One line per syntax of tarno, each with the peers' figures of the
      // same run beside it.
      for (int syntax = 0; syntax < 2; ++syntax) {
        std::printf("%8ld %-16s |", n, methods ? (syntax ? "o_i[a -> i] -k" : "o_i[a -> i]")
                                                : (syntax ? "p(i, i+1) -k" : "p(i, i+1)"));
        printFigures(programs[syntax].best);
        for (std::size_t peer = 2; peer < programs.size(); ++peer) printFigures(programs[peer].best);
        printRatios(programs[syntax].best, programs[2].best);
        std::printf(" %4.1f\n", loadAverage());
      }
      std::fflush(stdout);
    }
  }
}

void benchDocuments(const std::string& tarno, int rounds, double largestMB) {
  const bool lint = haveXmllint();
  std::printf("\ndocuments: parse@(xml) and store by tarno beside xmllint --noout; ratios tarno/xmllint\n");
  std::printf("%-34s %8s | %-16s | %-16s | %-13s | %s\n", "library", "books", "tarno", "xmllint --noout",
              "tarno/xmllint", "load");
  std::printf("%-34s %8s | %7s %8s | %7s %8s | %6s %6s |\n", "", "", "cpu s", "peak", "cpu s", "peak", "time",
              "peak");
  write("library.wx", "\"file:library.xml\" isa url.\n\"file:library.xml\".parse@(xml).\n");
  const std::string load = "sys.debugChannel.setStream@(sys.devnul).\nsys.consult@(\"library.wx\").\nsys.eval.\n";
  struct Library {
    double mb;
    bool declared;  // bench_document_growth's library with its DTD
  };
  double countSeconds = -1;
  double countMB = 0;
  for (const Library library : {Library{10, false}, Library{30, false}, Library{50, false}, Library{10, true}}) {
    if (library.mb > largestMB + 0.01) continue;
    const auto bytes = static_cast<std::size_t>(library.mb * 1048576);
    if (library.declared)
      writeLibrary("library.xml", bytes, 0, false);
    else
      writeAttributeLibrary("library.xml", bytes, 0);
    long books = 0;
    {
      std::ifstream in("library.xml");
      for (std::string line; std::getline(in, line);) books += line.compare(0, 5, "<book") == 0;
    }
    // The largest library also has its books counted.
    const bool count = !library.declared && library.mb + 20 > largestMB;
    write("input", load + (count ? "sys.centralStatistic.clear.\ncount{B ; //book -> B} = N.\n"
                                   "sys.centralStatistic.show.\n"
                                 : ""));
    std::vector<Program> programs = {
        {"tarno", {tarno}, "input", {}},
        {"xmllint", lint ? std::vector<std::string>{"xmllint", "--noout", "library.xml"} : std::vector<std::string>{},
         "", {}},
    };
    runInterleaved(programs, rounds);
    if (count && programs[0].best.ok()) {
      countSeconds = statisticTimes("tarno.out", "count{").second;
      countMB = library.mb;
    }
    char what[64];
    std::snprintf(what, sizeof what, "%.0f MB, %s", library.mb,
                  library.declared ? "document_growth's, DTD" : "3 attributes, 4 children");
    std::printf("%-34s %8ld |", what, books);
    for (const Program& program : programs) printFigures(program.best);
    printRatios(programs[0].best, programs[1].best);
    std::printf(" %4.1f\n", loadAverage());
    std::fflush(stdout);
  }
  if (countSeconds >= 0)
    std::printf("count{B ; //book -> B} = N at %.0f MB: %.3f s user (tarno's statistics, last run)\n", countMB,
                countSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 1);
  const long facts = argc > 2 ? std::atol(argv[2]) : 1000000;
  const double mb = argc > 3 ? std::atof(argv[3]) : 50;
  const std::string tarno = tarnoBinary(argc, argv, 4);
  const std::string dir = enterSessionFolder("tarno_load_peers");
  if (dir.empty()) return 1;
  // The engine of the bundled configuration: its evaluator is semi-naive.
  std::ofstream("tarno.cfg", std::ios::app) << "?- sys.ev.mode@(\"seminaive\").\n";
  // -karmin reads its configuration from KARMINCFG: the same engine.
  ::setenv("KARMINCFG", (dir + "/tarno.cfg").c_str(), 1);
  ::setenv("KARMINHIS", "/dev/null", 1);
  if (facts > 0) benchFacts(tarno, rounds, facts);
  if (mb > 0) benchDocuments(tarno, rounds, mb);
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
