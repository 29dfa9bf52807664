#include "runtime/CancellableListing.h"

#include <ostream>

#include "runtime/Flags.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// How many listings are running, nested in one another.
int running = 0;

}  // namespace

CancellableListing::CancellableListing(OutputChannel& channel) : channel(channel), outermost(running == 0) {
  ++running;
}

CancellableListing::~CancellableListing() {
  --running;
  if (!outermost || !BreakFlag) return;
  BreakFlag = 0;
  channel << std::endl << "Printing aborted" << std::endl;
}

bool CancellableListing::cancelled() { return running > 0 && BreakFlag != 0; }

}  // namespace tarno
