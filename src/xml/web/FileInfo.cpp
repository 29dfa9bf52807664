// The fetch steps that work on texts and on the temporary file alone.
#include "xml/web/FileInfo.h"

#include "platform/url/Url.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarno {
namespace {

// Suffixes of documents that are never fetched, in the order they are tested,
// with their texts (".z" names ".Z").
const std::pair<const char*, const char*> RefusedSuffixes[] = {
    {".ps", "\".ps files are not processed\""},     {".dvi", "\".dvi files are not processed\""},
    {".tar", "\".tar files are not processed\""},   {".pdf", "\".pdf files are not processed\""},
    {".mpeg", "\".mpeg files are not processed\""}, {".jpeg", "\".jpeg files are not processed\""},
    {".jpg", "\".jpg files are not processed\""},   {".exe", "\".exe files are not processed\""},
    {".bin", "\".bin files are not processed\""},   {".ppt", "\".ppt files are not processed\""},
    {".dat", "\".dat files are not processed\""},   {".doc", "\".doc files are not processed\""},
    {".gz", "\".gz files are not processed\""},     {".au", "\".au files are not processed\""},
    {".z", "\".Z files are not processed\""},       {".zip", "\".zip files are not processed\""},
    {".gif", "\".gif files are not processed\""},   {".dtx", "\".dtx files are not processed\""},
    {".mov", "\".mov files are not processed\""},   {".cls", "\".cls files are not processed\""},
    {".sty", "\".sty files are not processed\""},   {".tex", "\".tex files are not processed\""},
    {".clo", "\".clo files are not processed\""},   {".c", "\".c files are not processed\""},
    {".java", "\".java files are not processed\""},
};

const size_t MaxComponent = 200;

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string from(const std::string& line, size_t index) { return index < line.size() ? line.substr(index) : ""; }

// A status code outside 200-205 and 300-305 (or none at all) is a failure.
bool failedStatus(const std::string& line) {
  size_t blank = line.find(' ');
  if (blank == std::string::npos) return true;
  char* end = nullptr;
  long code = std::strtol(line.c_str() + blank + 1, &end, 10);
  if (end == line.c_str() + blank + 1) return true;
  return !((code >= 200 && code <= 205) || (code >= 300 && code <= 305));
}

// Moves what follows the first `count` bytes of the file to its start and
// cuts the file short by `count` bytes.
void removeLeadingBytes(int fd, size_t count) {
  std::vector<char> buffer(1 << 16);
  off_t from = static_cast<off_t>(count), to = 0;
  for (;;) {
    ssize_t got = ::pread(fd, buffer.data(), buffer.size(), from);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = ::pwrite(fd, buffer.data() + done, static_cast<size_t>(got - done), to);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return;
      done += put;
      to += put;
    }
    from += got;
  }
  [[maybe_unused]] int cut = ::ftruncate(fd, to);
}

}  // namespace

FileInfo::~FileInfo() {
  if (fd >= 0) ::close(fd);
}

std::string fileNameSuffix(const std::string& urlPath) {
  return urlPath.empty() ? "" : "_" + lastPathComponent(urlPath).substr(0, MaxComponent);
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string temporaryFileName(const std::string& tmpDir, const std::string& processTag, int count,
                              const std::string& urlPath) {
  return pathInFolder(tmpDir, ".wd" + processTag + std::to_string(count) + fileNameSuffix(urlPath));
}

int openTemporaryFile(const std::string& name) {
  ::unlink(name.c_str());
  return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void checkUrlParts(const std::string& urlScheme, const std::string& urlHost, const std::string& urlPath,
                   leda_list<std::string>& errors, std::string& scheme) {
  scheme = asciiLower(urlScheme);
  if (scheme.empty()) errors.append("\"no access scheme e.g. http defined\"");
  if (scheme != "http:" && scheme != "file:" && scheme != "ftp:")
    errors.append("\"access scheme " + scheme + " is not supported\"");
  if (urlHost.empty() && scheme == "http:") errors.append("\"no host specified, unable to locate the server\"");
  std::string path = asciiLower(urlPath);
  for (const auto& [suffix, text] : RefusedSuffixes)
    if (endsWith(path, suffix)) errors.append(text);
}

void scanHeaderOfFile(FileInfo& info) {
  if (info.fd < 0 || info.headerBytes <= 0) return;
  std::string block(static_cast<size_t>(info.headerBytes), '\0');
  ssize_t got = ::pread(info.fd, block.data(), block.size(), 0);
  if (got <= 0) return;
  block.resize(static_cast<size_t>(got));

  // Lines end at a CR, so every line after the first starts with the LF;
  // the line that is a single LF ends the header.
  std::vector<std::string> lines;
  size_t behind = 0;
  while (behind < block.size()) {
    size_t cr = block.find('\r', behind);
    size_t end = cr == std::string::npos ? block.size() : cr;
    lines.push_back(asciiLower(block.substr(behind, end - behind)));
    behind = cr == std::string::npos ? block.size() : cr + 1;
    if (lines.back() == "\n") break;
  }
  // The whole recorded block is header, the LF after the empty line too, so
  // the document keeps exactly the body.
  behind = block.size();
  info.length -= static_cast<int>(behind);

  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i == 0) {
      if (failedStatus(line)) {
        info.errors.append("\"" + from(line, 9) + "\"");
        return;
      }
    } else if (line.find("last-modified:") != std::string::npos) {
      info.lastModified = "\"" + from(line, 16) + "\"";
    } else if (line.find("content-type:") != std::string::npos) {
      info.contentType = "\"" + from(line, 15) + "\"";
    }
  }
  // The body moves to the start of the file, so that a byte order mark or
  // an XML declaration stands where the parser looks for it.
  removeLeadingBytes(info.fd, behind);
}

std::string localPathOf(const std::string& urlHost, const std::string& urlPath) {
  std::string host = asciiLower(urlHost);
  if (!host.empty() && host != "//localhost") return "";
  return percentDecode(urlPath);
}

bool localFileExists(const std::string& urlHost, const std::string& urlPath) {
  std::string path = localPathOf(urlHost, urlPath);
  return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

}  // namespace tarno
