// The row print shared by predicate and parameter frames.
#include "objectbase/Frame.h"

#include <ostream>

#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Prints a frame's rows through a fresh iterator taken from it; a frame without rows gives "{}".
void printFrameRows(Frame& frame, OutputChannel& channel) {
  Iterator* rows = frame.getIterator(nullptr);
  channel << "{";
  for (int more = rows->first(); more;) {
    channel << "(";
    for (int i = 1; i <= rows->width(); ++i) {
      if (i > 1) channel << ",";
      channel << rows->atColumn(i).asString();
    }
    channel << ")";
    // Stepping before the separator is written tells whether another row follows, so the last one
    // gets no comma.
    more = rows->next();
    if (more) channel << "," << std::endl << " ";
  }
  channel << "}" << std::endl;
  MemoryManager::release(rows);
}

}  // namespace tarno
