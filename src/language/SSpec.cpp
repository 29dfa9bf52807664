// Single-valued method specifications.
#include "language/SSpec.h"

#include "language/NodeHelpers.h"
#include "language/Path.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Adds one value path to the method part that Spec manages. Ordering, printing and collecting
// variables take the Spec part first and the value after it. A copy that lost its parts is
// recognised by their being null, which deepCopy checks.
const std::string SSpec::SSpecString = "SSpec";

SSpec::SSpec(Path* method, Axis axis, leda_list<Path*>* arguments, ArrowType typeOfMethod, Path* value)
    : Spec(method, axis, arguments, typeOfMethod), value(value) {
  className = &SSpecString;
  if (value) MemoryManager::lock(value);
}

SSpec::SSpec(const SSpec& other) : Spec(other), value(nullptr) {
  // Copying the value after the Spec part was lost would leave the node with one part set, and
  // deepCopy's test for an empty copy would let it through.
  if (other.value && !lostSpecPart(other)) value = other.value->deepCopy();
}

SSpec::~SSpec() { MemoryManager::release(value); }

int SSpec::isA(const std::string& name) const { return name == "SSpec" || Spec::isA(name); }

void SSpec::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  if (!method) return;
  printMethod(ch, symbols, variables);
  if (typeOfMethod == ArFunc)
    ch << " -> ";
  else if (typeOfMethod == ArFuncInherit)
    ch << " *-> ";
  if (value) value->print(ch, symbols, variables);
}

SSpec* SSpec::deepCopy() const {
  auto* copy = new SSpec(*this);
  if ((method || arguments || value) && !copy->method && !copy->arguments && !copy->value) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int SSpec::deepEqual(ParseTreeNode& other) {
  // The class test must come before the cast, since Spec::deepEqual accepts any kind of Spec. The
  // arrow is not compared, so "m -> v" equals "m *-> v" here, while comp tells them apart.
  if (!other.isA("SSpec") || !Spec::deepEqual(other)) return 0;
  auto& o = static_cast<SSpec&>(other);
  if (!value || !o.value) return 0;
  return value->deepEqual(*o.value);
}

void SSpec::appendVars(leda_list<FSymbol>& vars) const {
  appendSpecVars(vars);
  if (value) value->appendVars(vars);
}

int SSpec::comp(const ParseTreeNode& other) const {
  auto& o = static_cast<const SSpec&>(other);
  int c = compSpec(o);
  if (c != 0) return c;
  return nodes::compNodes(value, o.value);
}

Path* SSpec::giveValue() const { return value; }

void SSpec::setValue(Path* v) {
  // Locking first keeps v alive when it is the value already held.
  if (v) MemoryManager::lock(v);
  MemoryManager::release(value);
  value = v;
}

}  // namespace tarno
