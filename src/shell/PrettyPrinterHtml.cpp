// The "html" style of the answer printer: the answer file, quoted URLs of
// answer texts as links, and the browser that shows the file.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "shell/PrettyPrinter.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

extern char** environ;

namespace tarno {

namespace {

const char* const answerFileName = ".karminoutput.html";

// Creates the file with permissions 0664 (before the file-creation mask) when
// it is missing; answers whether it can be written.
bool createAnswerFile(int flags) {
  int fd = ::open(answerFileName, O_WRONLY | O_CREAT | flags, 0664);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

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

void PrettyPrinter::openHtmlFile() {
  MemoryManager::release(htmlStream);
  htmlStream = nullptr;
  if (!createAnswerFile(O_APPEND)) CentralErrorHandler.Report(FLSysObject::CannotOpenFile);
  htmlFile = new std::ofstream(answerFileName, std::ios::out | std::ios::app);
  htmlStream = new FLSysOStreamImpl<std::ofstream>(htmlFile, 1);
  writePageHead(*htmlFile);
  answerChannel.setStream(htmlStream);
}

void PrettyPrinter::restartHtmlFile() {
  htmlFile->close();
  if (createAnswerFile(O_TRUNC)) {
    std::ofstream empty(answerFileName, std::ios::out | std::ios::trunc);
    empty << " " << std::endl;
  } else {
    CentralErrorHandler.Report(FLSysObject::CannotOpenFile);
  }
  htmlFile->clear();
  htmlFile->open(answerFileName, std::ios::out | std::ios::app);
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
