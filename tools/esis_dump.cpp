// esis_dump: parses one local SGML, XML or HTML file with the in-process
// parser and prints the ESIS stream it wrote, or with --tree the element tree
// read back from it. Reports and the parser's messages go to standard error.
//
//   esis_dump [--html] [--remote] [--tree] FILE
//
// --html parses with the HTML form of the argument vector (for HTML and other
// SGML documents; names containing ".htm" get it anyway); --remote parses as a
// document fetched from elsewhere, which may read no other local file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "xml/sgml/NsgmlHandler.h"

using namespace tarno;

namespace {

class DumpHandler : public NsgmlHandler {
 public:
  void storeDocTypeFacts(const std::string& name, const std::string& systemId,
                         const std::string& publicId) override {
    std::cout << "doctype " << name;
    if (!systemId.empty()) std::cout << " system " << systemId;
    if (!publicId.empty()) std::cout << " public " << publicId;
    std::cout << "\n";
  }
};

void printTree(SGMLTreeElem* node, int indent) {
  std::string pad(static_cast<std::size_t>(indent), ' ');
  if (node->get_name().empty()) {
    std::cout << pad << "\"" << node->get_text() << "\"\n";
    return;
  }
  std::cout << pad << node->get_name() << "\n";
  for (SGMLTreeAttr* attribute : node->getAttributes())
    std::cout << pad << "  @" << attribute->get_name() << " " << attribute->get_type() << " \""
              << attribute->get_value() << "\"\n";
  for (SGMLTreeElem* child : node->getChildren()) printTree(child, indent + 2);
}

int usage() {
  std::cerr << "usage: esis_dump [--html] [--remote] [--tree] FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool html = false, remote = false, tree = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--html") == 0)
      html = true;
    else if (std::strcmp(argv[i], "--remote") == 0)
      remote = true;
    else if (std::strcmp(argv[i], "--tree") == 0)
      tree = true;
    else if (argv[i][0] == '-' && argv[i][1] == '-')
      return usage();
    else if (!file)
      file = argv[i];
    else
      return usage();
  }
  if (!file) return usage();

  auto* errors = new FLSysOStreamImpl<std::ostream>(std::cerr, 0);
  errorChannel.setStream(errors);
  MemoryManager::release(errors);
  Error::SetOutputFilter(2);
  CentralErrorHandler.SetOutputFilter(6);

  // The ESIS file and the parser's messages go to a private folder; the
  // messages are shown once the parse is over.
  char scratch[] = "/tmp/esis_dump_XXXXXX";
  if (!::mkdtemp(scratch)) {
    std::perror("esis_dump");
    return 1;
  }
  std::string messages = std::string(scratch) + "/messages";
  int status = 0;
  {
    auto* handler = new DumpHandler;
    handler->setTmpDir(std::string(scratch) + "/");
    handler->setSgmlErrFile(messages);
    SGMLTreeElem* root = handler->parseDocument(file, remote, html);
    std::ifstream parserMessages(messages, std::ios::binary);
    if (parserMessages.peek() != std::ifstream::traits_type::eof()) std::cerr << parserMessages.rdbuf();
    if (!root) {
      status = 1;
    } else if (tree) {
      printTree(root, 0);
      if (handler->giveHtmlMode()) std::cout << "(html)\n";
      if (handler->giveOutputInvalid()) std::cout << "(invalid output)\n";
    } else {
      std::ifstream esis(handler->giveEsisPath(), std::ios::binary);
      std::cout << esis.rdbuf();
    }
    MemoryManager::release(root);
    MemoryManager::release(handler);
  }
  ::unlink(messages.c_str());
  ::rmdir(scratch);
  errorChannel.releaseStreams();
  return status;
}
