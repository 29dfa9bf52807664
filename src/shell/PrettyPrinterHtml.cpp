// The "html" style of the answer printer: the answer file, quoted URLs of
// answer texts as links, and the browser that shows the file.
#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "shell/PrettyPrinter.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "runtime/OutputFile.h"

extern char** environ;

namespace tarno {

namespace {

const char* const answerFileName = ".karminoutput.html";

std::string escapeHtml(const std::string& text, bool quotes) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        out += quotes ? "&quot;" : "\"";
        break;
      default: out += c;
    }
  }
  return out;
}

// The working directory, however long; else "PWD"; empty when neither is known.
std::string currentDirectory() {
  if (char* path = ::getcwd(nullptr, 0)) {
    std::string dir(path);
    std::free(path);
    return dir;
  }
  const char* pwd = std::getenv("PWD");
  return pwd ? pwd : "";
}

bool browserRunning(const std::string& home) {
  DIR* dir = ::opendir((home + "/.netscape/").c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = ::readdir(dir)) {
    if (std::string(entry->d_name) == "lock") {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// Runs the browser with its arguments as given, through PATH and without a
// command interpreter. wait: until it ends; else in the background, where a
// short-lived intermediate process leaves it to be reaped by the system.
void runBrowser(std::vector<std::string> arguments, bool wait) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (wait) {
    pid_t pid;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) ::waitpid(pid, nullptr, 0);
    return;
  }
  pid_t middle = ::fork();
  if (middle == 0) {
    pid_t pid;
    ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    ::_exit(0);
  }
  if (middle > 0) ::waitpid(middle, nullptr, 0);
}

}  // namespace

void PrettyPrinter::writePageHead(std::ostream& stream) {
  for (const char* line : {"<HTML>", "<HEAD>", "<TITLE> KARMINs answer </TITLE>", "</HEAD>", "<BODY>"})
    stream << line << std::endl;
}

// The answer file has a name of its own choosing, so whatever else lies
// under that name (a planted link) is replaced, never written through.
void PrettyPrinter::openHtmlFile() {
  MemoryManager::release(htmlStream);
  htmlStream = nullptr;
  const int fd = openOwnFileForAppending(answerFileName);
  if (fd < 0) CentralErrorHandler.Report(FLSysObject::CannotOpenFile);
  htmlFile = new DescriptorStream(fd);
  htmlStream = new FLSysOStreamImpl<DescriptorStream>(htmlFile, 1);
  writePageHead(*htmlFile);
  answerChannel.setStream(htmlStream);
}

void PrettyPrinter::restartHtmlFile() {
  std::unique_ptr<OutputFile> fresh = OutputFile::replacing(answerFileName);
  if (fresh) *fresh << " " << std::endl;
  if (!fresh || !fresh->close()) CentralErrorHandler.Report(FLSysObject::CannotOpenFile);
  htmlFile->attach(openOwnFileForAppending(answerFileName));
  if (htmlStream) writePageHead(*htmlFile);
}

void PrettyPrinter::printAsLink(std::string& text) {
  // Each opener is searched on its own; a link ends at the next quote, which
  // may itself open the next link.
  std::vector<std::pair<std::size_t, std::size_t>> links;
  for (const char* opener : {"\"http:", "\"ftp:", "\"file:", "\"mailto:"}) {
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t start = text.find(opener, from);
      if (start == std::string::npos) break;
      std::size_t end = text.find('"', start + 1);
      if (end == std::string::npos) break;  // unclosed: stays plain text
      links.emplace_back(start, end);
      from = end;
    }
  }
  std::sort(links.begin(), links.end());
  std::size_t position = 0;
  for (auto [start, end] : links) {
    if (start >= position) answerChannel << escapeHtml(text.substr(position, start - position), true).c_str();
    std::string url = escapeHtml(text.substr(start, end - start + 1), false);
    answerChannel << "<A HREF=" << url.c_str() << ">" << url.c_str() << "</A>";
    position = std::max(position, end + 1);
  }
  if (position < text.size()) answerChannel << escapeHtml(text.substr(position), true).c_str();
  answerChannel << "  ";
}

void PrettyPrinter::browserHandling() {
  if (outputStyle != Html) return;
  std::string directory = currentDirectory();
  if (directory.empty()) return;
  std::string address = "file:" + directory + "/" + answerFileName;
  const char* home = std::getenv("HOME");
  if (home && browserRunning(home))
    runBrowser({"netscape", "-remote", "openURL(" + address + ")"}, true);
  else
    runBrowser({"netscape", address}, false);
}

}  // namespace tarno
