// Shared list handling and printing of the compound nodes.
#include "language/NodeHelpers.h"

#include "language/FVar.h"
#include "language/ParseTreeNode.h"
#include "language/Path.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno::nodes {

// Gives the compound nodes one set of ownership rules for path lists: shareList locks the same
// elements, copyList creates new ones, and one releaseList call undoes either. The comparison
// helpers settle absent operands themselves and pass present pairs to preComp or deepEqual, which
// can lead back here for nested lists. The printing helpers leave each element to its own print
// and hand both symbol tables through.
leda_list<Path*>* shareList(const leda_list<Path*>* list) {
  if (!list) return nullptr;
  auto* copy = new leda_list<Path*>(*list);
  lockElements(copy);
  return copy;
}

void lockElements(const leda_list<Path*>* list) {
  if (!list) return;
  for (Path* p : *list)
    if (p) MemoryManager::lock(p);
}

void releaseList(leda_list<Path*>* list) {
  if (!list) return;
  for (Path* p : *list) MemoryManager::release(p);
  list->clear();
  delete list;
}

leda_list<Path*>* copyList(const leda_list<Path*>& list) {
  auto* copy = new leda_list<Path*>;
  for (Path* p : list) {
    // Null elements are dropped, so the copy can be shorter than its source: a, null, b becomes a,
    // b, and equalLists then reports the two as different.
    if (!p) continue;
    auto* c = p->deepCopy();
    if (!c) {
      releaseList(copy);
      return nullptr;
    }
    // The reference that came with deepCopy passes to the list. An extra lock here would leave the
    // element alive after releaseList.
    copy->append(c);
  }
  return copy;
}

void printList(OutputChannel& ch, const leda_list<Path*>& list, const char* sep, SymTab* symbols,
               SymTab* variables) {
  bool first = true;
  for (Path* p : list) {
    if (!first) ch << sep;
    first = false;
    if (p)
      p->print(ch, symbols, variables);
    else
      ch << "NULL";
  }
}

void printArguments(OutputChannel& ch, const leda_list<Path*>* arguments, SymTab* symbols, SymTab* variables) {
  if (!arguments || arguments->empty()) return;
  ch << "@(";
  printList(ch, *arguments, ",", symbols, variables);
  ch << ")";
}

void printNamePath(OutputChannel& ch, const Path* path, SymTab* symbols, SymTab* variables) {
  if (!path) return;
  if (path->isA("FVar"))
    static_cast<const FVar*>(path)->print(ch, symbols, variables, 1);
  else
    path->print(ch, symbols, variables);
}

void printWexaStep(OutputChannel& ch, Axis axis, const Path* method, const leda_list<Path*>* arguments,
                   SymTab* symbols, SymTab* variables) {
  switch (axis) {
    case DescendantAxis: ch << "descendant::"; break;
    case ParentAxis: ch << "parent::"; break;
    case AncestorAxis: ch << "ancestor::"; break;
    case SiblingAxis: ch << "sibling::"; break;
    case AttributeAxis: ch << "@"; break;
    default: break;
  }
  printNamePath(ch, method, symbols, variables);
  // With arguments a and b, a function application m prints as "m()@(a,b)"; without arguments it
  // prints as "m()".
  if (axis == FuncApplAxis) ch << "()";
  printArguments(ch, arguments, symbols, variables);
}

int compNodes(const ParseTreeNode* a, const ParseTreeNode* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  return a->preComp(*b);
}

int compLists(const leda_list<Path*>* a, const leda_list<Path*>* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  // Length decides before content, so a one-element list sorts ahead of a two-element list
  // whatever the elements are.
  int c = ParseTreeNode::compInts(a->length(), b->length());
  if (c != 0) return c;
  auto ia = a->first_item();
  auto ib = b->first_item();
  for (; ia && ib; ia = a->next_item(ia), ib = b->next_item(ib)) {
    c = compNodes(a->inf(ia), b->inf(ib));
    if (c != 0) return c;
  }
  return 0;
}

bool equalNodes(ParseTreeNode* a, ParseTreeNode* b) {
  // With at least one side null, the pointer comparison is true just when both are null.
  if (!a || !b) return a == b;
  return a->deepEqual(*b) != 0;
}

bool equalLists(const leda_list<Path*>* a, const leda_list<Path*>* b) {
  if (!a || !b) return a == b;
  if (a->length() != b->length()) return false;
  auto ia = a->first_item();
  auto ib = b->first_item();
  // The lengths are equal here, so both iterators run out together and no element goes unchecked.
  for (; ia && ib; ia = a->next_item(ia), ib = b->next_item(ib))
    if (!equalNodes(a->inf(ia), b->inf(ib))) return false;
  return true;
}

}  // namespace tarno::nodes
