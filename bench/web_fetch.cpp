// Measures fetching one large document: a generated XML file of MB megabytes
// loaded by the transfer layer from a file: URL and over loopback HTTP (from
// python3's http.server), and a whole get (mode 0) through the web access
// layer, metadata facts included. Prints wall time, MB/s and the process's
// peak resident size after each step.
// Usage: bench_web_fetch [MB]
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "platform/url/UrlRequest.h"
#include "runtime/MemoryManager.h"
#include "xml/web/WebOMAccess.h"

// Writes one generated document into a directory named after the process id and times it along two
// paths: UrlRequest alone, then WebOMAccess over a new object base. Both paths read the file: URL
// first, then the same bytes from a child process that serves the directory. The server therefore
// has to answer before the first http step, and it is stopped before the directory is removed.
extern char** environ;

using namespace tarno;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so a later step shows at
// least the peak of the steps before it.
long peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void report(const char* what, Clock::time_point start, double megabytes) {
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%-34s %7.3f s  %8.1f MB/s  peak %ld MiB\n", what, seconds, megabytes / seconds, peakMiB());
}

// Binding to port 0, left by the zeroed address, makes the kernel pick a port, which getsockname
// reads back. The socket is closed so that the server can bind that number.
int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

bool listening(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  long mb = argc > 1 ? std::atol(argv[1]) : 64;
  fs::path dir = fs::temp_directory_path() / ("tarno_bench_fetch_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path doc = dir / "big.xml";
  {
    std::ofstream out(doc, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<list>\n";
    std::string item = "  <item n=\"1\"><name>an item of the list</name><price>12.50</price></item>\n";
    // Only the items count towards the size, and the last one may overshoot: for mb = 1, 13,514
    // items of 74 bytes make 1,000,036 bytes. With mb at 0 or below the list stays empty.
    for (long written = 0; written < mb * 1000000; written += static_cast<long>(item.size())) out << item;
    out << "</list>\n";
  }
  // The stream's block has ended, so its buffer is flushed and the size on disk is complete.
  double megabytes = static_cast<double>(fs::file_size(doc)) / 1e6;
  std::printf("document: %.1f MB\n", megabytes);

  UrlRequest request;
  auto loadInto = [&](const std::string& url, const char* what) {
    fs::path target = dir / "copy";
    // O_EXCL refuses an existing file, so the copy left by the previous call has to go first.
    fs::remove(target);
    int fd = open(target.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    Clock::time_point start = Clock::now();
    UrlLoad load = request.load(url, fd);
    report(what, start, megabytes);
    close(fd);
    if (!load.ran || !load.refusal.empty()) std::printf("  load failed %s\n", load.refusal.c_str());
  };
  loadInto("file:" + doc.string(), "fetch only, file:");

  int port = freePort();
  std::string portText = std::to_string(port), folder = dir.string();
  // posix_spawn does not search PATH, hence the absolute path. The array only points into portText
  // and folder, which must stay unchanged until the spawn.
  const char* args[] = {"/usr/bin/python3", "-m", "http.server", portText.c_str(), "--bind", "127.0.0.1",
                        "--directory", folder.c_str(), nullptr};
  pid_t server = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Redirects the child's output only, so that the server's request log does not mix with the
  // results.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn(&server, args[0], &actions, nullptr, const_cast<char**>(args), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The spawn returns before the server listens; up to 100 probes, 50 ms apart, wait about five
  // seconds.
  for (int i = 0; i < 100 && !listening(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  loadInto("http://127.0.0.1:" + portText + "/big.xml", "fetch only, loopback http:");

  // A whole get: fetch, header scan, metadata facts, class, hand-over.
  auto wholeGet = [&](const std::string& text, const char* what) {
    fs::path previous = fs::current_path();
    // Files written under relative names land in the directory that is removed at the end.
    fs::current_path(dir);
    MainMemOM* om = new MainMemOM();
    WebOMAccess* web = new WebOMAccess(om);
    InternalName url, d;
    // The quotes are part of the symbol's text. Both identifiers are made before the clock starts.
    web->insert(web->getSymTab()->getFSymbol("\"" + text + "\"", InternalName::StringValue, 0), nullptr, 0, url);
    web->insert(web->getSymTab()->getFSymbol("d", InternalName::FunctionSym, 0), nullptr, 0, d);
    ParseModeSpec spec;
    Clock::time_point start = Clock::now();
    web->accessWeb(url, spec, d);
    report(what, start, megabytes);
    MemoryManager::release(web);
    MemoryManager::release(om);
    fs::current_path(previous);
  };
  wholeGet("file:" + doc.string(), "whole get (mode 0), file:");
  wholeGet("http://127.0.0.1:" + portText + "/big.xml", "whole get (mode 0), loopback http:");
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  fs::remove_all(dir);
  return 0;
}
