// Literal lists (rule bodies) and the goal ordering: which literals can be
// evaluated in which order once some variables are bound.
#include "language/FLiteralList.h"

#include <new>
#include <vector>

#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Owns a list of counted literals and works out an order in which they can be evaluated. Appending
// locks a literal and clearing or destroying the list releases it, so several lists can hold the
// same one. One cursor serves each giveFirst/giveNext walk, including those in reorderGoals, so
// two walks over the same list must not overlap.
const std::string FLiteralList::FLiteralListString = "FLiteralList";

FLiteralList::FLiteralList(FLiteral* first) : literals(new leda_list<FLiteral*>), cursor(nullptr) {
  className = &FLiteralListString;
  if (first) append(first);
}

FLiteralList::FLiteralList(const FLiteralList& other) : ParseTreeNode(other), literals(nullptr), cursor(nullptr) {
  if (!other.literals) return;
  literals = new (std::nothrow) leda_list<FLiteral*>;
  if (!literals) {
    CentralErrorHandler.Report(OutOfMemory);
    return;
  }
  for (FLiteral* literal : *other.literals) {
    if (!literal) continue;
    FLiteral* copy = literal->deepCopy();
    // All or nothing: the copies made so far are released and the list is dropped, which is how
    // deepCopy recognises the failure. Null entries are skipped, so a copy can be shorter than its
    // source.
    if (!copy) {
      for (FLiteral* done : *literals) MemoryManager::release(done);
      delete literals;
      literals = nullptr;
      return;
    }
    literals->append(copy);
  }
}

FLiteralList::~FLiteralList() {
  if (!literals) return;
  for (FLiteral* literal : *literals) MemoryManager::release(literal);
  delete literals;
}

void FLiteralList::print(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  if (!literals) return;
  const char* separator = "";
  for (FLiteral* literal : *literals) {
    channel << separator;
    if (literal)
      literal->print(channel, symbols, variables);
    else
      channel << "NULL";
    separator = ", ";
  }
}

FLiteralList* FLiteralList::deepCopy() const {
  FLiteralList* copy = new FLiteralList(*this);
  if (literals && !copy->literals) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

void FLiteralList::appendVars(leda_list<FSymbol>& variables) const {
  if (!literals) return;
  for (FLiteral* literal : *literals)
    if (literal) literal->appendVars(variables);
}

int FLiteralList::comp(const ParseTreeNode& node) const {
  const FLiteralList& other = static_cast<const FLiteralList&>(node);
  return compLists(literals, other.literals);
}

int FLiteralList::isA(const std::string& name) const {
  return name == FLiteralListString ? 1 : ParseTreeNode::isA(name);
}

void FLiteralList::clear() {
  if (!literals) return;
  for (FLiteral* literal : *literals) MemoryManager::release(literal);
  literals->clear();
  // The cursor pointed at an item that no longer exists.
  cursor = nullptr;
}

void FLiteralList::append(FLiteral* literal) {
  if (!literals) literals = new leda_list<FLiteral*>;
  MemoryManager::lock(literal);
  literals->append(literal);
}

void FLiteralList::append(FLiteralList* other) {
  if (!other) return;
  // Collected first, so that appending a list to itself ends.
  std::vector<FLiteral*> taken;
  // The literals are shared with the other list, not copied; append locks each one again.
  for (FLiteral* literal = other->giveFirst(); literal; literal = other->giveNext()) taken.push_back(literal);
  for (FLiteral* literal : taken) append(literal);
}

int FLiteralList::isempty() { return !literals || literals->empty(); }

FLiteral* FLiteralList::giveFirst() {
  cursor = literals ? literals->first() : nullptr;
  // Null means the end or a stored null literal, so a giveFirst/giveNext walk stops at the first
  // null entry, although size() counts it.
  return cursor ? literals->inf(cursor) : nullptr;
}

FLiteral* FLiteralList::giveNext() {
  // Once past the end the cursor stays null, and so does the answer, until giveFirst is called
  // again.
  cursor = (literals && cursor) ? literals->succ(cursor) : nullptr;
  return cursor ? literals->inf(cursor) : nullptr;
}

bool FLiteralList::isNegated() const {
  if (!literals) return false;
  for (FLiteral* literal : *literals)
    if (literal && literal->giveNegation()) return true;
  return false;
}

int FLiteralList::size() const { return literals ? literals->length() : 0; }

leda_list<FLiteral*>* FLiteralList::giveValue() const { return literals; }

// For "not q(X), p(X)" with X unbound, the first pass refuses the negated literal and takes p(X).
// If that binds X, the second pass takes "not q(X)", and the result is "p(X), not q(X)". The new
// list shares the literals with this one, which keeps its own order.
FLiteralList* FLiteralList::reorderGoals(set<FSymbol>& bound, SymTab* symbols) {
  FLiteralList* result = nullptr;
  IdentitySet<FLiteral*> taken;
  auto take = [&](FLiteral* literal) {
    if (result)
      result->append(literal);
    else
      result = new FLiteralList(literal);
    taken.insert(literal);
  };

  // Passes in body order until every literal is taken or a pass takes none;
  // later literals of a pass see what earlier ones bound.
  for (;;) {
    bool progress = false;
    bool allTaken = true;
    for (FLiteral* literal = giveFirst(); literal; literal = giveNext()) {
      // Literals are recognised by identity, so one that stands in the list twice is taken once.
      if (taken.member(literal)) continue;
      if (literal->calcSafeVars(bound, symbols)) {
        take(literal);
        progress = true;
      } else {
        allTaken = false;
      }
    }
    // An empty list also ends here, with a null result.
    if (allTaken) return result;
    if (!progress) break;
  }

  // The rest may still run if they are negated literals whose unbound
  // variables are don't-care variables, each used by one literal only.
  set<FSymbol> dontCare;
  for (FLiteral* literal = giveFirst(); literal; literal = giveNext()) {
    if (taken.member(literal)) continue;
    // One refused literal ends the attempt: the result then holds just the literals taken so far,
    // and bound gets none of the don't-care variables.
    if (!literal->boundedOrDontCare(bound, dontCare, symbols)) return result;
    take(literal);
  }
  // Added only after the last literal has passed; earlier, a second literal using the same
  // variable would have found it bound and been accepted.
  for (const FSymbol& variable : dontCare) bound.insert(variable);
  return result;
}

}  // namespace tarno
