// The Wexa source form of a method step.
#include "language/WexaReference.h"

#include "language/MethResult.h"
#include "language/NodeHelpers.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Writes a step as source text in reading order, left path, separator, step, result, leaving out
// whichever part is null, and duplicates it through the copy constructor.
WexaReference::WexaReference(Path* host, MethRef* step) : Reference(host, step) {}

WexaReference::WexaReference(const WexaReference& other) : Reference(other) {}

void WexaReference::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  if (leftPath) leftPath->print(ch, symbols, variables);
  if (method) {
    // The two tests are independent: ArSet with FuncApplAxis writes only "!", while ArFunc with
    // that axis writes ":" and then "!".
    if (arrow == ArFunc)
      ch << ":";
    else if (arrow == ArSet && axis != FuncApplAxis)
      ch << "/";
    if (axis == FuncApplAxis) ch << "!";
    nodes::printWexaStep(ch, axis, method, arguments, symbols, variables);
  }
  if (result) result->print(ch, symbols, variables);
}

WexaReference* WexaReference::deepCopy() const {
  auto* copy = new WexaReference(*this);
  bool hadParts = leftPath || method || arguments;
  // A copy that lost every part its source had counts as failed too, so callers must expect null.
  if (copy->copyFailed || (hadParts && !copy->leftPath && !copy->method && !copy->arguments)) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace tarno
