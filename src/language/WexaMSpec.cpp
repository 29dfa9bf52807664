// The Wexa source form of a set-valued specification.
#include "language/WexaMSpec.h"

#include "language/NodeHelpers.h"
#include "language/Path.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Reuses the storage of MSpec and replaces its source form, writing the axis step, an arrow with
// an opening bracket, the values separated by commas and the closing bracket.
WexaMSpec::WexaMSpec(Path* method, Axis axis, leda_list<Path*>* arguments, ArrowType typeOfMethod,
                     leda_list<Path*>* values)
    : MSpec(method, axis, arguments, typeOfMethod, values) {}

void WexaMSpec::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  if (!method) return;
  nodes::printWexaStep(ch, axis, method, arguments, symbols, variables);
  const char* opening = "";
  const char* closing = "";
  // Arrow and opening bracket form one string, so values a and b under ArSet print as " -> {a,
  // b}". An arrow not listed leaves both strings empty, and the values follow the method without
  // brackets.
  switch (typeOfMethod) {
    case ArSet: opening = " -> {"; closing = "}"; break;
    case ArSetInherit:
    case ArAttrInherit: opening = " *-> {"; closing = "}"; break;
    case ArFuncSig:
    case ArSetSig: opening = " => ("; closing = ")"; break;
    case ArAttrSig: opening = " @=> ("; closing = ")"; break;
    default: break;
  }
  ch << opening;
  if (values) nodes::printList(ch, *values, ", ", symbols, variables);
  ch << closing;
}

}  // namespace tarno
