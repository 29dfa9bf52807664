// Set-valued and signature method specifications.
#include "language/MSpec.h"

#include "language/NodeHelpers.h"
#include "language/Path.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Extends a Spec with a list of values and keeps that list in step through copying, comparing,
// printing and variable collection. Each operation deals with the Spec part first and then passes
// the value list to the nodes helpers. The object owns its list and one reference to each non-null
// element, which the destructor gives back. The arrow chooses the brackets, and MMethResult prints
// with the same bracket tables.
const std::string MSpec::MSpecString = "MSpec";

MSpec::MSpec(Path* method, Axis axis, leda_list<Path*>* arguments, ArrowType typeOfMethod,
             leda_list<Path*>* values)
    : Spec(method, axis, arguments, typeOfMethod), values(nodes::shareList(values)) {
  className = &MSpecString;
}

// Starts with no values, so both early exits leave a list pointer that the destructor can handle.
// The copied values arrive with their own references from copyList and need no further lock.
MSpec::MSpec(const MSpec& other) : Spec(other), values(nullptr) {
  if (!other.values || lostSpecPart(other)) return;
  values = nodes::copyList(*other.values);
  if (!values) {
    // A value that cannot be copied takes the arguments with it.
    nodes::releaseList(arguments);
    arguments = nullptr;
  }
}

MSpec::~MSpec() { nodes::releaseList(values); }

int MSpec::isA(const std::string& name) const { return name == "MSpec" || Spec::isA(name); }

// Must stay paired with closingOf: ArSet with values a and b prints " ->> {a, b}". An arrow
// without a case gets neither bracket, so its values stand bare.
const char* MSpec::openingOf(ArrowType arrow) {
  switch (arrow) {
    case ArSet: return " ->> {";
    case ArAttr: return " @->> {";
    case ArSetInherit: return " *->> {";
    case ArAttrInherit: return " @*->> {";
    case ArFuncSig: return " => (";
    case ArSetSig: return " =>> (";
    case ArAttrSig: return " @=>> (";
    default: return "";
  }
}

const char* MSpec::closingOf(ArrowType arrow) {
  switch (arrow) {
    case ArSet:
    case ArAttr:
    case ArSetInherit:
    case ArAttrInherit: return "}";
    case ArFuncSig:
    case ArSetSig:
    case ArAttrSig: return ")";
    default: return "";
  }
}

void MSpec::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  if (!method) return;
  printMethod(ch, symbols, variables);
  ch << openingOf(typeOfMethod);
  if (values) nodes::printList(ch, *values, ", ", symbols, variables);
  ch << closingOf(typeOfMethod);
}

MSpec* MSpec::deepCopy() const {
  auto* copy = new MSpec(*this);
  // A copy counts as failed when the source had at least one part and the copy has none. A source
  // with all three parts null yields an equally empty copy, not null.
  if ((method || arguments || values) && !copy->method && !copy->arguments && !copy->values) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int MSpec::deepEqual(ParseTreeNode& other) {
  // The isA test has to come before the cast below, which relies on it.
  if (!other.isA("MSpec") || !Spec::deepEqual(other)) return 0;
  return nodes::equalLists(values, static_cast<MSpec&>(other).values) ? 1 : 0;
}

void MSpec::appendVars(leda_list<FSymbol>& vars) const {
  appendSpecVars(vars);
  if (values)
    for (Path* p : *values)
      if (p) p->appendVars(vars);
}

int MSpec::comp(const ParseTreeNode& other) const {
  // The cast holds because preComp calls comp once the class names agree, so call preComp rather
  // than comp directly.
  auto& o = static_cast<const MSpec&>(other);
  int c = compSpec(o);
  if (c != 0) return c;
  return nodes::compLists(values, o.values);
}

leda_list<Path*>* MSpec::giveValues() const { return values; }

Path* MSpec::giveFirstValue() const { return values && !values->empty() ? values->head() : nullptr; }

void MSpec::setValues(leda_list<Path*>* newValues) {
  // Locking before releasing keeps an element that occurs in both lists from losing its last
  // reference in between.
  nodes::lockElements(newValues);
  nodes::releaseList(values);
  values = newValues;
}

}  // namespace tarno
