// Literals: "not " before a negated term, order with negated literals last,
// and the safety tests of positive and negated literals.
#include "language/FLiteral.h"

#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Wraps one counted term with a negation and a filter flag and passes printing, variables and
// comparison on to it. Safety depends on the negation: a positive literal lets its term extend the
// bound set, a negated one only tests it. FLiteralList::reorderGoals asks calcSafeVars first and
// turns to boundedOrDontCare for the literals left over.
const std::string FLiteral::FLiteralString = "FLiteral";

FLiteral::FLiteral(FTerm* body, bool negated, bool filter) : body(body), negated(negated), filter(filter) {
  className = &FLiteralString;
  MemoryManager::lock(body);
}

FLiteral::FLiteral(const FLiteral& other)
    : ParseTreeNode(other),
      body(other.body ? other.body->deepCopy() : nullptr),
      negated(other.negated),
      filter(other.filter) {}

FLiteral::~FLiteral() { MemoryManager::release(body); }

void FLiteral::print(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  if (negated) channel << "not ";
  if (body) body->print(channel, symbols, variables);
}

FLiteral* FLiteral::deepCopy() const {
  FLiteral* copy = new FLiteral(*this);
  if (body && !copy->body) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int FLiteral::deepEqual(ParseTreeNode& node) {
  FLiteral* other = dynamic_cast<FLiteral*>(&node);
  if (!other || negated != other->negated || filter != other->filter) return 0;
  // Also settles two missing bodies; below, a single missing one makes the literals unequal.
  if (body == other->body) return 1;
  return body && other->body && body->deepEqual(*other->body);
}

void FLiteral::appendVars(leda_list<FSymbol>& variables) const {
  if (body) body->appendVars(variables);
}

int FLiteral::comp(const ParseTreeNode& node) const {
  const FLiteral& other = static_cast<const FLiteral&>(node);
  // The filter flag takes no part in the order, so literals can compare as 0 here and still differ
  // in deepEqual.
  if (negated != other.negated) return negated ? 1 : -1;
  if (body == other.body) return 0;
  if (!body || !other.body) return body ? 1 : -1;
  return body->preComp(*other.body);
}

int FLiteral::calcSafeVars(set<FSymbol>& bound, SymTab* symbols) {
  if (!body) return 0;
  if (!negated) return body->calcSafeVars(bound, symbols);
  // A negated literal binds nothing.
  return allVarsBounded(bound);
}

int FLiteral::isA(const std::string& name) const { return name == FLiteralString ? 1 : ParseTreeNode::isA(name); }

FTerm* FLiteral::giveBody() const { return body; }

void FLiteral::setBody(FTerm* newBody) {
  MemoryManager::lock(newBody);
  MemoryManager::release(body);
  body = newBody;
}

bool FLiteral::giveNegation() const { return negated; }

bool FLiteral::filterExpr() const { return filter; }

// With X bound, "not p(X, Y)" passes only if Y is a don't-care variable not yet in dontCare.
// Variables are added on the way, so a refused literal may leave some behind; reorderGoals then
// returns without using the set.
int FLiteral::boundedOrDontCare(set<FSymbol>& bound, set<FSymbol>& dontCare, SymTab*) {
  if (!negated || !body || body->isBuiltInPred()) return 0;
  // The list belongs to this call, which is why the loop breaks instead of returning: the delete
  // below must be reached.
  leda_list<FSymbol>* variables = giveVars();
  int accepted = 1;
  for (const FSymbol& variable : *variables) {
    if (bound.member(variable)) continue;
    // A don't-care variable may stay unbound in one negated literal only.
    if (variable.getType() != InternalName::DontCareVariable || dontCare.member(variable)) {
      accepted = 0;
      break;
    }
    dontCare.insert(variable);
  }
  delete variables;
  return accepted;
}

}  // namespace tarno
