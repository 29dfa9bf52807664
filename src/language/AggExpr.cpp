// Aggregate terms: source form, local variables, safety, equality, copies.
#include "language/AggExpr.h"

#include "language/FLiteralList.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const std::string AggExpr::AggExprString = "AggExpr";

AggExpr::AggExpr() : body(nullptr), op(" ") { className = &AggExprString; }

// The lock keeps the shared body alive and is paired with the release in the destructor.
AggExpr::AggExpr(FLiteralList* body, FSymbol aggregated, std::string op, leda_list<FSymbol> groups)
    : body(body), symbol(aggregated), op(std::move(op)), groupVar(std::move(groups)) {
  className = &AggExprString;
  if (body) MemoryManager::lock(body);
}

// The body is copied in depth, so the two terms share no literals. A body that could not be copied
// leaves null here, which deepCopy checks for.
AggExpr::AggExpr(const AggExpr& other)
    : Path(other),
      body(other.body ? other.body->deepCopy() : nullptr),
      symbol(other.symbol),
      op(other.op),
      groupVar(other.groupVar) {}

AggExpr::~AggExpr() { MemoryManager::release(body); }

int AggExpr::isA(const std::string& name) const { return name == "AggExpr" || Path::isA(name); }

namespace {

// Without a table of variable names the symbol itself is printed.
void printVariable(OutputChannel& ch, const FSymbol& v, SymTab* variables) {
  if (variables)
    ch << variables->getName(v);
  else
    ch << v;
}

}  // namespace

// Groups G and H give "count{X [G,H] ; " followed by the body and "}". Without groups the brackets
// are left out, and without a body nothing stands between "; " and "}".
void AggExpr::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  ch << op << "{";
  printVariable(ch, symbol, variables);
  if (!groupVar.empty()) {
    ch << " [";
    bool firstVar = true;
    for (const FSymbol& g : groupVar) {
      if (!firstVar) ch << ",";
      firstVar = false;
      printVariable(ch, g, variables);
    }
    ch << "]";
  }
  ch << " ; ";
  if (body) body->print(ch, symbols, variables);
  ch << "}";
}

AggExpr* AggExpr::deepCopy() const {
  auto* copy = new AggExpr(*this);
  // The constructor cannot report a failed body copy, so a null body where the source has one is
  // taken as failure, and the half-made copy is released.
  if (body && !copy->body) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int AggExpr::deepEqual(ParseTreeNode& other) {
  if (!other.isA("AggExpr")) return 0;
  auto& o = static_cast<AggExpr&>(other);
  return op == o.op && symbol == o.symbol;
}

// Variables already in the list are skipped, so a group variable shared with another term is
// listed once.
void AggExpr::appendVars(leda_list<FSymbol>& vars) const {
  for (const FSymbol& g : groupVar)
    if (!vars.search(g)) vars.append(g);
}

int AggExpr::comp(const ParseTreeNode& other) const { return other.isA("AggExpr") ? 1 : 0; }

// Answers 1 whatever was bound before, and does not visit the body, so the aggregated variable and
// the body's local variables are not added to bound unless they are also grouping variables.
int AggExpr::calcSafeVars(set<FSymbol>& bound, SymTab*) {
  for (const FSymbol& g : groupVar) bound.insert(g);
  return 1;
}

int AggExpr::giveLength() const { return -1; }

Relative AggExpr::giveRelative() const { return RelNotRelative; }

std::string AggExpr::giveOperator() const { return op; }

FLiteralList* AggExpr::giveOperand() const { return body; }

FSymbol AggExpr::giveSymbol() const { return symbol; }

leda_list<FSymbol> AggExpr::giveGroupVar() const { return groupVar; }

}  // namespace tarno
