// Fuzz target: a statement text run through a fresh shell, as a typed line or
// as a consulted file, in either syntax. The first byte chooses: bit 0 the
// F-Logic syntax (else Wexa), bit 1 a consulted file (else a typed line).
//
// Texts that could reach outside the fuzzer's scratch folder are skipped:
// commands that write files ("open", "saveAs"...), the interactive "shell"
// (it reads the terminal), and absolute or device paths.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "fuzz/FuzzSupport.h"
#include "shell/FLSysInterpreter.h"
#include "shell/Startup.h"

namespace {

bool reachesOutside(const std::string& text) {
  static const char* const words[] = {"open", "save", "shell", "\"/", "dev/", "proc/", "sys/"};
  for (const char* word : words)
    if (text.find(word) != std::string::npos) return true;
  return false;
}

void runInFreshShell(const std::string& text, bool flogic, bool asFile) {
  using namespace tarno;
  auto* sys = new FLSysInterpreter();
  theWorld = sys;
  init(sys);
  fuzz::silenceOutput();
  for (const char* stream : {"cout", "cerr"}) sys->setAttribute(stream, fuzz::nullStreamObject());
  sys->reconfigure(flogic ? "FLogic" : "Tarno");

  FLSysObject* answer;
  if (asFile) {
    std::ofstream("statements.flp", std::ios::trunc) << text;
    answer = sys->interpreteFile("statements.flp", 0);
  } else {
    answer = sys->interpreteFile(text, 1);
  }
  if (answer && answer->isA("FLSysEsc")) MemoryManager::release(answer);
  answer = sys->interpreteFile("?- sys.forgetIDB[].", 1);
  if (answer && answer->isA("FLSysEsc")) MemoryManager::release(answer);

  // Shutdown as at the end of a session.
  MemoryManager::lock(sys);
  sys->clear();
  MemoryManager::release(sys);
  MemoryManager::release(sys);
  theWorld = nullptr;
  MemoryManager::garbageCollection(1);
  fuzz::silenceOutput();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Consulted files are written to a scratch folder of this process.
  char folder[] = "/tmp/tarno_fuzz_shell_XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) abort();
  tarno::fuzz::silenceOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string text = tarno::fuzz::textOf(data + 1, size - 1);
  if (reachesOutside(text)) return 0;
  runInFreshShell(text, data[0] & 1, data[0] & 2);
  return 0;
}
