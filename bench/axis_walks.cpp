// Speed of nested descendant walks and of the sibling axis, beside xmllint on
// the same files:
//   deep.xml   800 elements d nested in one another around a text (another
//              depth may be given), queried with D//d//d;
//   list.xml   the ISO 639-3 list of languages, 7,910 empty elements
//              iso_639_3_entry with six attributes under one element, under
//              an internal DTD: the installed iso-codes file when there is
//              one, else a generated file of the same shape; queried with
//              D//iso_639_3_entry/sibling::iso_639_3_entry.
// The real tarno binary parses each file with parse@(xml) and answers the
// query (its answers written into a file); the time is what tarno's
// statistics file for the query (wall and user time). xmllint (installed with
// apt-get when missing) evaluates the corresponding XPath expression (an
// element's siblings are the children of its parent by the name), and the
// ratio of the two processor times is printed with the machine's load.
// Usage: bench_axis_walks [depth [tarno binary]]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

const char* const isoList = "/usr/share/xml/iso-codes/iso_639-3.xml";


std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " " + five;
}

// A list of the ISO file's shape: its internal DTD, 7,910 entries of
// three-letter codes with the same attributes.
void writeList(const std::string& name) {
  std::ofstream out(name);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
         "<!DOCTYPE iso_639_3_entries [\n"
         "\t<!ELEMENT iso_639_3_entries (iso_639_3_entry+)>\n"
         "\t<!ELEMENT iso_639_3_entry EMPTY>\n"
         "\t<!ATTLIST iso_639_3_entry\n"
         "\t\tid\t\tCDATA\t#REQUIRED\n\t\tpart1_code\tCDATA\t#IMPLIED\n\t\tpart2_code\tCDATA\t#IMPLIED\n"
         "\t\tstatus\t\tCDATA\t#REQUIRED\n\t\tscope\t\tCDATA   #REQUIRED\n\t\ttype\t\tCDATA\t#REQUIRED\n"
         "\t\tinverted_name\tCDATA\t#IMPLIED\n\t\treference_name\tCDATA\t#REQUIRED\n\t\tname\t\tCDATA\t#REQUIRED\n"
         "\t\tcommon_name\tCDATA\t#IMPLIED\n\t>\n]>\n\n<iso_639_3_entries>\n";
  for (int i = 0; i < 7910; ++i) {
    std::string code = {char('a' + i / 676 % 26), char('a' + i / 26 % 26), char('a' + i % 26)};
    out << "\t<iso_639_3_entry\n\t\tid=\"" << code << "\"\n\t\tstatus=\"Active\"\n\t\tscope=\"I\"\n\t\ttype=\"L\"\n"
        << "\t\treference_name=\"Language " << code << "\"\n\t\tname=\"Language " << code << "\" />\n";
  }
  out << "</iso_639_3_entries>\n";
}

struct Query {
  const char* what;
  std::string file;
  std::string wexa;
  std::string xpath;
};

}  // namespace

int main(int argc, char** argv) {
  const int depth = argc > 1 ? std::atoi(argv[1]) : 800;
  const std::string tarno = tarno::bench::tarnoBinary(argc, argv, 2);
  const std::string dir = tarno::bench::enterSessionFolder("tarno_axis_walks");
  if (dir.empty()) return 1;

  std::string deep;
  for (int i = 0; i < depth; ++i) deep += "<d>";
  deep += "leaf";
  for (int i = 0; i < depth; ++i) deep += "</d>";
  write("deep.xml", deep + "\n");
  if (fs::exists(isoList)) {
    fs::copy_file(isoList, "list.xml");
    std::printf("list.xml: %s\n", isoList);
  } else {
    writeList("list.xml");
    std::printf("list.xml: generated in the shape of the ISO 639-3 list\n");
  }

  const std::vector<Query> queries = {
      {"D//d//d", "deep.xml", "D//d//d.\n", "count(//d//d)"},
      {"D//iso_639_3_entry/sibling::iso_639_3_entry", "list.xml", "D//iso_639_3_entry/sibling::iso_639_3_entry.\n",
       "count(//iso_639_3_entry/../iso_639_3_entry)"},
  };
  const bool lint = haveXmllint();
  if (!lint) std::printf("xmllint could not be installed: left out of this run\n");
  std::printf("load average before: %s\n", loadAverage().c_str());
  std::printf("%-45s %10s %10s %9s %12s %7s\n", "", "tarno real", "tarno user", "answers", "xmllint cpu", "ratio");
  for (const Query& q : queries) {
    write("parse.wx", "\"file:" + q.file + "\" isa url.\n\"file:" + q.file + "\".parse@(xml).\n");
    write("input", "sys.debugChannel.setStream@(sys.devnul).\nsys.consult@(\"parse.wx\").\nsys.eval.\n"
                   "sys.centralStatistic.clear.\n" + q.wexa + "sys.centralStatistic.show.\n");
    const Run run = runProgram({tarno}, "input", "answers");
    if (run.seconds < 0 || run.status != 0) {
      std::printf("%-45s failed (status %d)\n", q.what, run.status);
      continue;
    }
    const auto [real, user] = statisticTimes("answers");
    double peer = -1;
    if (lint) {
      const Run xmllint = runProgram({"xmllint", "--huge", "--xpath", q.xpath, q.file}, "", "peer.out");
      if (xmllint.status == 0) peer = xmllint.cpu;
    }
    std::printf("%-45s %8.2f s %8.2f s %9zu", q.what, real, user, lines("answers"));
    if (peer >= 0)
      std::printf(" %10.2f s %6.1fx\n", peer, peer > 0 ? user / peer : 0.0);
    else
      std::printf(" %12s\n", "-");
  }
  std::printf("load average after: %s\n", loadAverage().c_str());
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
