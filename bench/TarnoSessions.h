// Shared by the benchmarks that run the real tarno binary on a document: the
// engine of the XML configuration as the bundled configuration builds it, and
// the times tarno's statistics give for the statements of a run.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>

namespace tarno::bench {

inline const char* const xmlConfiguration =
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

// Writes `text` into the file `name`.
inline void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

// The number of lines of a file.
inline std::size_t lines(const std::string& name) {
  std::ifstream in(name);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) ++count;
  return count;
}

// The tarno binary a benchmark runs: the one named in argv[at], else the one
// built beside the benchmark.
inline std::string tarnoBinary(int argc, char** argv, int at) {
  namespace fs = std::filesystem;
  std::string binary = argc > at ? argv[at] : (fs::read_symlink("/proc/self/exe").parent_path() / "tarno").string();
  return fs::absolute(binary).string();
}

// Makes a scratch folder /tmp/<prefix>_XXXXXX, moves into it and writes the
// XML configuration there, named by TARNOCFG (no history file): the folder,
// or an empty name when it cannot be made.
inline std::string enterSessionFolder(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "_XXXXXX";
  if (!::mkdtemp(pattern.data())) return "";
  std::filesystem::current_path(pattern);
  std::ofstream("tarno.cfg") << xmlConfiguration;
  ::setenv("TARNOCFG", (pattern + "/tarno.cfg").c_str(), 1);
  ::setenv("TARNOHIS", "/dev/null", 1);
  return pattern;
}

// Seconds of a time as tarno's timers write it: "1min2.50sec", "0.31sec".
inline double timerSeconds(const std::string& text) {
  static const std::regex part("([0-9.]+)(d|h|min|sec)");
  double total = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), part); it != std::sregex_iterator(); ++it) {
    const double value = std::stod((*it)[1]);
    const std::string unit = (*it)[2];
    total += value * (unit == "d" ? 86400 : unit == "h" ? 3600 : unit == "min" ? 60 : 1);
  }
  return total;
}

// The sums of the wall and user times of the statistics lines in an output
// ("Time spent in ... : Xsec real    Ysec user"), from the first line that
// holds `from` on (the whole output when it is empty); lines in parentheses
// are parts of others.
inline std::pair<double, double> statisticTimes(const std::string& name, const std::string& from = "") {
  static const std::regex timeLine("^[A-Z][^:]*: *([0-9a-z.]+) real +([0-9a-z.]+) user");
  std::ifstream in(name);
  double real = 0, user = 0;
  bool counting = from.empty();
  std::smatch m;
  for (std::string line; std::getline(in, line);) {
    if (!counting) counting = line.find(from) != std::string::npos;
    if (counting && std::regex_search(line, m, timeLine)) {
      real += timerSeconds(m[1]);
      user += timerSeconds(m[2]);
    }
  }
  return {real, user};
}

}  // namespace tarno::bench
