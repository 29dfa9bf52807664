// Arithmetic terms: source form, safety, relative starts, equality, copies.
#include "language/ArithmeticExpr.h"

#include <vector>

#include "language/NodeHelpers.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const std::string ArithmeticExpr::ArithmeticExprString = "ArithmeticExpr";

ArithmeticExpr::ArithmeticExpr() : first(nullptr), second(nullptr), op(" ") { className = &ArithmeticExprString; }

ArithmeticExpr::ArithmeticExpr(Path* first, Path* second, std::string op) : first(first), second(second), op(std::move(op)) {
  className = &ArithmeticExprString;
  if (first) MemoryManager::lock(first);
  if (second) MemoryManager::lock(second);
}

ArithmeticExpr::ArithmeticExpr(const ArithmeticExpr& other)
    : Path(other),
      first(other.first ? other.first->deepCopy() : nullptr),
      second(other.second ? other.second->deepCopy() : nullptr),
      op(other.op) {}

ArithmeticExpr::~ArithmeticExpr() {
  MemoryManager::release(first);
  MemoryManager::release(second);
}

int ArithmeticExpr::isA(const std::string& name) const { return name == "ArithmeticExpr" || Path::isA(name); }

void ArithmeticExpr::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  if (enclosed) ch << "(";
  if (first) first->print(ch, symbols, variables);
  ch << " " << op << " ";
  if (second) second->print(ch, symbols, variables);
  if (enclosed) ch << ")";
}

ArithmeticExpr* ArithmeticExpr::deepCopy() const {
  auto* copy = new ArithmeticExpr(*this);
  if ((first && !copy->first) || (second && !copy->second)) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int ArithmeticExpr::deepEqual(ParseTreeNode& other) {
  if (!other.isA("ArithmeticExpr")) return 0;
  auto& o = static_cast<ArithmeticExpr&>(other);
  return op == o.op && nodes::equalNodes(first, o.first) && nodes::equalNodes(second, o.second);
}

void ArithmeticExpr::appendVars(leda_list<FSymbol>& vars) const {
  if (first) first->appendVars(vars);
  if (second) second->appendVars(vars);
}

int ArithmeticExpr::comp(const ParseTreeNode& other) const { return other.isA("ArithmeticExpr") ? 1 : 0; }

namespace {

// Whether an operand that is a variable or an arithmetic term is safe; any
// other operand is.
int safeOperand(Path* operand, set<FSymbol>& bound, SymTab* symbols) {
  if (!operand) return 1;
  ParseTreeNode* asked = operand->isA("ArithmeticExpr") ? operand : operand->stripEmptyBrackets();
  if (!asked || !(asked->isA("ArithmeticExpr") || asked->isA("FVar"))) return 1;
  return asked->calcSafeVars(bound, symbols);
}

}  // namespace

int ArithmeticExpr::calcSafeVars(set<FSymbol>& bound, SymTab* symbols) {
  // A long sum nests in its first operands: that chain is walked in a loop,
  // first operands before second ones as the recursion would.
  std::vector<ArithmeticExpr*> chain{this};
  while (chain.back()->first && chain.back()->first->isA("ArithmeticExpr"))
    chain.push_back(static_cast<ArithmeticExpr*>(chain.back()->first));
  if (!safeOperand(chain.back()->first, bound, symbols)) return 0;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!safeOperand((*it)->second, bound, symbols)) return 0;
  return 1;
}

int ArithmeticExpr::giveLength() const { return -1; }

Relative ArithmeticExpr::giveRelative() const {
  if ((first && first->giveRelative() == RelRelative) || (second && second->giveRelative() == RelRelative))
    return RelRelative;
  return RelNotRelative;
}

void ArithmeticExpr::setBase(Path* base) {
  if (first && first->giveRelative() == RelRelative) first->setBase(base);
  if (second && second->giveRelative() == RelRelative) second->setBase(base);
}

std::string ArithmeticExpr::giveOperator() const { return op; }

Path* ArithmeticExpr::firstOperand() const { return first; }

Path* ArithmeticExpr::secondOperand() const { return second; }

void ArithmeticExpr::setFirstOperand(Path* p) {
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
