// Speed of the XML configuration on a generated library of 10^5 books (about
// 10 MB; another count of books may be given): the real tarno binary parses
// it with parse@(xml), after its declarations as a DTD file with parse@(dtd)
// (the signatures that the export follows), and then, each in a process of
// its own,
//   answers a query for every title's text (its answers written into a file),
//   answers a query for the title of one book found by its id,
//   counts the books,
//   evaluates a rule that adds a text child to every book, and
//   exports the library by the active method export@(A, F).
// The time of a step is what tarno's statistics file for it (analysis,
// evaluation, computing and printing the answers; wall and user time);
// the process's own times and its peak memory are shown beside it.
// xmllint (installed with apt-get when missing) runs the corresponding XPath
// queries and the formatting of the same file, with and without its DTD.
// Usage: bench_xml_library [books [tarno binary]]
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

using tarno::bench::haveXmllint;
using tarno::bench::lines;
using tarno::bench::Run;
using tarno::bench::runProgram;
using tarno::bench::statisticTimes;
using tarno::bench::write;

namespace {


long fileSize(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

struct Step {
  const char* what;
  std::string statements;  // typed after the library is parsed
};

}  // namespace

int main(int argc, char** argv) {
  const long books = argc > 1 ? std::atol(argv[1]) : 100000;
  const std::string tarno = tarno::bench::tarnoBinary(argc, argv, 2);
  const std::string dir = tarno::bench::enterSessionFolder("tarno_xml_library");
  if (dir.empty()) return 1;

  tarno::bench::writeLibrary("library.xml", 0, books, false);
  std::printf("library: %ld books, %.1f MB\n", books, fileSize("library.xml") / 1048576.0);
  write("library.dtd", tarno::bench::libraryDeclarations(false));
  write("library.wx",
        "\"file:library.dtd\" isa url.\n\"file:library.dtd\".parse@(dtd).\n"
        "\"file:library.xml\" isa url.\n\"file:library.xml\".parse@(xml).\n");
  write("note.wx", "B[note -> \"new\"] :- //book -> B.\n");
  write("export.wx", "X.export@(library, \"out.xml\") :- //library -> X.\n");

  // The DTD mapping's progress lines go to the debug channel.
  // The DTD mapping's progress lines go to the debug channel.
  const std::string quiet = "sys.debugChannel.setStream@(sys.devnul).\n";
  const std::string parse = "sys.consult@(\"library.wx\").\nsys.eval.\n";
  std::string last = "b";
  last += std::to_string(books - 1);
  const std::vector<Step> steps = {
      {"parse@(dtd) and parse@(xml) of the library", ""},
      {"//book/title/text() -> T  (into a file)", "//book/title/text() -> T.\n"},
      {"//book[@id -> \"bN\"]/title/text() -> T", "//book[@id -> \"" + last + "\"]/title/text() -> T.\n"},
      {"count{B ; //book -> B} = N", "count{B ; //book -> B} = N.\n"},
      {"rule: a text child for every book", "sys.consult@(\"note.wx\").\nsys.eval.\n"},
      {"export of the library (export@)", "sys.consult@(\"export.wx\").\nsys.eval.\n"},
  };
  std::printf("%-45s %16s %16s %9s %9s %10s\n", "", "tarno real", "tarno user", "process", "cpu", "peak");
  for (const Step& step : steps) {
    // The statistics cover the step alone: the parse, or what follows it.
    const std::string measured = step.statements.empty() ? parse : step.statements;
    write("input", quiet + (step.statements.empty() ? "" : parse) + "sys.centralStatistic.clear.\n" + measured +
                       "sys.centralStatistic.show.\n");
    const Run run = runProgram({tarno}, "input", "answers");
    if (run.seconds < 0 || run.status != 0) {
      std::printf("%-45s failed (status %d)\n", step.what, run.status);
      continue;
    }
    const auto [real, user] = statisticTimes("answers");
    std::printf("%-45s %14.2f s %14.2f s %7.2f s %7.2f s %6.1f MiB  (%zu lines of output)\n", step.what, real, user,
                run.seconds, run.cpu, run.peakMiB, lines("answers"));
  }
  if (fileSize("out.xml") >= 0) std::printf("out.xml: %.1f MB\n", fileSize("out.xml") / 1048576.0);

  if (!haveXmllint()) {
    std::printf("xmllint could not be installed: left out of this run\n");
  } else {
    struct Peer {
      const char* what;
      std::vector<std::string> argv;
    };
    const std::vector<Peer> peers = {
        {"xmllint count(//book/title)", {"xmllint", "--xpath", "count(//book/title)", "library.xml"}},
        {"xmllint count(//book/title), with the DTD",
         {"xmllint", "--valid", "--xpath", "count(//book/title)", "library.xml"}},
        {"xmllint //book[@id=\"bN\"]/title/text(), DTD",
         {"xmllint", "--valid", "--xpath", "//book[@id=\"" + last + "\"]/title/text()", "library.xml"}},
        {"xmllint --format", {"xmllint", "--format", "library.xml"}},
    };
    for (const Peer& peer : peers) {
      const Run run = runProgram(peer.argv, "", "peer.out");
      std::printf("%-45s %16s %16s %7.2f s %7.2f s %6.1f MiB\n", peer.what, "", "", run.seconds, run.cpu,
                  run.peakMiB);
    }
  }
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
