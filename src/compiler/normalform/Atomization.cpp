// The normaliser's term level: each operation appends the atoms a node of
// the program representation stands for and answers the term that stands
// for its value inside an enclosing atom. A node's atoms follow the atoms of
// its parts; a path step's fresh variable is made before its left path is
// atomized, so along X.a.b the outer step has the smaller number.
#include <vector>

#include "compiler/PtnScanner.h"
#include "compiler/normalform/Normalizer.h"
#include "language/ArithmeticExpr.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/MSpec.h"
#include "language/PTerm.h"
#include "language/Reference.h"
#include "language/SSpec.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

using Kind = PtnScanner::NodeKind;

// The kind that decides a node's atomization; the Wexa molecule and step
// carry tags of their own and count as their F-Logic forms.
Kind atomKind(FTerm* term) {
  Kind kind = PtnScanner::kindOf(term);
  if (kind != Kind::Other) return kind;
  if (dynamic_cast<FMolecule*>(term)) return Kind::Molecule;
  if (dynamic_cast<Reference*>(term)) return Kind::Step;
  if (dynamic_cast<PTerm*>(term)) return Kind::Predicate;
  return Kind::Other;
}

// Appends a new atom; the list holds its only reference.
void appendAtom(FTermList* atoms, FTerm* atom) {
  atoms->append(atom);
  MemoryManager::release(atom);
}

FMolecule* methodAtom(Path* host, Spec* spec) {
  leda_list<Spec*> specs;
  specs.append(spec);
  auto* atom = new FMolecule(host, nullptr, &specs, InhNone);
  MemoryManager::release(spec);
  return atom;
}

void releasePaths(leda_list<Path*>* list) {
  if (!list) return;
  for (Path* p : *list) MemoryManager::release(p);
  delete list;
}

// A constant: an identifier term without arguments, which atomizing keeps
// as it is.
bool isConstant(Path* path) {
  if (!path || PtnScanner::kindOf(path) != Kind::Function || path->isEnclosed() || path->giveResult()) return false;
  return !static_cast<FunctionTerm*>(path)->giveArguments();
}

bool allConstant(leda_list<Path*>* paths) {
  if (!paths) return true;
  for (Path* path : *paths)
    if (!isConstant(path)) return false;
  return true;
}

// A head term that atomizes into a term equal to itself: a predicate over
// constants, or a molecule of a constant with one method specification
// whose method, arguments and single value are constants.
bool isAtom(FTerm* term) {
  if (!term) return false;
  const Kind kind = PtnScanner::kindOf(term);
  if (kind == Kind::Predicate) {
    auto* predicate = static_cast<PTerm*>(term);
    return predicate->getSeparator1() == 0 && predicate->getSeparator2() == 0 &&
           allConstant(predicate->giveArguments());
  }
  if (kind != Kind::Molecule) return false;
  auto* molecule = static_cast<FMolecule*>(term);
  leda_list<Spec*>* specs = molecule->giveProperties();
  if (molecule->isEnclosed() || molecule->giveResult() || molecule->giveSuperclass() || molecule->giveFilter() ||
      molecule->giveInheritance() != InhNone || !isConstant(molecule->giveLeftPath()) || !specs ||
      specs->size() != 1)
    return false;
  Spec* spec = specs->head();
  if (!spec || !isConstant(spec->giveMethod()) || !allConstant(spec->giveArguments())) return false;
  const Kind specKind = PtnScanner::kindOf(spec);
  if (specKind == Kind::SingleSpec) return isConstant(static_cast<SSpec*>(spec)->giveValue());
  if (specKind != Kind::MultiSpec) return false;
  leda_list<Path*>* values = static_cast<MSpec*>(spec)->giveValues();
  return values && values->size() == 1 && isConstant(values->head());
}

}  // namespace

bool Normalizer::isAtomicFact(FRule* rule) {
  if (!rule || rule->analyze() != FRule::Fact) return false;
  FTermList* head = rule->giveHead();
  for (FTermList::item it = head->first(); it; it = head->succ(it))
    if (!isAtom(head->contents(it))) return false;
  return true;
}

void Normalizer::atomize(FTermList* terms, FTermList* atoms) {
  if (!terms) return;
  for (FTermList::item it = terms->first(); it; it = terms->succ(it))
    MemoryManager::release(atomize(terms->contents(it), atoms));
}

void Normalizer::atomize(FLiteralList* literals, FTermList* atoms) {
  if (!literals) return;
  for (FLiteral* literal = literals->giveFirst(); literal; literal = literals->giveNext())
    MemoryManager::release(atomize(literal, atoms));
}

FTerm* Normalizer::atomize(FLiteral* literal, FTermList* atoms) {
  if (!literal) return nullptr;
  if (literal->giveNegation()) {
    CentralErrorHandler.Report(NegatedRule);
    return nullptr;
  }
  return atomize(literal->giveBody(), atoms);
}

FTerm* Normalizer::atomize(FTerm* term, FTermList* atoms) {
  if (!term) return nullptr;
  if (atomKind(term) == Kind::Predicate) {
    atomize(static_cast<PTerm*>(term), atoms);
    return MemoryManager::lock(term);
  }
  if (auto* path = dynamic_cast<Path*>(term)) return standing(path, atoms);
  return MemoryManager::lock(term);
}

Path* Normalizer::standing(Path* path, FTermList* atoms) {
  if (!path) return nullptr;
  switch (atomKind(path)) {
    case Kind::Molecule: return atomize(static_cast<FMolecule*>(path), atoms);
    case Kind::Step: return atomize(static_cast<Reference*>(path), atoms);
    case Kind::Function: return atomize(static_cast<FunctionTerm*>(path), atoms);
    case Kind::Arithmetic: return atomize(static_cast<ArithmeticExpr*>(path), atoms);
    default: return MemoryManager::lock(path);
  }
}

Path* Normalizer::atomize(FMolecule* molecule, FTermList* atoms) {
  // Only the atoms collected before this molecule decide whether a bare
  // molecule over a variable is bound.
  ManagedRef<FLiteralList> context;
  if (!atoms->empty()) {
    context = ManagedRef<FLiteralList>::adopt(new FLiteralList());
    for (FTermList::item it = atoms->first(); it; it = atoms->succ(it)) {
      auto literal = ManagedRef<FLiteral>::adopt(new FLiteral(atoms->contents(it), false, false));
      context->append(literal.get());
    }
  }
  InheritanceType kind = molecule->giveInheritance();
  leda_list<Spec*>* specs = molecule->giveProperties();
  Path* host = standing(molecule->giveLeftPath(), atoms);
  auto cls = ManagedRef<Path>::adopt(standing(molecule->giveSuperclass(), atoms));
  if (cls) appendAtom(atoms, new FMolecule(host, cls.get(), nullptr, kind));
  if (specs && !specs->empty())
    atomize(specs, host, atoms);
  else if (!cls && check_Safety(host, context.get()))
    appendAtom(atoms, new FMolecule(host, nullptr, nullptr, InhNone));
  return host;
}

void Normalizer::atomize(leda_list<Spec*>* specs, Path* host, FTermList* atoms) {
  for (Spec* spec : *specs) {
    if (!spec) continue;
    leda_list<Path*>* arguments = atomize(spec->giveArguments(), atoms);
    auto method = ManagedRef<Path>::adopt(standing(spec->giveMethod(), atoms));
    Axis axis = spec->giveAxis();
    ArrowType arrow = spec->giveTypeOfMethod();
    if (auto* single = dynamic_cast<SSpec*>(spec)) {
      auto value = ManagedRef<Path>::adopt(atomize(single, atoms));
      appendAtom(atoms, methodAtom(host, new SSpec(method.get(), axis, arguments, arrow, value.get())));
    } else {
      leda_list<Path*>* values = atomize(static_cast<MSpec*>(spec), atoms);
      if (values->empty()) {
        appendAtom(atoms, methodAtom(host, new MSpec(method.get(), axis, arguments, arrow, nullptr)));
      } else {
        for (Path* value : *values) {
          leda_list<Path*> one;
          one.append(value);
          appendAtom(atoms, methodAtom(host, new MSpec(method.get(), axis, arguments, arrow, &one)));
        }
      }
      releasePaths(values);
    }
    releasePaths(arguments);
  }
}

Path* Normalizer::atomize(Reference* step, FTermList* atoms) {
  auto method = ManagedRef<Path>::adopt(standing(step->giveMethod(), atoms));
  Axis axis = step->giveAxis();
  ArrowType arrow = step->giveArrow();
  leda_list<Path*>* arguments = atomize(step->giveArguments(), atoms);
  FVar* result = create_Var();
  auto host = ManagedRef<Path>::adopt(standing(step->giveLeftPath(), atoms));
  Spec* spec;
  if (arrow == ArFunc || arrow == ArFuncInherit || arrow == ArFuncSig) {
    spec = new SSpec(method.get(), axis, arguments, arrow, result);
  } else {
    leda_list<Path*> one;
    one.append(result);
    spec = new MSpec(method.get(), axis, arguments, arrow, &one);
  }
  appendAtom(atoms, methodAtom(host.get(), spec));
  releasePaths(arguments);
  return result;
}

void Normalizer::atomize(PTerm* term, FTermList* atoms) {
  leda_list<Path*>* arguments = atomize(term->giveArguments(), atoms);
  // The atom takes over the list and holds its own references.
  auto* atom = new PTerm(term->givePredicate(), arguments, 0, 0);
  if (arguments)
    for (Path* argument : *arguments) MemoryManager::release(argument);
  appendAtom(atoms, atom);
}

Path* Normalizer::atomize(FunctionTerm* term, FTermList* atoms) {
  if (!term->giveArguments()) return MemoryManager::lock(term);
  // A list nests in the last argument of its cells: the cells are taken in a
  // loop, their other arguments in the order the recursion would take, and
  // rebuilt from the end, so a list's length costs no stack.
  std::vector<std::pair<FunctionTerm*, leda_list<Path*>*>> cells;
  for (;;) {
    FunctionTerm* next = PtnScanner::nextCell(term);
    if (!next || !next->giveArguments()) break;
    leda_list<Path*>* arguments = term->giveArguments();
    auto* others = new leda_list<Path*>();
    for (auto item = arguments->first(); item != arguments->last(); item = arguments->succ(item))
      others->append(standing(arguments->inf(item), atoms));
    cells.emplace_back(term, others);
    term = next;
  }
  leda_list<Path*>* arguments = atomize(term->giveArguments(), atoms);
  Path* built = new FunctionTerm(term->giveValue(), arguments);
  for (Path* argument : *arguments) MemoryManager::release(argument);
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    it->second->append(built);
    Path* cell = new FunctionTerm(it->first->giveValue(), it->second);
    for (Path* argument : *it->second) MemoryManager::release(argument);
    built = cell;
  }
  return built;
}

Path* Normalizer::atomize(ArithmeticExpr* expr, FTermList* atoms) {
  // A long sum nests in its first operands: that chain is taken in a loop,
  // first operands before second ones as the recursion would, and rebuilt
  // from the inside out, so a sum's length costs no stack.
  std::vector<ArithmeticExpr*> chain{expr};
  while (chain.back()->firstOperand() && atomKind(chain.back()->firstOperand()) == Kind::Arithmetic)
    chain.push_back(static_cast<ArithmeticExpr*>(chain.back()->firstOperand()));
  Path* built = standing(chain.back()->firstOperand(), atoms);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto first = ManagedRef<Path>::adopt(built);
    auto second = ManagedRef<Path>::adopt(standing((*it)->secondOperand(), atoms));
    auto* rebuilt = new ArithmeticExpr(first.get(), second.get(), (*it)->giveOperator());
    rebuilt->enclInParant();
    built = rebuilt;
  }
  return built;
}

leda_list<Path*>* Normalizer::atomize(leda_list<Path*>* paths, FTermList* atoms) {
  if (!paths) return nullptr;
  auto* standingTerms = new leda_list<Path*>();
  for (Path* path : *paths) standingTerms->append(standing(path, atoms));
  return standingTerms;
}

Path* Normalizer::atomize(SSpec* spec, FTermList* atoms) { return standing(spec->giveValue(), atoms); }

leda_list<Path*>* Normalizer::atomize(MSpec* spec, FTermList* atoms) {
  auto* values = new leda_list<Path*>();
  if (spec->giveValues())
    for (Path* value : *spec->giveValues()) values->append(standing(value, atoms));
  return values;
}

FVar* Normalizer::create_Var() {
  return new FVar(ruleTable()->createNewSymbol(InternalName::Variable, 0));
}

int Normalizer::check_Safety(FTerm* term, FLiteralList* literals) {
  if (!term) return 0;
  set<FSymbol> bound;
  if (literals && !literals->isempty())
    for (FLiteral* literal = literals->giveFirst(); literal; literal = literals->giveNext())
      literal->calcSafeVars(bound, ruleVariables);
  return term->calcSafeVars(bound, ruleVariables) != 0;
}

}  // namespace tarno
