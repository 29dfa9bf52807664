// A multi-valued method result; it prints like the value part of a
// set-valued specification.
#include "language/MMethResult.h"

#include "language/MSpec.h"
#include "language/NodeHelpers.h"
#include "language/Path.h"
#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"

namespace tarno {

MMethResult::MMethResult(ArrowType arrow, leda_list<Path*>* results) : MethResult(arrow), results(results) {
  nodes::lockElements(results);
}

MMethResult::~MMethResult() { nodes::releaseList(results); }

int MMethResult::isA(const std::string& className) const {
  return className == "MMethResult" || FLSysObject::isA(className);
}

MethResult* MMethResult::deepCopy() const {
  leda_list<Path*>* values = nullptr;
  if (results) {
    values = nodes::copyList(*results);
    if (!values) return nullptr;
  }
  // The copies pass their references to the new result.
  auto* copy = new MMethResult(arrow, nullptr);
  copy->results = values;
  return copy;
}

leda_list<Path*>* MMethResult::giveResults() const { return results; }

void MMethResult::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  ch << MSpec::openingOf(arrow);
  if (results) nodes::printList(ch, *results, ", ", symbols, variables);
  ch << MSpec::closingOf(arrow);
}

}  // namespace tarno
