// The result record of one document fetch, and the steps of a fetch that need
// nothing of the access layer: the temporary file's name and creation, the
// checks of a URL before loading, the scan of an HTTP header block and the
// test for a missing local file.
#pragma once

#include "platform/Containers.h"

#include <string>

namespace tarno {

struct FileInfo {
  FileInfo() = default;
  FileInfo(const FileInfo&) = delete;
  FileInfo& operator=(const FileInfo&) = delete;
  ~FileInfo();

  std::string url;                      // as the user wrote it
  std::string scheme;                   // lower-cased, with its colon
  std::string fileName;                 // the temporary file
  leda_list<std::string> errors;        // quoted texts, in the order found
  std::string lastModified = "\"unknown\"";
  std::string contentType = "\"unknown\"";
  int length = 0;                       // bytes, without the HTTP header
  // The temporary file stays open from its creation to the end of the fetch,
  // so that nothing planted under its name is read or written.
  int fd = -1;
  long long headerBytes = 0;            // HTTP header block at the file's start
};

// The file `name` in `folder`: the name alone when the folder is empty, with
// a "/" between the two unless the folder ends with one.
std::string pathInFolder(const std::string& folder, const std::string& name);

// In tmpDir, ".wd" + processTag + count, then the suffix: "_" and the last
// component of a non-empty path, cut to 200 bytes.
std::string fileNameSuffix(const std::string& urlPath);
std::string temporaryFileName(const std::string& tmpDir, const std::string& processTag, int count,
                              const std::string& urlPath);

// Creates the file afresh (whatever stood under the name is removed first and
// a symbolic link is never followed), readable and writable by the user only;
// -1 on failure.
int openTemporaryFile(const std::string& name);

// The checks made before a load: scheme, host and refused suffixes. `scheme`
// receives the lower-cased scheme; every problem adds its quoted text.
void checkUrlParts(const std::string& urlScheme, const std::string& urlHost, const std::string& urlPath,
                   leda_list<std::string>& errors, std::string& scheme);

// Reads the HTTP header block at the start of the open file: a failed status
// adds its text and ends the scan; otherwise Last-Modified and Content-Type
// are taken and the header's bytes are taken out of the file (and `length`),
// which then holds the body alone.
void scanHeaderOfFile(FileInfo& info);

// The local path a file: URL's host and path name: the decoded path, or ""
// when the host is another than this one ("" or "//localhost").
std::string localPathOf(const std::string& urlHost, const std::string& urlPath);

// Whether a file: URL's host and decoded path name an existing local file.
bool localFileExists(const std::string& urlHost, const std::string& urlPath);

}  // namespace tarno
