// Speed of the XML configuration on a generated library of 10^5 books (about
// 10 MB; another count of books may be given): the real tarno binary parses
// it with parse@(xml), after its declarations as a DTD file with parse@(dtd)
// (the signatures that the export follows), and then answers, each in a
// process of its own,
//   a query for every title's text (its answers written into a file),
//   a query for the title of one book found by its id,
//   the count of the books,
//   a rule that adds a text child to every book, and
//   the export of the library by the active method export@(A, F).
// The time of each step is that of its process less that of a process that
// only parses the library; the peak memory is that of the whole process.
// xmllint (installed with apt-get when missing) runs the corresponding XPath
// queries and the formatting of the same file, with and without its DTD.
// Usage: bench_xml_library [books [tarno binary]]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LibraryDocument.h"
#include "ProgramRuns.h"

extern char** environ;

namespace fs = std::filesystem;

using tarno::bench::haveXmllint;
using tarno::bench::Run;
using tarno::bench::runProgram;

namespace {

void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

std::size_t lines(const std::string& name) {
  std::ifstream in(name);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) ++count;
  return count;
}

long fileSize(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The engine of the XML configuration, as the bundled configuration builds it.
const char* const configuration =
    "?- sys[om -> sys.classOM.new].\n"
    "?- sys[theOMAccess -> sys.classXMLOMAccess.new@(sys.om)].\n"
    "?- sys[creator -> sys.classXMLCreator1.new@(sys.theOMAccess)].\n"
    "?- sys[ae -> sys.classAlgebraicEval.new@(sys.theOMAccess)].\n"
    "?- sys[tr -> sys.classTranslator.new].\n"
    "?- sys[opt -> sys.classOptimizer.new].\n"
    "?- sys[mt -> sys.classMatcher.new@(sys.tr, sys.creator, sys.ae, sys.opt)].\n"
    "?- sys[ev -> sys.classPrSemiNaive.new@(sys.mt, sys.theOMAccess)].\n"
    "?- sys[prn -> sys.classPrettyPrinter.new@(sys.theOMAccess)].\n"
    "?- sys[sa -> sys.classSemanticAnalyser.new].\n"
    "?- sys[fli -> sys.classFLogicInterpreter.new@(sys.ev, sys.prn, sys.sa)].\n"
    "?- sys.switch@(sys.fli, sys.om.giveSymTab).\n"
    "?- sys[norm -> sys.classNormalizer.new@(sys.fli)].\n"
    "?- sys.prn.annotatedLiterals@(\"on\").\n";

struct Step {
  const char* what;
  std::string statements;  // typed after the library is parsed
};

}  // namespace

int main(int argc, char** argv) {
  const long books = argc > 1 ? std::atol(argv[1]) : 100000;
  std::string tarno = argc > 2 ? argv[2] : (fs::read_symlink("/proc/self/exe").parent_path() / "tarno").string();
  tarno = fs::absolute(tarno).string();
  char pattern[] = "/tmp/tarno_xml_library_XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::string dir = pattern;
  fs::current_path(dir);

  tarno::bench::writeLibrary("library.xml", 0, books, false);
  std::printf("library: %ld books, %.1f MB\n", books, fileSize("library.xml") / 1048576.0);
  write("tarno.cfg", configuration);
  ::setenv("TARNOCFG", (dir + "/tarno.cfg").c_str(), 1);
  ::setenv("TARNOHIS", "/dev/null", 1);
  write("library.dtd", tarno::bench::libraryDeclarations(false));
  write("library.wx",
        "\"file:library.dtd\" isa url.\n\"file:library.dtd\".parse@(dtd).\n"
        "\"file:library.xml\" isa url.\n\"file:library.xml\".parse@(xml).\n");
  write("note.wx", "B[note -> \"new\"] :- //book -> B.\n");
  write("export.wx", "X.export@(library, \"out.xml\") :- //library -> X.\n");

  // The DTD mapping's progress lines go to the debug channel.
  const std::string parse = "sys.debugChannel.setStream@(sys.devnul).\nsys.consult@(\"library.wx\").\nsys.eval.\n";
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
  double base = 0;
  for (const Step& step : steps) {
    write("input", parse + step.statements);
    const Run run = runProgram({tarno}, "input", "answers");
    if (run.seconds < 0 || run.status != 0) {
      std::printf("%-45s failed (status %d)\n", step.what, run.status);
      continue;
    }
    if (step.statements.empty()) {
      base = run.seconds;
      std::printf("%-45s %7.2f s  peak %7.1f MiB\n", step.what, run.seconds, run.peakMiB);
    } else {
      std::printf("%-45s %7.2f s  peak %7.1f MiB  (process %.2f s, %zu lines of output)\n", step.what,
                  run.seconds - base, run.peakMiB, run.seconds, lines("answers"));
    }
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
      std::printf("%-45s %7.2f s  peak %7.1f MiB\n", peer.what, run.seconds, run.peakMiB);
    }
  }
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
