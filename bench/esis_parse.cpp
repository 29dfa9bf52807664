// Speed of the in-process SGML/XML parser: a generated XML file with an
// internal DTD (64 MB unless a size in MB is given) parsed into the ESIS file,
// the ESIS file read back into an element tree, and the same parse by the
// library's own command-line parser (onsgmls, when installed) for comparison;
// then the time per run for a small file with the catalogs kept between runs,
// with the catalog file rewritten before every run, and per onsgmls process.
// Usage: bench_esis_parse [size in MB]
#include <fcntl.h>
#include <spawn.h>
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

#include <ext/stdio_filebuf.h>
#include <sys/resource.h>
#include <ctime>

#include "LibraryDocument.h"
#include "runtime/MemoryManager.h"
#include "xml/sgml/NsgmlHandler.h"

extern char** environ;

using namespace tarno;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Processor time of this process, in seconds.
double cpuNow() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Runs a program with the XML settings of the environment; answers the wall
// time and sets `cpu` to the child's processor time.
double runProgram(std::vector<std::string> argv, const std::string& output, double& cpu) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  environment.emplace_back("SP_CHARSET_FIXED=YES");
  environment.emplace_back("SP_ENCODING=XML");
  std::vector<char*> envp, args;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  Clock::time_point start = Clock::now();
  int status = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (status != 0) return -1;
  struct rusage usage;
  ::wait4(pid, &status, 0, &usage);
  cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return secondsSince(start);
}

std::size_t fileSize(const std::string& name) {
  struct stat status;
  return ::stat(name.c_str(), &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
  char pattern[] = "/tmp/tarno_esis_bench_XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  std::string dir = pattern;
  std::filesystem::current_path(dir);
  std::string catalog = NsgmlHandler::sgmlDataDir() + "/xml.soc";

  bench::writeLibrary("big.xml", megabytes << 20, 0, true);
  double documentMB = static_cast<double>(fileSize("big.xml")) / (1 << 20);
  std::printf("document: %.1f MB\n", documentMB);

  auto* handler = new NsgmlHandler;
  handler->setTmpDir(dir + "/");

  // The parse into the ESIS file, as the handler runs it.
  {
    NsgmlWrapper& wrapper = handler->giveWrapper();
    int fd = ::open("parse.esis", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> vector{"  ", "-f/dev/null", "-E0", "-c" + catalog, "-oid", "-wxml", "-c.catalog",
                                    "big.xml"};
    std::vector<char*> args;
    for (std::string& entry : vector) args.push_back(entry.data());
    wrapper.setBounds(16 * (megabytes << 20) + (1u << 20), NsgmlHandler::MaxDepth);
    wrapper.setFileDes(fd);
    Clock::time_point start = Clock::now();
    double cpuStart = cpuNow();
    wrapper.run(8, args.data());
    double seconds = secondsSince(start), cpu = cpuNow() - cpuStart;
    ::close(fd);
    std::printf("parse into ESIS:   %6.2f s (cpu %6.2f s)  %6.1f MB/s of document  (ESIS %.1f MB)\n", seconds,
                cpu, documentMB / cpu, static_cast<double>(fileSize("parse.esis")) / (1 << 20));
  }
  // The read-back of that stream into a tree.
  {
    int fd = ::open("parse.esis", O_RDONLY);
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in, 1 << 16);
    std::istream in(&buffer);
    Clock::time_point start = Clock::now();
    double cpuStart = cpuNow();
    SGMLTreeElem* tree = handler->readEsis(in);
    double seconds = secondsSince(start), cpu = cpuNow() - cpuStart;
    double esisMB = static_cast<double>(fileSize("parse.esis")) / (1 << 20);
    std::printf("read-back:         %6.2f s (cpu %6.2f s)  %6.1f MB/s of ESIS  %6.1f MB/s of document\n", seconds,
                cpu, esisMB / cpu, documentMB / cpu);
    start = Clock::now();
    MemoryManager::release(tree);
    std::printf("tree release:      %6.2f s\n", secondsSince(start));
  }
  double onsgmlsCpu = 0;
  double onsgmls = runProgram({"onsgmls", "-oid", "-wxml", "-c", catalog, "big.xml"}, "onsgmls.esis", onsgmlsCpu);
  if (onsgmls < 0)
    std::printf("onsgmls:           not installed\n");
  else
    std::printf("onsgmls:           %6.2f s (cpu %6.2f s)  %6.1f MB/s of document\n", onsgmls, onsgmlsCpu,
                documentMB / onsgmlsCpu);

  // Small documents.
  {
    std::ofstream("small.xml") << "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ATTLIST e id ID #IMPLIED>]>\n"
                                  "<r>text<e id=\"a\">more</e></r>\n";
    const int runs = 200;
    double cpuStart = cpuNow();
    for (int i = 0; i < runs; ++i) MemoryManager::release(handler->parseDocument("small.xml", false));
    std::printf("small file, catalogs kept:      %6.2f ms cpu per parse\n", (cpuNow() - cpuStart) * 1000 / runs);
    cpuStart = cpuNow();
    for (int i = 0; i < runs; ++i) {
      std::string name = "r";
      name += std::to_string(i);
      handler->setDocType(name, "r.dtd");
      MemoryManager::release(handler->parseDocument("small.xml", false));
    }
    std::printf("small file, catalog rewritten:  %6.2f ms cpu per parse\n", (cpuNow() - cpuStart) * 1000 / runs);
    const int processes = 20;
    double total = 0, cpu = 0;
    for (int i = 0; i < processes && total >= 0; ++i) {
      double seconds = runProgram({"onsgmls", "-oid", "-wxml", "-c", catalog, "small.xml"}, "small.esis", cpu);
      total = seconds < 0 ? -1 : total + cpu;
    }
    if (total >= 0) std::printf("small file, onsgmls process:    %6.2f ms cpu per parse\n", total * 1000 / processes);
  }
  MemoryManager::release(handler);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
