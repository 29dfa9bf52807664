// Term lists (rule heads): elements held with one reference each, printed
// separated by ", ".
#include "language/FTermList.h"

#include <vector>

#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Keeps an ordered list of term pointers, each standing for one counted reference that the
// destructor gives back. Appending a single term shares it with the caller, while appending
// another list adds copies, and the copy constructor and deepCopy work through the latter. clear
// and del_item take entries out without changing any count, so the duty to release moves to the
// caller.
const std::string FTermList::FTermListString = "FTermList";

FTermList::FTermList(FTerm* first) {
  className = &FTermListString;
  if (first) append(first);
}

// Null elements get lost on the way: a list of a, null, b prints as "a, NULL, b", but its copy has
// length 2.
FTermList::FTermList(const FTermList& other) : ParseTreeNode(other) { append(&other); }

FTermList::~FTermList() {
  for (FTerm* term : terms) MemoryManager::release(term);
}

void FTermList::print(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  const char* separator = "";
  for (FTerm* term : terms) {
    channel << separator;
    if (term)
      term->print(channel, symbols, variables);
    else
      channel << "NULL";
    separator = ", ";
  }
}

FTermList* FTermList::deepCopy() const { return new FTermList(*this); }

void FTermList::appendVars(leda_list<FSymbol>& variables) const {
  for (FTerm* term : terms)
    if (term) term->appendVars(variables);
}

// The node must be an FTermList, since the cast is unchecked.
int FTermList::comp(const ParseTreeNode& node) const {
  const FTermList& other = static_cast<const FTermList&>(node);
  return compLists(&terms, &other.terms);
}

int FTermList::isA(const std::string& name) const {
  return name == FTermListString ? 1 : ParseTreeNode::isA(name);
}

void FTermList::append(FTerm* term) {
  MemoryManager::lock(term);
  terms.append(term);
}

void FTermList::append(const FTermList* other) {
  if (!other) return;
  // Collected first, so that appending a list to itself ends.
  std::vector<FTerm*> originals;
  for (FTerm* term : other->terms)
    if (term) originals.push_back(term);
  for (FTerm* term : originals) terms.append(term->deepCopy());  // the copy's reference passes to the list
}

int FTermList::length() const { return terms.length(); }
FTermList::item FTermList::first() { return terms.first(); }
FTermList::item FTermList::last() { return terms.last(); }
FTermList::item FTermList::search(FTerm* term) { return terms.search(term); }
FTermList::item FTermList::succ(item it) { return it ? terms.succ(it) : nullptr; }
int FTermList::empty() { return terms.empty(); }
// Release or take over the elements first; afterwards the destructor no longer finds them.
void FTermList::clear() { terms.clear(); }

// The list's reference passes to the caller with the term. Unlike succ and contents, this does not
// accept a null item.
FTerm* FTermList::del_item(item it) {
  FTerm* term = terms.inf(it);
  terms.del_item(it);
  return term;
}

FTerm* FTermList::head() { return terms.empty() ? nullptr : terms.head(); }
FTerm* FTermList::contents(item it) { return it ? terms.inf(it) : nullptr; }

}  // namespace tarno
