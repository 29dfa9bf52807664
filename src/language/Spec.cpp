// The method part shared by every method specification.
#include "language/Spec.h"

#include "language/NodeHelpers.h"
#include "language/Path.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Holds the method part that concrete specifications build on and gives them helpers to order,
// print and collect variables from it. A node keeps a reference on the method and an argument list
// of its own, both given up in the destructor. A copy has either all of its source's method part
// or none of it, and lostSpecPart lets a subclass detect the loss.
const std::string Spec::SpecString = "Spec";

Spec::Spec(Path* method, Axis axis, leda_list<Path*>* arguments, ArrowType typeOfMethod)
    : method(method), axis(axis), arguments(nodes::shareList(arguments)), typeOfMethod(typeOfMethod) {
  className = &SpecString;
  if (method) MemoryManager::lock(method);
}

Spec::Spec(const Spec& other)
    : ParseTreeNode(other), method(nullptr), axis(other.axis), arguments(nullptr), typeOfMethod(other.typeOfMethod) {
  bool failed = false;
  if (other.method) {
    method = other.method->deepCopy();
    failed = method == nullptr;
  }
  if (!failed && other.arguments) {
    arguments = nodes::copyList(*other.arguments);
    failed = arguments == nullptr;
  }
  if (failed) {
    // A failed argument copy takes the already copied method with it, so the node never holds half
    // of the method part; lostSpecPart relies on this.
    MemoryManager::release(method);
    method = nullptr;
  }
}

Spec::~Spec() {
  MemoryManager::release(method);
  nodes::releaseList(arguments);
}

int Spec::isA(const std::string& name) const { return name == "Spec" || ParseTreeNode::isA(name); }

int Spec::deepEqual(ParseTreeNode& other) {
  if (!other.isA("Spec")) return 0;
  auto& o = static_cast<Spec&>(other);
  if (!nodes::equalNodes(method, o.method)) return 0;
  if (axis != o.axis) return 0;
  return nodes::equalLists(arguments, o.arguments) ? 1 : 0;
}

Path* Spec::giveMethod() const { return method; }
Axis Spec::giveAxis() const { return axis; }
leda_list<Path*>* Spec::giveArguments() const { return arguments; }
ArrowType Spec::giveTypeOfMethod() const { return typeOfMethod; }

int Spec::compSpec(const Spec& o) const {
  // Two specifications that differ only in their axis give 0 here although deepEqual tells them
  // apart, so 0 does not imply deep equality.
  int c = nodes::compNodes(method, o.method);
  if (c != 0) return c;
  c = compInts(typeOfMethod, o.typeOfMethod);
  if (c != 0) return c;
  return nodes::compLists(arguments, o.arguments);
}

void Spec::appendSpecVars(leda_list<FSymbol>& vars) const {
  if (method) method->appendVars(vars);
  if (arguments)
    for (Path* p : *arguments)
      if (p) p->appendVars(vars);
}

void Spec::printMethod(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  nodes::printNamePath(ch, method, symbols, variables);
  nodes::printArguments(ch, arguments, symbols, variables);
}

bool Spec::lostSpecPart(const Spec& source) const {
  // A source with a method and no arguments whose copy has neither gives true; a source with
  // neither gives false, since there was nothing to lose.
  return (source.method || source.arguments) && !method && !arguments;
}

}  // namespace tarno
