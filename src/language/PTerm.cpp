// Predicate terms: the source forms of the built-ins and the safety test that
// says which arguments a built-in needs bound before it can run.
#include "language/PTerm.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "language/FVar.h"
#include "language/Path.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Wraps a predicate symbol and its arguments, both held in a body object, and adds what built-ins
// need on top. Printing looks up the predicate's name and picks a grouped, infix or plain form,
// the last being left to the body. calcSafeVars uses the same name to decide whether the term can
// run with the variables bound so far; on success it adds the term's own variables to the set, so
// later terms can rely on them. The two separators matter to "perl" alone and serve both tasks.
const std::string PTerm::PTermString = "PTerm";

namespace {

bool isOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  for (std::string_view candidate : names)
    if (name == candidate) return true;
  return false;
}

// Built-ins of two arguments written in prefix form; all others are infix.
bool prefixBinary(const std::string& name) {
  return isOneOf(name, {"substr", "strlen", "string2integer", "string2float", "string2object", "sgmlprint", "equiv"});
}

void printPath(OutputChannel& channel, const Path* path, SymTab* symbols, SymTab* variables) {
  if (path)
    path->print(channel, symbols, variables);
  else
    channel << "NULL";
}

// Arguments from..to-1 (0-based) separated by ",".
void printRange(OutputChannel& channel, const std::vector<Path*>& args, int from, int to, SymTab* symbols,
                SymTab* variables) {
  for (int i = from; i < to; ++i) {
    if (i > from) channel << ",";
    printPath(channel, args[i], symbols, variables);
  }
}

void printGroup(OutputChannel& channel, const std::vector<Path*>& args, int from, int to, SymTab* symbols,
                SymTab* variables) {
  channel << "[";
  printRange(channel, args, from, to, symbols, variables);
  channel << "]";
}

// The variable an argument stands for when it is one that is not yet bound.
bool isUnboundVariable(Path* argument, const set<FSymbol>& bound) {
  // A null argument counts as bound, so it does not stop a built-in from being accepted.
  if (!argument) return false;
  // Brackets without content are stripped first, so that a variable wrapped in them is still
  // recognised as a variable.
  ParseTreeNode* node = argument->stripEmptyBrackets();
  if (!node || !node->isA(FVar::FVarString)) return false;
  return !bound.member(static_cast<FVar*>(node)->giveRepresentation());
}

// An argument a built-in cannot read yet: a variable not yet bound, or
// arithmetic over one (X + 1 is only a value once X has one).
bool isUnboundOperand(Path* argument, set<FSymbol>& bound, SymTab* symbols) {
  if (isUnboundVariable(argument, bound)) return true;
  ParseTreeNode* node = argument ? argument->stripEmptyBrackets() : nullptr;
  return node && node->isA("ArithmeticExpr") && !node->calcSafeVars(bound, symbols);
}

}  // namespace

PTerm::PTerm(const FSymbol& predicate, leda_list<Path*>* arguments, int separator1, int separator2)
    : separator1(separator1), separator2(separator2), body(new FunctionOrPredicateBase(predicate, arguments)) {
  className = &PTermString;
}

PTerm::PTerm(const PTerm& other)
    : FTerm(other), separator1(other.separator1), separator2(other.separator2), body(other.body->deepCopy()) {}

// The base is default-constructed here instead of copied, so className must be set by hand;
// preComp orders nodes by it.
PTerm::PTerm(const FSymbol& predicate, const PTerm& other)
    : separator1(other.separator1),
      separator2(other.separator2),
      body(new FunctionOrPredicateBase(predicate, *other.body)) {
  className = &PTermString;
}

PTerm::~PTerm() { MemoryManager::release(body); }

void PTerm::print(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  // Without a symbol table the name cannot be looked up, so even a built-in takes the body's plain
  // form.
  if (!symbols || !isBuiltInPred()) {
    body->print(channel, symbols, variables);
    return;
  }
  const std::string name = symbols->getName(givePredicate());
  std::vector<Path*> args;
  if (leda_list<Path*>* list = giveArguments())
    for (Path* argument : *list) args.push_back(argument);
  const int n = static_cast<int>(args.size());

  // The grouped forms come first: written as one or two plain arguments
  // they would not read back as the same built-in.
  if (isOneOf(name, {"match", "pmatch"}) && n != 4 && n >= 2) {
    // The arguments after the first two are split in half, an odd one going to the second group.
    // Six arguments give h = 2 and print as match(a,b,[c,d],[e,f]); five give h = 1 and [c],[d,e];
    // two give two empty groups.
    const int h = (n - 2) / 2;
    channel << name << "(";
    printRange(channel, args, 0, 2, symbols, variables);
    channel << ",";
    printGroup(channel, args, 2, 2 + h, symbols, variables);
    channel << ",";
    printGroup(channel, args, 2 + h, n, symbols, variables);
    channel << ")";
    return;
  }
  if (name == "perl" && n > 0) {
    // Clamping keeps 0 <= s1 <= s2 <= n, so the three ranges stay inside args and do not overlap.
    // With five arguments and separators 2 and 3 the output is perl(a,b,[c],[d,e]).
    const int s1 = std::clamp(separator1, 0, n);
    const int s2 = std::clamp(separator2, s1, n);
    channel << "perl(";
    printRange(channel, args, 0, s1, symbols, variables);
    if (s1 > 0) channel << ",";
    printGroup(channel, args, s1, s2, symbols, variables);
    channel << ",";
    printGroup(channel, args, s2, n, symbols, variables);
    channel << ")";
    return;
  }
  // This test follows the grouped forms because a two-argument "match" would otherwise be printed
  // infix.
  if (n == 2 && !prefixBinary(name)) {
    printPath(channel, args[0], symbols, variables);
    channel << " " << name << " ";
    printPath(channel, args[1], symbols, variables);
    return;
  }
  body->print(channel, symbols, variables);
}

PTerm* PTerm::deepCopy() const {
  PTerm* copy = new PTerm(*this);
  // A copy that lost its body or its argument list is given up as a whole; a term that had no
  // argument list to begin with still copies.
  if (!copy->body || (body->giveArguments() && !copy->body->giveArguments())) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int PTerm::deepEqual(ParseTreeNode& node) {
  PTerm* other = dynamic_cast<PTerm*>(&node);
  return other && body->deepEqual(*other->body);
}

void PTerm::appendVars(leda_list<FSymbol>& variables) const { body->appendVars(variables); }

// Relies on preComp having matched the class names before it calls comp.
int PTerm::comp(const ParseTreeNode& node) const { return body->comp(*static_cast<const PTerm&>(node).body); }

// Returns 1 when the term can run given the variables in bound, and 0 when it has to wait for
// others. Except in the two early exits for a missing or unsuitable argument list, a result of 1
// also means that all variables of the term were added to bound.
int PTerm::calcSafeVars(set<FSymbol>& bound, SymTab* symbols) {
  auto bindAll = [&]() {
    addVariables(bound);
    return 1;
  };
  if (!isBuiltInPred()) return bindAll();
  const std::string name = symbols ? symbols->getName(givePredicate()) : std::string();
  leda_list<Path*>* list = giveArguments();

  if (name == "describe") return bindAll();

  if (name == "=") {
    if (!list || list->length() != 2) return 1;
    Path* left = list->head();
    Path* right = list->tail();
    ParseTreeNode* l = left ? left->stripEmptyBrackets() : nullptr;
    ParseTreeNode* r = right ? right->stripEmptyBrackets() : nullptr;
    // An unbound variable on one side can receive its value from the other, provided that side is
    // itself computable. With Y bound and X not, X = Y + 1 succeeds and binds X.
    if (isUnboundVariable(left, bound)) return r && r->calcSafeVars(bound, symbols) ? bindAll() : 0;
    if (isUnboundVariable(right, bound)) return l && l->calcSafeVars(bound, symbols) ? bindAll() : 0;
    // Neither side is a plain unbound variable now, but arithmetic may still contain one. X + 1 =
    // 3 with X unbound is refused, since the equation is not solved for X.
    if (isUnboundOperand(left, bound, symbols) || isUnboundOperand(right, bound, symbols)) return 0;
    return bindAll();
  }

  if (isOneOf(name, {"strcat", "strlen", "match", "pmatch", "equiv", "string2integer", "string2float",
                     "string2object", "perl", "sgmlprint"})) {
    if (!list) return 0;
    const int n = list->length();
    int inputs = n;
    // Covers the two plain arguments and the first group as print splits them: six arguments give
    // 6 / 2 + 1 = 4, five give 3. The second group may stay unbound.
    if (name == "match" || name == "pmatch") inputs = n / 2 + 1;
    // The arguments before the second separator are inputs; the last printed group may stay
    // unbound.
    if (name == "perl") inputs = separator2;
    if (name == "strlen") inputs = 1;
    int unbound = 0;
    int position = 1;
    for (Path* argument : *list) {
      // Positions count from 1, so with inputs = 3 the loop looks at three arguments and stops at
      // the fourth.
      if (position++ > inputs) break;
      if (isUnboundVariable(argument, bound)) ++unbound;
    }
    // The converters and strcat compute one unknown; the others compute
    // nothing from their inputs.
    const int allowed = isOneOf(name, {"strcat", "string2integer", "string2float", "string2object"}) ? 1 : 0;
    // strcat with one unbound variable among its arguments passes and binds it, with two it waits;
    // equiv waits for even one.
    if (unbound > allowed) return 0;
    return bindAll();
  }

  if (!list) return 1;
  // The remaining built-ins cannot produce a value for an operand, so one unbound variable, alone
  // or inside arithmetic, is enough to refuse.
  for (Path* argument : *list)
    if (isUnboundOperand(argument, bound, symbols)) return 0;
  return bindAll();
}

int PTerm::isA(const std::string& name) const { return name == PTermString ? 1 : FTerm::isA(name); }

int PTerm::isBuiltInPred() const { return givePredicate().getType() == InternalName::BuiltInSym; }

FSymbol PTerm::givePredicate() const { return body->giveSymbol(); }

leda_list<Path*>* PTerm::giveArguments() const { return body->giveArguments(); }

void PTerm::setArguments(leda_list<Path*>* arguments) {
  // The symbol lives in the body, so it must be read before the body is released.
  FSymbol predicate = givePredicate();
  MemoryManager::release(body);
  body = new FunctionOrPredicateBase(predicate, arguments);
  // The body took its own reference to each element: the caller's pass.
  if (arguments)
    for (Path* argument : *arguments) MemoryManager::release(argument);
}

// The symbol's type is read afresh on each call of isBuiltInPred, so a new symbol can also change
// how the term prints and which safety rule applies.
void PTerm::changeSymbol(FSymbol symbol) { body->changeSymbol(symbol); }

int PTerm::getSeparator1() { return separator1; }
int PTerm::getSeparator2() { return separator2; }

}  // namespace tarno
