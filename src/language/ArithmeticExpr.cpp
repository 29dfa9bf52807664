// Arithmetic terms: source form, safety, relative starts, equality, copies.
#include "language/ArithmeticExpr.h"

#include <utility>
#include <vector>

#include "language/NodeHelpers.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Builds, walks, copies and frees two-operand terms whose operands are shared through
// MemoryManager's use counts. Printing, variable collection, safety, relative starts and copying
// start from the outermost-first vector of chain() and mostly read it backwards, which yields the
// operands in source order. Equality and destruction step along the first operands on their own.
// The public constructor and the setters lock the operands they are given, while copies take over
// operands that deepCopy has just made.
const std::string ArithmeticExpr::ArithmeticExprString = "ArithmeticExpr";

ArithmeticExpr::ArithmeticExpr() : first(nullptr), second(nullptr), op(" ") { className = &ArithmeticExprString; }

ArithmeticExpr::ArithmeticExpr(Path* first, Path* second, std::string op) : first(first), second(second), op(std::move(op)) {
  className = &ArithmeticExprString;
  if (first) MemoryManager::lock(first);
  if (second) MemoryManager::lock(second);
}

// A long sum or product nests in its first operands: every walk below
// follows that chain in a loop and recurses only into second operands (and
// into brackets), so a sum's length costs no stack.
std::vector<ArithmeticExpr*> ArithmeticExpr::chain() const {
  std::vector<ArithmeticExpr*> terms{const_cast<ArithmeticExpr*>(this)};
  // Class names are compared by address, so the cast is reached only by terms carrying exactly
  // this string; any other first operand ends the chain. For (a + b) + c the result is [(a + b) +
  // c, a + b], and the last entry's first operand is a.
  while (terms.back()->first && terms.back()->first->giveClassName() == &ArithmeticExprString)
    terms.push_back(static_cast<ArithmeticExpr*>(terms.back()->first));
  return terms;
}

// Locks nothing: the given first operand and the fresh copy of the second already carry the
// reference that the destructor gives back.
ArithmeticExpr::ArithmeticExpr(const ArithmeticExpr& other, Path* first)
    : Path(other), first(first), second(other.second ? other.second->deepCopy() : nullptr), op(other.op) {}

ArithmeticExpr::ArithmeticExpr(const ArithmeticExpr& other) : ArithmeticExpr(other, nullptr) {
  // Copied from the innermost first operand outwards, each term over the
  // copy of the one inside it; a failed copy leaves the first operand out.
  std::vector<ArithmeticExpr*> terms = other.chain();
  Path* innermost = terms.back()->first;
  Path* built = innermost ? innermost->deepCopy() : nullptr;
  // A source without a first operand is no failure; its copy goes on with built as null.
  if (innermost && !built) return;
  // Index 0 is other itself, whose operator and second operand the delegated constructor has
  // copied. For (a + b) + c, built starts as the copy of a, becomes the copy of a + b at i = 1 and
  // then ends up in first.
  for (size_t i = terms.size() - 1; i > 0; --i) {
    auto* copy = new ArithmeticExpr(*terms[i], built);
    if (terms[i]->second && !copy->second) {
      // The copy already holds built, so this release gives up the partial chain below it too.
      MemoryManager::release(copy);
      return;
    }
    built = copy;
  }
  first = built;
}

ArithmeticExpr::~ArithmeticExpr() {
  MemoryManager::release(second);
  // Terms in the first operands that only this one holds go here, in a loop.
  Path* operand = std::exchange(first, nullptr);
  // A use count of 1 means that the reference just taken out of first is the last one. A term held
  // elsewhere ends the loop and merely loses this reference below.
  while (operand && operand->giveClassName() == &ArithmeticExprString && operand->giveUseCount() == 1) {
    // Detached before the release, so that the destructor it triggers finds no first operand to
    // descend into.
    Path* inner = std::exchange(static_cast<ArithmeticExpr*>(operand)->first, nullptr);
    MemoryManager::release(operand);
    operand = inner;
  }
  MemoryManager::release(operand);
}

int ArithmeticExpr::isA(const std::string& name) const { return name == "ArithmeticExpr" || Path::isA(name); }

void ArithmeticExpr::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  std::vector<ArithmeticExpr*> terms = chain();
  // All opening brackets stand before the innermost operand. In (A - B) * C only the difference is
  // enclosed: "(" and A come first, then " - ", B and ")", then " * " and C.
  for (ArithmeticExpr* term : terms)
    if (term->enclosed) ch << "(";
  if (Path* innermost = terms.back()->first) innermost->print(ch, symbols, variables);
  for (auto it = terms.rbegin(); it != terms.rend(); ++it) {
    ch << " " << (*it)->op << " ";
    if ((*it)->second) (*it)->second->print(ch, symbols, variables);
    if ((*it)->enclosed) ch << ")";
  }
}

ArithmeticExpr* ArithmeticExpr::deepCopy() const {
  auto* copy = new ArithmeticExpr(*this);
  // The copy constructor can't return an error; an operand present here but missing in the copy is
  // the sign of one.
  if ((first && !copy->first) || (second && !copy->second)) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int ArithmeticExpr::deepEqual(ParseTreeNode& other) {
  const ArithmeticExpr* mine = this;
  ParseTreeNode* theirs = &other;
  for (;;) {
    if (!theirs->isA("ArithmeticExpr")) return 0;
    auto* o = static_cast<ArithmeticExpr*>(theirs);
    if (mine->op != o->op || !nodes::equalNodes(mine->second, o->second)) return 0;
    // The loop goes on only while both sides have a first operand and this side's is a chain term.
    // The isA test at the top then checks the other side's kind before the cast.
    if (!mine->first || !o->first || mine->first->giveClassName() != &ArithmeticExprString)
      return nodes::equalNodes(mine->first, o->first);
    mine = static_cast<ArithmeticExpr*>(mine->first);
    theirs = o->first;
  }
}

void ArithmeticExpr::appendVars(leda_list<FSymbol>& vars) const {
  std::vector<ArithmeticExpr*> terms = chain();
  if (Path* innermost = terms.back()->first) innermost->appendVars(vars);
  for (auto it = terms.rbegin(); it != terms.rend(); ++it)
    if ((*it)->second) (*it)->second->appendVars(vars);
}

int ArithmeticExpr::comp(const ParseTreeNode& other) const { return other.isA("ArithmeticExpr") ? 1 : 0; }

namespace {

// Whether an operand that is a variable or an arithmetic term is safe; any
// other operand is.
int safeOperand(Path* operand, set<FSymbol>& bound, SymTab* symbols) {
  if (!operand) return 1;
  // A molecule such as X[] strips to the variable X and is tested as one.
  ParseTreeNode* asked = operand->isA("ArithmeticExpr") ? operand : operand->stripEmptyBrackets();
  if (!asked || !(asked->isA("ArithmeticExpr") || asked->isA("FVar"))) return 1;
  return asked->calcSafeVars(bound, symbols);
}

}  // namespace

int ArithmeticExpr::calcSafeVars(set<FSymbol>& bound, SymTab* symbols) {
  std::vector<ArithmeticExpr*> terms = chain();
  if (!safeOperand(terms.back()->first, bound, symbols)) return 0;
  for (auto it = terms.rbegin(); it != terms.rend(); ++it)
    if (!safeOperand((*it)->second, bound, symbols)) return 0;
  return 1;
}

int ArithmeticExpr::giveLength() const { return -1; }

namespace {

bool isRelative(const Path* operand) { return operand && operand->giveRelative() == RelRelative; }

}  // namespace

Relative ArithmeticExpr::giveRelative() const {
  std::vector<ArithmeticExpr*> terms = chain();
  if (isRelative(terms.back()->first)) return RelRelative;
  for (ArithmeticExpr* term : terms)
    if (isRelative(term->second)) return RelRelative;
  return RelNotRelative;
}

void ArithmeticExpr::setBase(Path* base) {
  std::vector<ArithmeticExpr*> terms = chain();
  // Uses the same test as giveRelative, so operands that are not relative keep their own start.
  if (isRelative(terms.back()->first)) terms.back()->first->setBase(base);
  for (auto it = terms.rbegin(); it != terms.rend(); ++it)
    if (isRelative((*it)->second)) (*it)->second->setBase(base);
}

std::string ArithmeticExpr::giveOperator() const { return op; }

Path* ArithmeticExpr::firstOperand() const { return first; }

Path* ArithmeticExpr::secondOperand() const { return second; }

void ArithmeticExpr::setFirstOperand(Path* p) {
  // Locked before the release, so that setting the operand already held doesn't destroy it in
  // between.
  if (p) MemoryManager::lock(p);
  MemoryManager::release(first);
  first = p;
}

void ArithmeticExpr::setSecondOperand(Path* p) {
  if (p) MemoryManager::lock(p);
  MemoryManager::release(second);
  second = p;
}

}  // namespace tarno
