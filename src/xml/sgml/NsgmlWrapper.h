// Owner of the in-process parser: runs the parser application on an argument
// vector, writing the ESIS stream to a file descriptor. There is one
// application per form of vector, because the library fixes its decoding when
// an application is constructed: the XML form decodes per XML's rules
// (UTF-8, UTF-16 with a byte order mark, a declared encoding), the HTML form
// passes bytes through. The output options of every run apply to all later
// runs of either form.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "xml/sgml/SgmlsEventHandler.h"

namespace tarno {

class NsgmlsApp;

class NsgmlWrapper {
 public:
  NsgmlWrapper();
  virtual ~NsgmlWrapper();
  NsgmlWrapper(const NsgmlWrapper&) = delete;
  NsgmlWrapper& operator=(const NsgmlWrapper&) = delete;

  virtual void setFileDes(int fd);
  // The library's exit status; the process's locale is as it was before.
  virtual int run(int argc, char** argv);

  // Which application serves the following runs.
  void setHtmlForm(bool html) { htmlForm = html; }
  // Bounds of the following runs (see SgmlsEventHandler).
  void setBounds(std::uint64_t maxChars, unsigned maxDepth);
  // With `restricted`, the following runs read only files in `allowed`.
  void setReadPolicy(bool restricted, const std::set<std::string>& allowed);
  // The document file of the following runs; when it is a copy of the file
  // `origin`, relative system identifiers name files in `origin`'s folder;
  // messages call it `shown` when that is not empty.
  void setDocument(const std::string& file, const std::string& origin, const std::string& shown);
  // Why the last run was cancelled, if it was.
  EsisCancel giveCancelReason() const;

 private:
  NsgmlsApp& current() const;

  NsgmlsApp* xmlApp;
  NsgmlsApp* htmlApp;
  bool htmlForm = false;
  unsigned outputFlags = 0;
};

}  // namespace tarno
