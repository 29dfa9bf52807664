// The symbol-and-arguments body of function and predicate terms: list syntax
// for cons cells, argument order and structural equality.
#include "language/FunctionOrPredicateBase.h"

#include <new>
#include <vector>

#include "language/FunctionTerm.h"
#include "language/Path.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const std::string FunctionOrPredicateBase::FunctionOrPredicateBaseString = "FunctionOrPredicateBase";

namespace {

void printPath(OutputChannel& channel, const Path* path, SymTab* symbols, SymTab* variables) {
  if (path)
    path->print(channel, symbols, variables);
  else
    channel << "NULL";
}

// A symbol written by name from the table, a string with its escapes, or the
// raw identifier without a table.
void printSymbol(OutputChannel& channel, const FSymbol& symbol, SymTab* symbols) {
  if (!symbols) {
    channel << symbol;
    return;
  }
  std::string name = symbols->getName(symbol);
  if (symbol.getType() == InternalName::StringValue) name = sourceStringText(name);
  channel << name;
}

}  // namespace

// A list nests in the last argument of its cells, and so can a long term of
// any other function: every walk below follows that chain of bodies in a
// loop and recurses only into the other arguments, so a list's length costs
// no stack.
const FunctionOrPredicateBase* FunctionOrPredicateBase::lastBody(const leda_list<Path*>* arguments) {
  if (!arguments || arguments->empty()) return nullptr;
  const Path* last = arguments->back();
  if (!last || last->giveClassName() != &FunctionTerm::FunctionTermString) return nullptr;
  return static_cast<const FunctionTerm*>(last)->giveBody();
}

FunctionOrPredicateBase::FunctionOrPredicateBase(const FSymbol& symbol, leda_list<Path*>* arguments)
    : symbol(symbol), arguments(arguments) {
  className = &FunctionOrPredicateBaseString;
  if (arguments)
    for (Path* argument : *arguments) MemoryManager::lock(argument);
}

FunctionOrPredicateBase::FunctionOrPredicateBase(const FunctionOrPredicateBase& other, bool withLast)
    : ParseTreeNode(other), symbol(other.symbol), arguments(nullptr) {
  if (!other.arguments) return;
  arguments = new (std::nothrow) leda_list<Path*>;
  if (!arguments) {
    CentralErrorHandler.Report(OutOfMemory);
    return;
  }
  for (auto item = other.arguments->first(); item; item = other.arguments->succ(item)) {
    Path* argument = other.arguments->inf(item);
    if (!argument || (!withLast && item == other.arguments->last())) continue;
    Path* copy = argument->deepCopy();
    if (!copy) {
      CentralErrorHandler.Report(OutOfMemory);
      dropArguments();
      return;
    }
    arguments->append(copy);
  }
}

FunctionOrPredicateBase::FunctionOrPredicateBase(const FunctionOrPredicateBase& other)
    : FunctionOrPredicateBase(other, lastBody(other.arguments) == nullptr) {
  // The chain of bodies in the last arguments is copied from its end, each
  // cell over the copy of the one after it.
  std::vector<const FunctionOrPredicateBase*> chain{&other};
  while (const FunctionOrPredicateBase* next = lastBody(chain.back()->arguments)) chain.push_back(next);
  if (chain.size() == 1) return;
  FunctionOrPredicateBase* built = new FunctionOrPredicateBase(*chain.back(), true);
  for (size_t i = chain.size() - 1; i > 0; --i) {
    // built copies chain[i]: the term over it copies the last argument of
    // chain[i - 1]; a copy that lost its arguments fails the whole copy.
    FunctionTerm* term = nullptr;
    if (built->arguments || !chain[i]->arguments)
      term = new FunctionTerm(*static_cast<const FunctionTerm*>(chain[i - 1]->arguments->back()), built);
    else
      MemoryManager::release(built);
    FunctionOrPredicateBase* cell = i == 1 ? this : new FunctionOrPredicateBase(*chain[i - 1], false);
    if (term && cell->arguments) {
      cell->arguments->append(term);
    } else {
      MemoryManager::release(term);
      cell->dropArguments();
    }
    built = cell;
  }
}

void FunctionOrPredicateBase::dropArguments() {
  if (!arguments) return;
  for (Path* done : *arguments) MemoryManager::release(done);
  delete arguments;
  arguments = nullptr;
}

FunctionOrPredicateBase::FunctionOrPredicateBase(const FSymbol& symbol, const FunctionOrPredicateBase& other)
    : symbol(symbol), arguments(nullptr) {
  className = &FunctionOrPredicateBaseString;
  if (!other.arguments) return;
  arguments = new leda_list<Path*>;
  for (Path* argument : *other.arguments) {
    if (!argument) continue;
    MemoryManager::lock(argument);
    arguments->append(argument);
  }
}

FunctionOrPredicateBase::~FunctionOrPredicateBase() {
  // The arguments of a body in the last argument that goes with this one are
  // released here, in the same loop.
  leda_list<Path*>* list = arguments;
  while (list) {
    leda_list<Path*>* next = nullptr;
    if (auto* body = const_cast<FunctionOrPredicateBase*>(lastBody(list));
        body && list->back()->giveUseCount() == 1 && body->giveUseCount() == 1) {
      next = body->arguments;
      body->arguments = nullptr;
    }
    for (Path* argument : *list) MemoryManager::release(argument);
    delete list;
    list = next;
  }
}

void FunctionOrPredicateBase::print(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  if (symbol == FSymbol::cons) {
    printListEnd(channel, symbols, variables, 1);
    return;
  }
  printSymbol(channel, symbol, symbols);
  if (arguments && !arguments->empty()) {
    channel << "(";
    const char* separator = "";
    for (Path* argument : *arguments) {
      channel << separator;
      printPath(channel, argument, symbols, variables);
      separator = ",";
    }
    channel << ")";
  }
}

void FunctionOrPredicateBase::printListEnd(OutputChannel& channel, SymTab* symbols, SymTab* variables,
                                           int first) const {
  const FunctionOrPredicateBase* cell = this;
  while (cell->symbol == FSymbol::cons && cell->arguments && cell->arguments->length() == 2) {
    channel << (first ? "[" : ",");
    first = 0;
    printPath(channel, cell->arguments->head(), symbols, variables);
    const FunctionOrPredicateBase* next = lastBody(cell->arguments);
    if (!next) {
      channel << "|";
      printPath(channel, cell->arguments->tail(), symbols, variables);
      channel << "]";
      return;
    }
    cell = next;
  }
  if (cell->symbol == FSymbol::nilsym) {
    channel << "]";
    return;
  }
  channel << "|";
  if (cell->symbol == FSymbol::cons) {
    // A cons cell without its two arguments cannot be written as a list.
    printSymbol(channel, cell->symbol, symbols);
  } else {
    cell->print(channel, symbols, variables);
  }
  channel << "]";
}

FunctionOrPredicateBase* FunctionOrPredicateBase::deepCopy() const {
  FunctionOrPredicateBase* copy = new FunctionOrPredicateBase(*this);
  if (arguments && !copy->arguments) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int FunctionOrPredicateBase::deepEqual(ParseTreeNode& node) {
  const FunctionOrPredicateBase* mine = this;
  const FunctionOrPredicateBase* other = dynamic_cast<FunctionOrPredicateBase*>(&node);
  for (;;) {
    if (!other || mine->symbol != other->symbol) return 0;
    if (mine->arguments == other->arguments) return 1;
    const leda_list<Path*>* a = mine->arguments;
    const leda_list<Path*>* b = other->arguments;
    if (!a || !b || a->length() != b->length()) return 0;
    for (auto i = a->first(), j = b->first(); i != a->last(); i = a->succ(i), j = b->succ(j)) {
      Path* x = a->inf(i);
      Path* y = b->inf(j);
      if (x == y) continue;
      if (!x || !y || !x->deepEqual(*y)) return 0;
    }
    Path* x = a->back();
    Path* y = b->back();
    if (x == y) return 1;
    if (!x || !y) return 0;
    if (!lastBody(a) || !lastBody(b)) return x->deepEqual(*y);
    mine = lastBody(a);
    other = lastBody(b);
  }
}

void FunctionOrPredicateBase::appendVars(leda_list<FSymbol>& variables) const {
  for (const FunctionOrPredicateBase* body = this; body && body->arguments;) {
    const FunctionOrPredicateBase* next = lastBody(body->arguments);
    for (auto item = body->arguments->first(); item; item = body->arguments->succ(item)) {
      Path* argument = body->arguments->inf(item);
      if (argument && !(next && item == body->arguments->last())) argument->appendVars(variables);
    }
    body = next;
  }
}

int FunctionOrPredicateBase::comp(const ParseTreeNode& node) const {
  const FunctionOrPredicateBase* mine = this;
  const FunctionOrPredicateBase* other = static_cast<const FunctionOrPredicateBase*>(&node);
  for (;;) {
    int bySymbol = mine->symbol.comp(other->symbol);
    if (bySymbol != 0) return bySymbol;
    const leda_list<Path*>* a = mine->arguments;
    const leda_list<Path*>* b = other->arguments;
    const FunctionOrPredicateBase* nextMine = lastBody(a);
    const FunctionOrPredicateBase* nextOther = lastBody(b);
    if (!nextMine || !nextOther || a->back() == b->back()) return compLists(a, b);
    // The same lengths and every argument but the last in order: the last
    // ones, function terms both, compare by their bodies.
    if (a->length() != b->length()) return compLists(a, b);
    for (auto i = a->first(), j = b->first(); i != a->last(); i = a->succ(i), j = b->succ(j)) {
      Path* x = a->inf(i);
      Path* y = b->inf(j);
      if (x == y) continue;
      if (!x || !y) return x ? 1 : -1;
      int r = x->preComp(*y);
      if (r != 0) return r;
    }
    mine = nextMine;
    other = nextOther;
  }
}

int FunctionOrPredicateBase::isA(const std::string& name) const {
  return name == FunctionOrPredicateBaseString ? 1 : ParseTreeNode::isA(name);
}

FSymbol FunctionOrPredicateBase::giveSymbol() const { return symbol; }

void FunctionOrPredicateBase::changeSymbol(FSymbol newSymbol) { symbol = newSymbol; }

leda_list<Path*>* FunctionOrPredicateBase::giveArguments() const { return arguments; }

}  // namespace tarno
