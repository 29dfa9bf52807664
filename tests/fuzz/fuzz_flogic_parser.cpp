// Fuzz target: any text read statement by statement by the F-Logic parser
// object, every rule printed back and copied.
#include "fuzz/FuzzSupport.h"
#include "language/parser/FLogicParser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarno::fuzz::silenceOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarno::fuzz::readAllStatements(new tarno::FLogicParser(), tarno::fuzz::textOf(data, size));
  return 0;
}
