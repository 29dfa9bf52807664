// The symbol-and-arguments body of function and predicate terms: list syntax
// for cons cells, argument order and structural equality.
#include "language/FunctionOrPredicateBase.h"

#include <new>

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

FunctionOrPredicateBase::FunctionOrPredicateBase(const FSymbol& symbol, leda_list<Path*>* arguments)
    : symbol(symbol), arguments(arguments) {
  className = &FunctionOrPredicateBaseString;
  if (arguments)
    for (Path* argument : *arguments) MemoryManager::lock(argument);
}

FunctionOrPredicateBase::FunctionOrPredicateBase(const FunctionOrPredicateBase& other)
    : ParseTreeNode(other), symbol(other.symbol), arguments(nullptr) {
  if (!other.arguments) return;
  arguments = new (std::nothrow) leda_list<Path*>;
  if (!arguments) {
    CentralErrorHandler.Report(OutOfMemory);
    return;
  }
  for (Path* argument : *other.arguments) {
    if (!argument) continue;
    Path* copy = argument->deepCopy();
    if (!copy) {
      CentralErrorHandler.Report(OutOfMemory);
      for (Path* done : *arguments) MemoryManager::release(done);
      delete arguments;
      arguments = nullptr;
      return;
    }
    arguments->append(copy);
  }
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
  if (!arguments) return;
  for (Path* argument : *arguments) MemoryManager::release(argument);
  delete arguments;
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
  if (symbol == FSymbol::nilsym) {
    channel << "]";
    return;
  }
  if (symbol == FSymbol::cons && arguments && arguments->length() == 2) {
    channel << (first ? "[" : ",");
    printPath(channel, arguments->head(), symbols, variables);
    const Path* tail = arguments->tail();
    if (tail && tail->isA(FunctionTerm::FunctionTermString)) {
      static_cast<const FunctionTerm*>(tail)->printListEnd(channel, symbols, variables);
    } else {
      channel << "|";
      printPath(channel, tail, symbols, variables);
      channel << "]";
    }
    return;
  }
  channel << "|";
  if (symbol == FSymbol::cons) {
    // A cons cell without its two arguments cannot be written as a list.
    printSymbol(channel, symbol, symbols);
  } else {
    print(channel, symbols, variables);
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
  FunctionOrPredicateBase* other = dynamic_cast<FunctionOrPredicateBase*>(&node);
  if (!other || symbol != other->symbol) return 0;
  if (arguments == other->arguments) return 1;
  if (!arguments || !other->arguments || arguments->length() != other->arguments->length()) return 0;
  for (auto a = arguments->first(), b = other->arguments->first(); a;
       a = arguments->succ(a), b = other->arguments->succ(b)) {
    Path* x = arguments->inf(a);
    Path* y = other->arguments->inf(b);
    if (x == y) continue;
    if (!x || !y || !x->deepEqual(*y)) return 0;
  }
  return 1;
}

void FunctionOrPredicateBase::appendVars(leda_list<FSymbol>& variables) const {
  if (!arguments) return;
  for (Path* argument : *arguments)
    if (argument) argument->appendVars(variables);
}

int FunctionOrPredicateBase::comp(const ParseTreeNode& node) const {
  const FunctionOrPredicateBase& other = static_cast<const FunctionOrPredicateBase&>(node);
  int bySymbol = symbol.comp(other.symbol);
  if (bySymbol != 0) return bySymbol;
  return compLists(arguments, other.arguments);
}

int FunctionOrPredicateBase::isA(const std::string& name) const {
  return name == FunctionOrPredicateBaseString ? 1 : ParseTreeNode::isA(name);
}

FSymbol FunctionOrPredicateBase::giveSymbol() const { return symbol; }

void FunctionOrPredicateBase::changeSymbol(FSymbol newSymbol) { symbol = newSymbol; }

leda_list<Path*>* FunctionOrPredicateBase::giveArguments() const { return arguments; }

}  // namespace tarno
