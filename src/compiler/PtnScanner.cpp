// The fixed walk order of the visitor and its reports of missing nodes.
#include "compiler/PtnScanner.h"

#include <vector>

#include "language/AggExpr.h"
#include "language/ArithmeticExpr.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/MSpec.h"
#include "language/PTerm.h"
#include "language/Reference.h"
#include "language/SSpec.h"
#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Dispatches each node of a rule to the scan overload of its class, walks its children and then
// calls the transpose hook that a subclass supplies. Control enters through a literal list, term
// list or single node and narrows from FTerm to Path to CPath or IdTerm until a concrete class is
// reached. The class tag picks the branch, and dynamic_cast serves classes whose tag is unknown.
// Null nodes go to indicateError and unknown path classes to the central error handler, after
// which the walk returns to its caller and goes on. Hooks and overrides share negated, specCount
// and currentMolecule.
const Error PtnScanner::UnknownPath(6, 12, Error::RealError, "Unknown subclass of Path",
                                    "Unknown subclass of Path occured. This subclass of Path won't be scanned.",
                                    "PtnScanner::scan(Path*)", "");

namespace {

// A null list counts as 0, so hooks get a usable argument count for terms that carry no list.
int lengthOf(const leda_list<Path*>* list) { return list ? list->size() : 0; }

}  // namespace

// Compares the address of the tag string, not its text, so each class must return its own static
// string. A subclass with a tag of its own yields Other, and callers must then fall back to
// dynamic_cast.
PtnScanner::NodeKind PtnScanner::kindOf(const ParseTreeNode* node) {
  const std::string* tag = node->giveClassName();
  if (tag == &PTerm::PTermString) return NodeKind::Predicate;
  if (tag == &FMolecule::FMoleculeString) return NodeKind::Molecule;
  if (tag == &Reference::ReferenceString) return NodeKind::Step;
  if (tag == &FVar::FVarString) return NodeKind::Variable;
  if (tag == &FunctionTerm::FunctionTermString) return NodeKind::Function;
  if (tag == &ArithmeticExpr::ArithmeticExprString) return NodeKind::Arithmetic;
  if (tag == &AggExpr::AggExprString) return NodeKind::Aggregate;
  if (tag == &SSpec::SSpecString) return NodeKind::SingleSpec;
  if (tag == &MSpec::MSpecString) return NodeKind::MultiSpec;
  return NodeKind::Other;
}

// Only the exact FunctionTerm tag counts; a null or empty argument list gives null, as does a last
// argument of another kind.
FunctionTerm* PtnScanner::nextCell(const FunctionTerm* term) {
  leda_list<Path*>* arguments = term->giveArguments();
  Path* last = arguments && !arguments->empty() ? arguments->inf(arguments->last()) : nullptr;
  return last && kindOf(last) == NodeKind::Function ? static_cast<FunctionTerm*>(last) : nullptr;
}

void PtnScanner::print(OutputChannel& channel) const { channel << "aPtnScanner"; }

// Answers for its own name and hands other names up to the base class.
int PtnScanner::isA(const std::string& className) const {
  return className == "PtnScanner" ? 1 : FLSysObject::isA(className);
}

void PtnScanner::indicateError(const std::string& place) {
  CentralErrorHandler.Report(Error(
      6, 11, Error::RealError, "Unexpected NULL pointer",
      "Unexpected NULL pointer occured. This might cause an invalid computation in subclass of PtnScanner", place,
      ""));
}

// A null entry ends the walk of the list instead of being reported. The hook without arguments
// runs after each literal, so a subclass can close its work on one before the next starts.
void PtnScanner::scan(FLiteralList* list) {
  if (!list || !list->giveValue()) return;
  for (FLiteral* literal : *list->giveValue()) {
    if (!literal) break;
    scan(literal);
    transpose();
  }
}

// The hook runs once, after the last term, and not at all for an empty list.
void PtnScanner::scan(FTermList* list) {
  if (!list || list->empty()) return;
  for (auto it = list->first(); it; it = list->succ(it)) scan(list->contents(it));
  transpose(list);
}

void PtnScanner::scan(FLiteral* literal) {
  if (!literal || !literal->giveBody()) {
    indicateError("PtnScanner::scan(FLiteral*)");
    return;
  }
  bool isNegated = literal->giveNegation();
  // Set before the body is walked, so the hooks of nodes inside can tell that they are under a
  // negation.
  if (isNegated) negated = 1;
  scan(literal->giveBody());
  // A positive literal has no hook of its own. The flag falls after the hook, which therefore
  // still reads 1.
  if (isNegated) {
    transpose(literal);
    negated = 0;
  }
}

void PtnScanner::scan(FTerm* term) {
  if (!term) {
    indicateError("PtnScanner::scan(FTerm)");
    return;
  }
  // The tag decides the common cases cheaply; the casts further down run only for kind Other.
  NodeKind kind = kindOf(term);
  if (kind == NodeKind::Predicate)
    scan(static_cast<PTerm*>(term));
  else if (kind != NodeKind::Other)
    scan(static_cast<Path*>(term));
  else if (auto* predicate = dynamic_cast<PTerm*>(term))
    scan(predicate);
  else if (auto* path = dynamic_cast<Path*>(term))
    scan(path);
  else
    CentralErrorHandler.Report(UnknownPath);
}

void PtnScanner::scan(PTerm* term) {
  if (!term) {
    indicateError("PtnScanner::scan(PTerm*)");
    return;
  }
  scan(term->giveArguments());
  // The count covers direct arguments only: p(X, f(Y)) calls the hooks for X, for Y, for f with 1
  // and for p with 2.
  transpose(term, lengthOf(term->giveArguments()));
}

// A null list is a term without arguments and passes silently, while a null entry in a list is
// reported by scan(Path*).
void PtnScanner::scan(leda_list<Path*>* paths) {
  if (!paths) return;
  for (Path* path : *paths) scan(path);
}

void PtnScanner::scan(Path* path) {
  if (!path) {
    indicateError("PtnScanner::scan(Path*)");
    return;
  }
  // The static casts are sound because the tag has already fixed the class. Each call goes to a
  // virtual overload, so a subclass can step in at any level.
  switch (kindOf(path)) {
    case NodeKind::Molecule:
    case NodeKind::Step:
      scan(static_cast<CPath*>(path));
      return;
    case NodeKind::Variable:
    case NodeKind::Function:
      scan(static_cast<IdTerm*>(path));
      return;
    case NodeKind::Arithmetic:
      scan(static_cast<ArithmeticExpr*>(path));
      return;
    case NodeKind::Aggregate:
      scan(static_cast<AggExpr*>(path));
      return;
    default:
      break;
  }
  if (auto* compound = dynamic_cast<CPath*>(path))
    scan(compound);
  else if (auto* idTerm = dynamic_cast<IdTerm*>(path))
    scan(idTerm);
  else if (auto* arithmetic = dynamic_cast<ArithmeticExpr*>(path))
    scan(arithmetic);
  else if (auto* aggregate = dynamic_cast<AggExpr*>(path))
    scan(aggregate);
  else
    CentralErrorHandler.Report(UnknownPath);
}

void PtnScanner::scan(CPath* path) {
  if (!path) {
    indicateError("PtnScanner::scan(CPath*)");
    return;
  }
  // Tested again although scan(Path*) has looked already, because scan(CPath*) can also be called
  // directly.
  NodeKind kind = kindOf(path);
  if (kind == NodeKind::Molecule)
    scan(static_cast<FMolecule*>(path));
  else if (kind == NodeKind::Step)
    scan(static_cast<Reference*>(path));
  else if (auto* molecule = dynamic_cast<FMolecule*>(path))
    scan(molecule);
  else if (auto* reference = dynamic_cast<Reference*>(path))
    scan(reference);
  else
    CentralErrorHandler.Report(UnknownPath);
}

void PtnScanner::scan(ArithmeticExpr* expr) {
  if (!expr) {
    indicateError("PtnScanner::scan(ArithmeticExpr*)");
    return;
  }
  // A long sum or product nests in its first operands: that chain is walked
  // in a loop, in the order the recursion would take, so its length costs no
  // stack.
  std::vector<ArithmeticExpr*> chain{expr};
  // For ((a+b)+c)+d the chain holds the outermost sum first and a+b last, and first ends as a.
  // Inner links do not pass through scan(Path*) or scan(ArithmeticExpr*); a subclass meets them
  // only in the hook.
  Path* first = expr->firstOperand();
  while (first && kindOf(first) == NodeKind::Arithmetic) {
    chain.push_back(static_cast<ArithmeticExpr*>(first));
    first = chain.back()->firstOperand();
  }
  scan(first);
  // Backwards means innermost first: b, hook for a+b, c, hook for the next sum, d, hook for the
  // outermost.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    scan((*it)->secondOperand());
    transpose(*it);
  }
}

void PtnScanner::scan(AggExpr* aggregate) {
  if (!aggregate) {
    indicateError("PtnScanner::scan(AggExpr*)");
    return;
  }
  // The operand is a literal list, so the hook without arguments runs for its literals before the
  // aggregate's own hook.
  scan(aggregate->giveOperand());
  transpose(aggregate);
}

void PtnScanner::scan(FMolecule* molecule) {
  currentMolecule = molecule;
  if (!molecule || !molecule->giveLeftPath()) {
    indicateError("PtnScanner::scan(FMolecule*)");
    return;
  }
  scan(molecule->giveLeftPath());
  InheritanceType inheritance = molecule->giveInheritance();
  // The class part is finished before any specification: o, then its class, then the molecule
  // hook.
  if (inheritance != InhNone) {
    scan(molecule->giveSuperclass());
    transpose(molecule);
  }
  leda_list<Spec*>* specs = molecule->giveProperties();
  // Set only now, because molecules nested in the left path or the class would have overwritten
  // it. The loop runs over the list itself, so a hook that counts this field down does not shorten
  // it.
  specCount = specs ? specs->size() : 0;
  if (specCount > 0) {
    for (Spec* spec : *specs) scan(spec);
  } else if (inheritance == InhNone) {
    unspecifiedObj();
  }
}

void PtnScanner::scan(Reference* reference) {
  if (!reference || !reference->giveLeftPath()) {
    indicateError("PtnScanner::scan(Reference*)");
    return;
  }
  // A translator that stacks results relies on this order: left path, method, arguments. The
  // argument count tells the hook how many entries lie above the method.
  scan(reference->giveLeftPath());
  scan(reference->giveMethod());
  scan(reference->giveArguments());
  transpose(reference, lengthOf(reference->giveArguments()));
}

void PtnScanner::scan(Spec* spec) {
  if (!spec) {
    indicateError("PtnScanner::scan(Spec*)");
    return;
  }
  scan(spec->giveMethod());
  int numArgs = lengthOf(spec->giveArguments());
  scan(spec->giveArguments());
  NodeKind kind = kindOf(spec);
  // The tag settles both known kinds without a cast; only kind Other needs the search for MSpec.
  auto* multi = kind == NodeKind::MultiSpec ? static_cast<MSpec*>(spec)
                : kind == NodeKind::SingleSpec ? nullptr
                                                : dynamic_cast<MSpec*>(spec);
  // A set of values may be empty, and the hook then gets 0 values.
  if (multi) {
    scan(multi->giveValues());
    transpose(spec, numArgs, lengthOf(multi->giveValues()));
    return;
  }
  // A single specification must have a value. When it is null, or the class is neither kind, an
  // error is reported and the hook is skipped.
  auto* single = kind == NodeKind::SingleSpec ? static_cast<SSpec*>(spec) : dynamic_cast<SSpec*>(spec);
  Path* value = single ? single->giveValue() : nullptr;
  if (!value) {
    indicateError("PtnScanner::scan(Spec*)");
    return;
  }
  scan(value);
  transpose(spec, numArgs, 1);
}

void PtnScanner::scan(IdTerm* term) {
  if (!term) {
    indicateError("PtnScanner::scan(IdTerm*)");
    return;
  }
  NodeKind kind = kindOf(term);
  if (kind == NodeKind::Variable) {
    transpose(static_cast<FVar*>(term));
    return;
  }
  if (kind == NodeKind::Other) {
    if (auto* variable = dynamic_cast<FVar*>(term)) {
      transpose(variable);
      return;
    }
  }
  auto* function = kind == NodeKind::Function ? static_cast<FunctionTerm*>(term) : dynamic_cast<FunctionTerm*>(term);
  if (!function) {
    CentralErrorHandler.Report(UnknownPath);
    return;
  }
  // A list nests in the last argument of its cells: that chain is walked in a
  // loop, in the order the recursion would take, so a list's length costs no
  // stack.
  std::vector<FunctionTerm*> chain;
  // With cell(a, cell(b, nil)) the loop scans a and stores the outer cell, then stops at the inner
  // one because nil has no arguments. Every stored cell has had all but its last argument scanned.
  for (;;) {
    FunctionTerm* next = nextCell(function);
    if (!next || !next->giveArguments() || next->giveArguments()->empty()) break;
    leda_list<Path*>* arguments = function->giveArguments();
    for (auto item = arguments->first(); item != arguments->last(); item = arguments->succ(item))
      scan(arguments->inf(item));
    chain.push_back(function);
    function = next;
  }
  // The last cell is walked as an ordinary term: b, nil, then its hook with 2.
  scan(function->giveArguments());
  transpose(function, lengthOf(function->giveArguments()));
  // The stored cells close from the inside out, each after its last argument is complete.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) transpose(*it, lengthOf((*it)->giveArguments()));
}

}  // namespace tarno
