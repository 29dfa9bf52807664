// tarno: an interactive deductive object-oriented database for F-Logic.
#include "runtime/MemoryBound.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
  tarno::installMemoryBound();
  return tarno::runTarno(argc, argv);
}
