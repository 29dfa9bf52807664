// Method steps of paths in the F-Logic syntax: construction from the
// grammar's step, source form, order, equality and copies.
#include "language/Reference.h"

#include "language/FVar.h"
#include "language/MethAppl.h"
#include "language/MethRef.h"
#include "language/MethResult.h"
#include "language/NodeHelpers.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Represents one step behind a host path and takes its method, axis and arguments from the
// grammar's step object. A parsed node borrows them and stays valid through its reference on that
// step, while a copy shares the step but has an argument list of its own. Failures met while
// copying are recorded in copyFailed, and deepCopy turns such a copy into null.
const std::string Reference::ReferenceString = "Reference";

Reference::Reference(Path* host, MethRef* step)
    : CPath(host),
      copyFailed(false),
      methRef(step),
      method(nullptr),
      axis(NoAxis),
      arguments(nullptr),
      ownsArguments(false),
      arrow(ArNone) {
  className = &ReferenceString;
  if (!step) return;
  MemoryManager::lock(step);
  arrow = step->giveArrow();
  if (MethAppl* appl = step->giveMethod()) {
    method = appl->giveMethod();
    axis = appl->giveAxis();
    arguments = appl->giveArguments();
  }
}

Reference::Reference(const Reference& other)
    : CPath(other),
      copyFailed(false),
      methRef(nullptr),
      method(nullptr),
      axis(other.axis),
      arguments(nullptr),
      ownsArguments(true),
      arrow(other.arrow) {
  // A host that existed but was not copied ends construction early. methRef and arguments are
  // still null at this point, so the destructor finds no step or list to give back.
  if (other.leftPath && !leftPath) {
    copyFailed = true;
    return;
  }
  methRef = other.methRef;
  if (methRef) MemoryManager::lock(methRef);
  // The method belongs to the shared step, so the reference taken on methRef is what keeps this
  // pointer valid.
  method = other.method;
  // The path part copies a single- or multi-valued result; losing it fails
  // the whole copy.
  if (other.result && !result && (other.result->isA("SMethResult") || other.result->isA("MMethResult")))
    copyFailed = true;
  if (other.arguments) {
    arguments = nodes::copyList(*other.arguments);
    if (!arguments) copyFailed = true;
  }
}

Reference::~Reference() {
  MemoryManager::release(methRef);
  // A parsed step's list belongs to the application; releasing it here would free it under that
  // owner.
  if (ownsArguments) nodes::releaseList(arguments);
}

int Reference::isA(const std::string& name) const { return name == "Reference" || CPath::isA(name); }

void Reference::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  if (enclosed) ch << "(";
  if (leftPath) leftPath->print(ch, symbols, variables);
  // Without a method neither the arrow sign nor the arguments are written. Host o, method m and
  // ArSet give "o..m", then the arguments and the result.
  if (method) {
    switch (arrow) {
      case ArFunc: ch << "."; break;
      case ArSet: ch << ".."; break;
      case ArFuncInherit: ch << "!"; break;
      case ArSetInherit: ch << "!!"; break;
      default: break;
    }
    nodes::printNamePath(ch, method, symbols, variables);
    nodes::printArguments(ch, arguments, symbols, variables);
  }
  if (result) result->print(ch, symbols, variables);
  if (enclosed) ch << ")";
}

Reference* Reference::deepCopy() const {
  auto* copy = new Reference(*this);
  bool hadParts = leftPath || method || arguments;
  // Besides the flag, a copy that ended with no host, method or arguments although its source had
  // some counts as failed. Releasing it gives back whatever it did obtain.
  if (copy->copyFailed || (hadParts && !copy->leftPath && !copy->method && !copy->arguments)) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int Reference::deepEqual(ParseTreeNode& other) {
  if (!other.isA("Reference")) return 0;
  auto& o = static_cast<Reference&>(other);
  if (!method || !o.method) return 0;
  if (!method->deepEqual(*o.method) || arrow != o.arrow) return 0;
  return nodes::equalLists(arguments, o.arguments) ? 1 : 0;
}

void Reference::appendVars(leda_list<FSymbol>& vars) const {
  CPath::appendVars(vars);
  if (method) method->appendVars(vars);
  if (arguments)
    for (Path* p : *arguments)
      if (p) p->appendVars(vars);
}

int Reference::comp(const ParseTreeNode& other) const {
  // The cast relies on the caller passing a node of this class; preComp compares class names
  // before it gets to comp.
  auto& o = static_cast<const Reference&>(other);
  int c = nodes::compNodes(method, o.method);
  if (c != 0) return c;
  c = nodes::compLists(arguments, o.arguments);
  if (c != 0) return c;
  return compInts(arrow, o.arrow);
}

// Each step adds one to its host's length: two steps over a host of length 1 give 3, and a step
// without a host counts 1.
int Reference::giveLength() const { return (leftPath ? leftPath->giveLength() : 0) + 1; }

Path* Reference::giveMethod() const { return method; }

Axis Reference::giveAxis() const { return axis; }

leda_list<Path*>* Reference::giveArguments() const { return arguments; }

ArrowType Reference::giveArrow() const { return arrow; }

}  // namespace tarno
