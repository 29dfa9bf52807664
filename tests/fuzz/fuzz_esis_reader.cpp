// Fuzz target: any bytes read back as an ESIS stream into an element tree;
// the tree's text content is taken and the tree released.
#include <sstream>

#include "fuzz/FuzzSupport.h"
#include "runtime/MemoryManager.h"
#include "xml/sgml/NsgmlHandler.h"

namespace {
tarno::NsgmlHandler* handler = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarno::fuzz::silenceOutput();
  handler = new tarno::NsgmlHandler;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(tarno::fuzz::textOf(data, size));
  tarno::SGMLTreeElem* tree = handler->readEsis(in);
  tree->getText();
  tarno::MemoryManager::release(tree);
  return 0;
}
