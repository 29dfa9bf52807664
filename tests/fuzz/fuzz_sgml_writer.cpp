// Fuzz target: a document parsed by the in-process parser into the ESIS
// file and read back. The first byte chooses the form of the argument
// vector (bit 0: HTML, else XML); the rest is the document. Documents are
// parsed as remote ones, so they read no file but their own, and everything
// is written in a scratch folder.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "runtime/MemoryManager.h"
#include "xml/sgml/NsgmlHandler.h"

namespace {
tarno::NsgmlHandler* handler = nullptr;
std::string document;  // the scratch file that holds the input
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarno::fuzz::silenceOutput();
  char scratch[] = "/tmp/tarno_fuzz_sgml_XXXXXX";
  if (!::mkdtemp(scratch)) std::abort();
  handler = new tarno::NsgmlHandler;
  handler->setTmpDir(std::string(scratch) + "/");
  document = std::string(scratch) + "/document";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool html = data[0] & 1;
  std::string text = tarno::fuzz::textOf(data + 1, size - 1);
  int fd = ::open(document.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written) return 0;
  tarno::SGMLTreeElem* tree = handler->parseDocument(document, true, html);
  if (tree) tree->getText();
  tarno::MemoryManager::release(tree);
  return 0;
}
