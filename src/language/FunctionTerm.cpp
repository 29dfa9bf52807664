// Function terms: constants, strings, numbers, compound terms and list cells
// over a shared symbol-and-arguments body.
#include "language/FunctionTerm.h"

#include "language/MethResult.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const std::string FunctionTerm::FunctionTermString = "FunctionTerm";

FunctionTerm::FunctionTerm(const FSymbol& symbol, leda_list<Path*>* arguments)
    : body(new FunctionOrPredicateBase(symbol, arguments)) {
  className = &FunctionTermString;
}

FunctionTerm::FunctionTerm(const FunctionTerm& other) : IdTerm(other), body(other.body->deepCopy()) {}

FunctionTerm::FunctionTerm(const FunctionTerm& other, FunctionOrPredicateBase* body) : IdTerm(other), body(body) {}

FunctionTerm::~FunctionTerm() { MemoryManager::release(body); }

void FunctionTerm::print(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  if (enclosed) channel << "(";
  body->print(channel, symbols, variables);
  // A result written behind the term (o -> v) follows it, as after a step.
  if (result) result->print(channel, symbols, variables);
  if (enclosed) channel << ")";
}

FunctionTerm* FunctionTerm::deepCopy() const {
  FunctionTerm* copy = new FunctionTerm(*this);
  if (!copy->body || (body->giveArguments() && !copy->body->giveArguments())) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int FunctionTerm::deepEqual(ParseTreeNode& node) {
  FunctionTerm* other = dynamic_cast<FunctionTerm*>(&node);
  return other && body->deepEqual(*other->body);
}

void FunctionTerm::appendVars(leda_list<FSymbol>& variables) const { body->appendVars(variables); }

int FunctionTerm::comp(const ParseTreeNode& node) const {
  return body->comp(*static_cast<const FunctionTerm&>(node).body);
}

int FunctionTerm::subsume(IdTerm* other, leda_dictionary<FSymbol, IdTerm*>& bindings) {
  // A list nests in the last argument of its cells: that chain is followed
  // in a loop, so a list's length costs no stack.
  for (FunctionTerm* term = this;;) {
    if (!other || !other->isA(FunctionTermString)) return 0;
    FunctionTerm* theirTerm = static_cast<FunctionTerm*>(other);
    FSymbol symbol = term->giveValue();
    if (symbol != theirTerm->giveValue()) return 0;
    // Constants, strings and numbers (which carry arity -1) stand for
    // themselves: equal ones subsume each other.
    if (symbol.getArity() <= 0) return 1;
    leda_list<Path*>* mine = term->giveArguments();
    leda_list<Path*>* theirs = theirTerm->giveArguments();
    if (!mine || !theirs || mine->length() != theirs->length()) return 0;
    FunctionTerm* last = nullptr;
    for (auto a = mine->first(), b = theirs->first(); a; a = mine->succ(a), b = theirs->succ(b)) {
      Path* x = mine->inf(a);
      Path* y = theirs->inf(b);
      if (!x || !x->isA(IdTermString) || !y || !y->isA(IdTermString)) return 0;
      if (a == mine->last() && x->giveClassName() == &FunctionTermString) {
        last = static_cast<FunctionTerm*>(x);
        other = static_cast<IdTerm*>(y);
      } else if (!static_cast<IdTerm*>(x)->subsume(static_cast<IdTerm*>(y), bindings)) {
        return 0;
      }
    }
    if (!last) return 1;
    term = last;
  }
}

int FunctionTerm::isA(const std::string& name) const {
  return name == FunctionTermString ? 1 : IdTerm::isA(name);
}

FSymbol FunctionTerm::giveValue() const { return body->giveSymbol(); }

leda_list<Path*>* FunctionTerm::giveArguments() const { return body->giveArguments(); }

void FunctionTerm::printListEnd(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  body->printListEnd(channel, symbols, variables, 0);
}

}  // namespace tarno
