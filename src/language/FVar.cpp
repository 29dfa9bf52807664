// Variables: printing through the variables table (anonymous ones as "_",
// value names in parentheses when asked), order by symbol, safety and
// subsumption.
#include "language/FVar.h"

#include "language/MethResult.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Treats a variable as nothing but its symbol: order, equality, safety and subsumption look at the
// symbol alone, and a name comes in only at printing, from the table passed in. During a match,
// subsume records in the caller's bindings what each variable stands for.
const std::string FVar::FVarString = "FVar";

FVar::FVar(const FSymbol& symbol) : symbol(symbol) { className = &FVarString; }

FVar::FVar(const FVar& other) = default;

FVar::~FVar() = default;

void FVar::print(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  print(channel, symbols, variables, 0);
}

void FVar::print(OutputChannel& channel, SymTab* symbols, SymTab* variables, int parenthesizeValue) const {
  if (enclosed) channel << "(";
  if (!variables) {
    channel << symbol;
  } else {
    std::string name = variables->getName(symbol);
    const bool dontCare = symbol.getType() == InternalName::DontCareVariable;
    // A don't-care variable named "_#3" prints as "_", while one named "_x" keeps its name. With
    // parenthesizeValue, an ordinary variable named "1.5" prints as "(1.5)".
    if (dontCare && name.size() > 1 && name[1] == '#')
      channel << "_";
    else if (!dontCare && parenthesizeValue && name.find_first_of(".!") != std::string::npos)
      channel << "(" << name << ")";
    else
      channel << name;
  }
  // A result written behind the variable (X -> v) follows it, as after a step.
  if (result) result->print(channel, symbols, variables);
  if (enclosed) channel << ")";
}

FVar* FVar::deepCopy() const { return new FVar(*this); }

int FVar::deepEqual(ParseTreeNode& node) {
  FVar* other = dynamic_cast<FVar*>(&node);
  return other && symbol == other->symbol;
}

// Each symbol is listed once, at its first occurrence: X, Y, X gives X, Y.
void FVar::appendVars(leda_list<FSymbol>& variables) const {
  if (!variables.search(symbol)) variables.append(symbol);
}

int FVar::comp(const ParseTreeNode& node) const { return symbol.comp(static_cast<const FVar&>(node).symbol); }

// A variable does not bind itself; it is safe only if something else has already put it into
// bound.
int FVar::calcSafeVars(set<FSymbol>& bound, SymTab*) { return bound.member(symbol) ? 1 : 0; }

// The first meeting binds the variable and succeeds; later ones must equal the recorded term.
// Matching X, X against a, b binds X to a and then fails on b.
int FVar::subsume(IdTerm* other, leda_dictionary<FSymbol, IdTerm*>& bindings) {
  auto item = bindings.lookup(symbol);
  if (!item) {
    bindings.insert(symbol, other);
    return 1;
  }
  return other && bindings.inf(item)->deepEqual(*other);
}

int FVar::isA(const std::string& name) const { return name == FVarString ? 1 : IdTerm::isA(name); }

FSymbol FVar::giveRepresentation() const { return symbol; }

}  // namespace tarno
