// Fuzz target: any text read as a DTD by the DTD reader's driver; a model it
// accepts is written out as a listing (every element, attribute and group
// visited) and released.
#include <sstream>

#include "fuzz/FuzzSupport.h"
#include "runtime/MemoryManager.h"
#include "xml/dtd/DTDListing.h"
#include "xml/dtd/InternalDTD.h"
#include "xml/dtd/InternalDTDParser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarno::fuzz::silenceOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(tarno::fuzz::textOf(data, size));
  tarno::InternalDTDParser driver(in, &tarno::fuzz::nullStream());
  driver.reset("fuzz.dtd");
  int ok = 0;
  tarno::InternalDTD* dtd = driver.parse(&ok);
  if (dtd) tarno::writeDTDListing(tarno::fuzz::nullStream(), *dtd);
  tarno::MemoryManager::release(dtd);
  return 0;
}
