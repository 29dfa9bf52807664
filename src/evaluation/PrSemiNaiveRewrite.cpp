// The rewriting behind semi-naive evaluation: which new facts the object base
// records (the delta record) and the rule variants that read them.
#include <set>
#include <string>
#include <vector>

#include "access/OMAccess.h"
#include "compiler/PtnScanner.h"
#include "compiler/normalform/Normalizer.h"
#include "evaluation/PrSemiNaive.h"
#include "language/FLiteral.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FProgram.h"
#include "language/FactRun.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/MSpec.h"
#include "language/PTerm.h"
#include "language/SSpec.h"
#include "language/Spec.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/OM.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

// A missing argument list counts as arity 0, so "X[m -> V]" gets the same arity whether its list
// is null or empty.
int argumentCount(const Spec* spec) {
  leda_list<Path*>* arguments = spec->giveArguments();
  return arguments ? arguments->size() : 0;
}

// Guards the use of a specification's type as an index into arrays of delta::Categories entries; a
// type outside that range gets no method delta.
bool isValueCategory(int category) { return category >= 0 && category < delta::Categories; }

bool isSetCategory(int category) {
  return category == ArSet || category == ArAttr || category == ArSetInherit || category == ArAttrInherit;
}

// A set-valued specification without values ("X[m ->> {}]").
bool asksEmptySet(const Spec* spec) {
  if (!spec->isA("MSpec")) return false;
  leda_list<Path*>* values = static_cast<const MSpec*>(spec)->giveValues();
  return !values || values->empty();
}

// Null for a specification that is neither an MSpec nor an SSpec, which plainPath() accepts as an
// absent part.
Path* firstValue(const Spec* spec) {
  if (spec->isA("MSpec")) return static_cast<const MSpec*>(spec)->giveFirstValue();
  if (spec->isA("SSpec")) return static_cast<const SSpec*>(spec)->giveValue();
  return nullptr;
}

// A PTerm is refused first, whatever it answers for "FMolecule", so a non-null result can be used
// as a molecule without a further test.
FMolecule* asMolecule(FTerm* term) {
  return term && !term->isA("PTerm") && term->isA("FMolecule") ? static_cast<FMolecule*>(term) : nullptr;
}

// An atom that walks along an axis answers from parent links, memberships and
// closures of them, which no delta predicate records: a delta of its method
// would miss what a document stored meanwhile adds to its answers.
bool readsAlongAxis(FTerm* atom) {
  FMolecule* molecule = asMolecule(atom);
  if (!molecule || !molecule->giveProperties()) return false;
  for (Spec* spec : *molecule->giveProperties())
    if (spec && spec->giveAxis() != NoAxis) return true;
  return false;
}

// The variables of a literal that join it to others (don't-care variables never do).
std::vector<FSymbol> joinVariables(FLiteral* literal) {
  std::vector<FSymbol> found;
  leda_list<FSymbol>* variables = literal->giveVars();
  if (variables)
    for (const FSymbol& v : *variables)
      if (v.getType() == InternalName::Variable) found.push_back(v);
  // giveVars() leaves the list to its caller, so it is deleted here once the symbols are copied;
  // deleting null does nothing.
  delete variables;
  return found;
}

// A positive predicate atom reads stored tuples only and needs no binding
// from the literals before it: it may be evaluated earlier without changing
// answers. (Molecules stay in place: a method may act on its bound host.)
bool movable(FLiteral* literal) {
  if (literal->giveNegation()) return false;
  FTerm* term = literal->giveBody();
  return term && term->isA("PTerm") && !static_cast<PTerm*>(term)->isBuiltInPred();
}

// The rest of a delta rule's body after its leading literals, in the rule's
// order, except that an atom sharing no variable with the literals before it
// gives way to the first later atom that does. Without this the delta atom
// and an atom of another literal would be joined as a cross product (in
// "sg(X,Y) :- e(A,X), sg(A,B), e(B,Y)" the rule for the last atom reads
// delta_e(B,Y) first, then e(A,X), sharing nothing with it).
std::vector<FLiteral*> joinedOrder(const leda_list<FLiteral*>& leading, std::vector<ManagedRef<FLiteral>>& rest) {
  std::set<FSymbol, PrSemiNaive::SymbolLess> bound;
  auto bind = [&bound](FLiteral* literal) {
    for (const FSymbol& v : joinVariables(literal)) bound.insert(v);
  };
  auto joins = [&bound](FLiteral* literal) {
    for (const FSymbol& v : joinVariables(literal))
      if (bound.count(v)) return true;
    return false;
  };
  for (FLiteral* literal : leading) bind(literal);
  // These pointers are borrowed: `rest` holds the references and must outlive the returned order.
  std::vector<FLiteral*> order;
  std::vector<bool> taken(rest.size(), false);
  // Each pass takes exactly one literal, so an untaken one is left at the start of a pass and the
  // search for `next` stays inside the vector.
  for (std::size_t placed = 0; placed < rest.size(); ++placed) {
    std::size_t next = 0;
    while (taken[next]) ++next;
    // With delta_e(B,Y) leading and e(A,X), sg(A,B) as the rest, e(A,X) shares nothing with {B,Y}
    // while sg(A,B) shares B. So sg(A,B) is placed first and binds A, and e(A,X) then joins on it.
    // When no later atom joins, `next` stays where it is and the written order holds. A predicate
    // atom may overtake molecules and negated literals on its way forward.
    if (movable(rest[next].get()) && !joins(rest[next].get()))
      for (std::size_t later = next + 1; later < rest.size(); ++later)
        if (!taken[later] && movable(rest[later].get()) && joins(rest[later].get())) {
          next = later;
          break;
        }
    taken[next] = true;
    order.push_back(rest[next].get());
    bind(rest[next].get());
  }
  return order;
}

// A head term whose inserts are its own facts only: paths in it insert
// further method facts that the analysis cannot see.
bool plainPath(const Path* path) {
  // An absent part counts as plain, so callers can pass an optional superclass or value without
  // testing it.
  return !path || path->isA("FVar") || path->isA("IdTerm") || path->isA("FunctionTerm") ||
         path->isA("ArithmeticExpr");
}

// One path anywhere in the term is enough for false. analyseHead() then sets opaqueHeads, and
// mayChange() stops relying on the collected heads.
bool plainHeadTerm(FTerm* term) {
  if (term->isA("PTerm")) {
    leda_list<Path*>* arguments = static_cast<PTerm*>(term)->giveArguments();
    if (arguments)
      for (Path* argument : *arguments)
        if (!plainPath(argument)) return false;
    return true;
  }
  FMolecule* molecule = asMolecule(term);
  // A term of another kind is not understood here and so counts as not plain.
  if (!molecule) return false;
  if (!plainPath(molecule->giveLeftPath()) || !plainPath(molecule->giveSuperclass())) return false;
  if (leda_list<Spec*>* specs = molecule->giveProperties())
    for (Spec* spec : *specs) {
      if (!spec || !plainPath(spec->giveMethod())) return false;
      if (leda_list<Path*>* arguments = spec->giveArguments())
        for (Path* argument : *arguments)
          if (!plainPath(argument)) return false;
      // An MSpec can carry several values and each is checked; another specification has at most
      // the one that firstValue() finds.
      if (spec->isA("MSpec")) {
        if (leda_list<Path*>* values = static_cast<MSpec*>(spec)->giveValues())
          for (Path* value : *values)
            if (!plainPath(value)) return false;
      } else if (!plainPath(firstValue(spec))) {
        return false;
      }
    }
  return true;
}

// The functors of the symbols and function terms a term names (a symbol is
// a functor without arguments); numbers and strings are not collected.
class FunctorCollector : public QuietScanner {
 public:
  // The set is held by reference and must outlive the scan; functors are added to what it already
  // contains.
  explicit FunctorCollector(PrSemiNaive::SymbolSet& found) : found(found) {}

  void transpose(FunctionTerm* term, int) override {
    FSymbol functor = term->giveValue();
    if (functor.getType() == InternalName::FunctionSym) found.insert(functor);
  }

 private:
  PrSemiNaive::SymbolSet& found;
};

// A literal whose truth depends on whether the objects it names exist: a
// built-in ("=", a comparison) or a bare object test. Other atoms read
// stored facts, which the delta predicates record.
bool testsObjects(FLiteral* literal) {
  FTerm* term = literal->giveBody();
  if (!term) return false;
  if (term->isA("PTerm")) return static_cast<PTerm*>(term)->isBuiltInPred() != 0;
  FMolecule* molecule = asMolecule(term);
  // Neither a predicate nor a molecule leaves a bare term, which is true just when its object
  // exists.
  if (!molecule) return !term->isA("FMolecule");
  // A molecule without specifications and without a class says nothing about its host except that
  // it exists.
  return (!molecule->giveProperties() || molecule->giveProperties()->empty()) && !molecule->giveSuperclass();
}

// Built-ins are left out, so they get no delta predicate and do not count as names the program
// uses.
void addUserPredicate(PTerm* term, PrSemiNaive::SymbolSet& predicates) {
  FSymbol predicate = term->givePredicate();
  if (predicate.getType() != InternalName::BuiltInSym) predicates.insert(predicate);
}

}  // namespace

void PrSemiNaive::killDelta(delta* record) { delete record; }

// Files what a head can insert: its predicates and, for each value category, the arities of its
// methods. The result collects the kinds of class links as bits. A head "X[m@(a,b) -> V]" adds 2
// to the set of its category and raises maxArity to at least 2.
int PrSemiNaive::analyseHead(FTermList* head, CategorySets& heads, SymbolSet& predicates, int& maxArity) {
  int isaKinds = 0;
  if (!head) return 0;
  for (FTermList::item it = head->first(); it; it = head->succ(it)) {
    FTerm* term = head->contents(it);
    if (!term) continue;
    // Tested before the kinds are told apart, because a path in a predicate's argument inserts
    // hidden facts just as one in a molecule does.
    if (!plainHeadTerm(term)) opaqueHeads = 1;
    if (term->isA("PTerm")) {
      addUserPredicate(static_cast<PTerm*>(term), predicates);
      continue;
    }
    FMolecule* molecule = asMolecule(term);
    if (!molecule) continue;
    if (leda_list<Spec*>* specs = molecule->giveProperties())
      for (Spec* spec : *specs) {
        if (!spec) continue;
        int n = argumentCount(spec);
        if (n > maxArity) maxArity = n;
        int category = int(spec->giveTypeOfMethod());
        if (isValueCategory(category)) heads[category].insert(n);
      }
    if (molecule->giveSuperclass()) isaKinds |= int(molecule->giveInheritance());
  }
  return isaKinds;
}

// Files what positive body atoms read, in the same sets by category and arity that analyseHead()
// fills, so findDeltas() can intersect the two. Negated literals are skipped because makeRules()
// makes no variant for them. The result is 1 when some atom asks for a subclass link, which
// becomes newObjFlag.
int PrSemiNaive::analyseBody(FLiteralList* body, CategorySets& values, SymbolSet& predicates, CategorySets& empties,
                             int& maxArity) {
  int subclassAtom = 0;
  leda_list<FLiteral*>* literals = body ? body->giveValue() : nullptr;
  if (!literals) return 0;
  for (FLiteral* literal : *literals) {
    if (!literal || literal->giveNegation()) continue;
    FTerm* term = literal->giveBody();
    if (!term) continue;
    if (term->isA("PTerm")) {
      addUserPredicate(static_cast<PTerm*>(term), predicates);
      continue;
    }
    FMolecule* molecule = asMolecule(term);
    if (!molecule) continue;
    leda_list<Spec*>* specs = molecule->giveProperties();
    if (specs && !specs->empty()) {
      // The rules come from the atomized program, so the front specification stands for the whole
      // atom; deltaify() relies on the same.
      Spec* spec = specs->front();
      int n = argumentCount(spec);
      if (n > maxArity) maxArity = n;
      int category = int(spec->giveTypeOfMethod());
      // The empty-set test comes first, because such an atom has no value to put in a column and
      // needs a delta of its own shape.
      if (isSetCategory(category) && asksEmptySet(spec))
        empties[category].insert(n);
      else if (isValueCategory(category))
        values[category].insert(n);
    } else if (molecule->giveSuperclass() && molecule->giveInheritance() == InhSubclass) {
      subclassAtom = 1;
    }
  }
  return subclassAtom;
}

// Decides which new facts are worth recording: those that some body reads and, outside trigger
// mode, some head or an active layer can insert. It also overwrites the members that mayChange()
// and clashes() consult, so each record must be checked and rewritten before the next analysis
// runs.
delta* PrSemiNaive::findDeltas(FProgram* program, int triggerMode) {
  if (!program || !normalizer) return nullptr;
  FProgram* atomized = normalizer->giveProgram();
  if (!atomized) return nullptr;
  SymTab* symbols = program->giveSymbols();
  // Facts that active methods of a web access layer insert come from no head.
  const int activeLayer = access && access->isA("WebOMAccess") ? 1 : 0;

  auto* record = new delta();
  CategorySets heads, values, empties;
  SymbolSet headPredicates, bodyPredicates;
  int headKinds = 0;
  int maxArity = 0;
  opaqueHeads = 0;
  // Trigger mode does not look at the heads, so clearing the set there would lose functors that
  // namesMadeObject() still needs.
  if (!triggerMode) madeFunctors.clear();
  for (auto item = atomized->first(); item; item = atomized->succ(item)) {
    FRule* rule = nullptr;
    int kind = atomized->analyze(item, rule);
    // A run's facts derive their predicates, and its molecules values of
    // methods without arguments, single-valued or (in the Wexa form)
    // set-valued, which one molecule of each form tells.
    if (kind == FRule::Facts && !triggerMode) {
      auto* run = static_cast<FactRun*>(rule);
      for (const FSymbol& predicate : run->givePredicates()) headPredicates.insert(predicate);
      bool seen[2] = {false, false};
      run->forEach([&](const FactRun::Fact& fact) {
        if (!fact.isMolecule() || seen[fact.wexa]) return;
        seen[fact.wexa] = true;
        // The sample fact is wrapped as a head of its own, so analyseHead() files it the way it
        // files a rule's head.
        auto head = ManagedRef<FTermList>::adopt(new FTermList());
        auto term = ManagedRef<FTerm>::adopt(FactRun::makeTerm(fact));
        head->append(term.get());
        headKinds |= analyseHead(head.get(), heads, headPredicates, maxArity);
      });
    }
    if (kind != FRule::Fact && kind != FRule::Rule) continue;
    // In trigger mode the head sets stay empty and headKinds stays 0, so neither isaFlag nor
    // subclFlag gets set below.
    if (!triggerMode) headKinds |= analyseHead(rule->giveHead(), heads, headPredicates, maxArity);
    // Facts are stored before any body is answered; rule heads make their
    // objects in later rounds.
    if (!triggerMode && kind == FRule::Rule) {
      FunctorCollector collector(madeFunctors);
      collector.scan(rule->giveHead());
    }
    if (rule->giveBody())
      record->newObjFlag |= analyseBody(rule->giveBody(), values, bodyPredicates, empties, maxArity);
  }

  // With "path(X,Y) :- edge(X,Z), path(Z,Y)" and no head or fact of the program for edge, only
  // delta_path is named; edge cannot grow during the run.
  if (!triggerMode)
    for (const FSymbol& predicate : headPredicates)
      if (bodyPredicates.count(predicate))
        record->predDeltas.insert(predicate, symbols->getFSymbol("delta_" + symbols->getName(predicate),
                                                                 InternalName::InternalType(predicate.getType()),
                                                                 predicate.getArity()));
  // The columns are the method, the host and the n arguments: category 1 with one argument gives
  // "delta_emptyset_1^1" of arity 3.
  for (int k = 0; k < delta::Categories; ++k) {
    if (empties[k].empty() || triggerMode) continue;
    auto* table = new delta::ArityTable();
    for (int n : empties[k])
      if (heads[k].count(n) || activeLayer)
        table->insert(n, symbols->getFSymbol("delta_emptyset_" + std::to_string(k) + "^" + std::to_string(n),
                                             InternalName::PredicateSym, n + 2));
    // An empty table is dropped and the pointer left unset, which deltaify() reads as no delta for
    // this category.
    if (table->empty())
      delete table;
    else
      record->emptySetDeltas[k] = table;
  }
  // One column more than for empty sets, for the value: one argument gives arity 4. Trigger mode
  // takes every arity the bodies read, since inherited values come from no head.
  for (int k = 0; k < delta::Categories; ++k)
    for (int n : values[k])
      if (triggerMode || activeLayer || heads[k].count(n))
        record->methodDeltas[k].insert(n, symbols->getFSymbol("delta_" + std::to_string(k) + "^" + std::to_string(n),
                                                              InternalName::PredicateSym, n + 3));
  // A subclass link in a head sets both flags, since it makes headKinds non-zero as well.
  record->subclFlag = (headKinds & InhSubclass) || (activeLayer && !triggerMode) ? 1 : 0;
  record->isaFlag = headKinds != 0 || (activeLayer && !triggerMode) ? 1 : 0;
  // The delta is also needed when bodies merely ask for subclass links; deltaNames() has to test
  // the same two flags.
  if (record->newObjFlag || record->subclFlag)
    record->subclDelta = symbols->getFSymbol("delta_subcl", InternalName::PredicateSym, 2);
  if (record->isaFlag) record->isaDelta = symbols->getFSymbol("delta_isa", InternalName::PredicateSym, 2);
  record->maxArity = maxArity;

  // Kept for the rewriting that follows. The body predicates join programPredicates because a
  // delta name that a body merely reads would clash too.
  for (int k = 0; k < delta::Categories; ++k) producedMethods[k] = heads[k];
  producedPredicates = headPredicates;
  programPredicates = headPredicates;
  programPredicates.insert(bodyPredicates.begin(), bodyPredicates.end());
  producedIsa = headKinds;
  analysedInTriggerMode = triggerMode;
  // Active methods insert facts that no head shows, so stored atoms without a delta must count as
  // changeable.
  if (activeLayer) opaqueHeads = 1;
  return record;
}

PrSemiNaive::SymbolSet PrSemiNaive::deltaNames(const delta* record) {
  SymbolSet names;
  for (int k = 0; k < delta::Categories; ++k) {
    for (auto it : record->methodDeltas[k].items()) names.insert(record->methodDeltas[k].inf(it));
    if (record->emptySetDeltas[k])
      for (auto it : record->emptySetDeltas[k]->items()) names.insert(record->emptySetDeltas[k]->inf(it));
  }
  for (auto it : record->predDeltas.items()) names.insert(record->predDeltas.inf(it));
  // The two symbols are read only under the flags for which findDeltas() assigned them.
  if (record->isaFlag) names.insert(record->isaDelta);
  if (record->subclFlag || record->newObjFlag) names.insert(record->subclDelta);
  return names;
}

// A name the program uses clashes at once. Otherwise stored tuples decide: a non-empty delta_path
// clashes in the first run, but not once enableRecord() has entered it in madeDeltas. Without an
// object base just the first test applies.
bool PrSemiNaive::clashes(const delta* record) const {
  SymbolSet names = deltaNames(record);
  OM* om = access ? access->giveOM() : nullptr;
  for (const FSymbol& name : names) {
    if (programPredicates.count(name)) return true;
    if (!madeDeltas.count(name) && om && !om->predIsEmpty(name)) return true;
  }
  return false;
}

FProgram* PrSemiNaive::rewriteProgram(FProgram* program, delta* record) {
  if (!program || !record || !normalizer) return nullptr;
  auto* rewritten = new FProgram(nullptr, program->giveSymbols());
  for (auto item = program->first(); item; item = program->succ(item)) {
    FRule* rule = nullptr;
    // Facts are left out, because the first round over the whole program has already stored them.
    if (program->analyze(item, rule) == FRule::Rule) makeRules(rule, record, rewritten);
  }
  rewritten->setInheritance(program->giveInheritance());
  return rewritten;
}

// Asked for an atom that got no delta rule. True makes makeRules() keep the whole rule in every
// round, so doubtful cases answer true: a needless repetition costs time, while a wrong false
// would lose answers.
bool PrSemiNaive::mayChange(FTerm* atom, const delta* record) const {
  if (atom->isA("PTerm")) {
    auto* term = static_cast<PTerm*>(atom);
    FSymbol predicate = term->givePredicate();
    if (predicate.getType() == InternalName::BuiltInSym) {
      // An aggregate reads a whole relation: no delta restricts it.
      if (leda_list<Path*>* arguments = term->giveArguments())
        for (Path* argument : *arguments)
          if (argument && argument->isA("AggExpr")) return true;
      return false;
    }
    // In trigger mode the heads were not analysed and the search adds inherited method values, so
    // a predicate atom counts as unchanged unless the heads are opaque.
    return opaqueHeads || (!analysedInTriggerMode && producedPredicates.count(predicate));
  }
  FMolecule* molecule = asMolecule(atom);
  if (!molecule) return true;
  leda_list<Spec*>* specs = molecule->giveProperties();
  if (specs && !specs->empty()) {
    Spec* spec = specs->front();
    int category = int(spec->giveTypeOfMethod());
    // Signatures hold along subclass links and are no value facts.
    if (!isValueCategory(category)) return true;
    if (opaqueHeads || analysedInTriggerMode) return true;
    // Arity counts: heads that set a method without arguments do not make "X[m@(a) -> V]"
    // changeable.
    return producedMethods[category].count(argumentCount(spec)) > 0;
  }
  if (!molecule->giveSuperclass()) return true;  // an object test: any insert may make objects
  if (molecule->giveInheritance() == InhMember) return opaqueHeads || producedIsa != 0 || record->isaFlag;
  return true;
}

// A head "p(f(X))" puts f into madeFunctors. A body test "Z = f(a)" names f as well, so its answer
// may turn when a later round makes that object.
bool PrSemiNaive::namesMadeObject(FLiteral* literal) const {
  if (madeFunctors.empty() || !testsObjects(literal)) return false;
  SymbolSet named;
  FunctorCollector collector(named);
  collector.scan(literal->giveBody());
  for (const FSymbol& functor : named)
    if (madeFunctors.count(functor)) return true;
  return false;
}

// Makes one variant for each positive body atom that has a delta. "path(X,Z) :- path(X,Y),
// path(Y,Z)" gives two: delta_path(X,Y), path(Y,Z) and delta_path(Y,Z), path(X,Y). Both are
// needed, since the new fact may match either atom.
void PrSemiNaive::makeRules(FRule* rule, delta* record, FProgram* target) {
  if (!rule || !record || !target || !rule->giveBody()) return;
  leda_list<FLiteral*>* literals = rule->giveBody()->giveValue();
  if (!literals) return;
  // A test of an object a head makes turns true in the round that makes it,
  // which no delta predicate records: such a rule is answered whole.
  for (FLiteral* literal : *literals)
    if (literal && namesMadeObject(literal)) {
      target->append(rule);
      return;
    }
  // Variants are gathered apart from the target, because one atom that cannot be restricted makes
  // them all superfluous.
  auto variants = ManagedRef<FProgram>::adopt(new FProgram(nullptr, target->giveSymbols()));
  bool whole = false;
  int i = 0;
  for (FLiteral* literal : *literals) {
    if (literal && !literal->giveNegation()) {
      // Must precede the atomizing: getHelpVars() takes its symbols from this table, and
      // pushRule() gives it to the new rule.
      normalizer->setRuleVars(rule->giveVariables());
      auto atoms = ManagedRef<FTermList>::adopt(new FTermList());
      // Only the collected atoms are used; the reference the call returns is given back at once.
      MemoryManager::release(normalizer->atomize(literal->giveBody(), atoms.get()));
      int k = 0;
      for (FTermList::item it = atoms->first(); it; it = atoms->succ(it), ++k) {
        FTerm* atom = atoms->contents(it);
        if (readsAlongAxis(atom))
          whole = true;
        else if (!deltaify(atom, atoms.get(), i, k, rule, variants.get(), record) && mayChange(atom, record))
          whole = true;
      }
    }
    // Counts negated and null literals too, because pushRule() finds the replaced literal by its
    // place in the same list.
    ++i;
  }
  if (whole) {
    // A rule the deltas cannot restrict is answered whole in every round.
    target->append(rule);
    return;
  }
  // A rule whose atoms have no delta and cannot change adds nothing here: the first round has
  // given all its answers.
  for (auto item = variants->first(); item; item = variants->succ(item)) {
    FRule* variant = nullptr;
    variants->analyze(item, variant);
    if (variant) target->append(variant);
  }
}

// Tops the vector up to n variables with new symbols from the current rule's table, so they cannot
// meet a variable of the rule.
void PrSemiNaive::getHelpVars(int n) {
  SymTab* variables = normalizer->giveRuleVars();
  while (int(helpVars.size()) < n)
    helpVars.push_back(new FVar(variables->createNewSymbol(InternalName::Variable, 0)));
}

// Replaces one atom by a read of its delta predicate and returns 1 when at least one variant was
// made. A 0 means the record has no delta for the atom, and makeRules() then asks mayChange()
// whether that matters.
int PrSemiNaive::deltaify(FTerm* atom, FTermList* atoms, int literal, int position, FRule* rule,
                          FProgram* target, delta* record) {
  // getHelpVars() keeps what it finds, so variables left from an earlier rule would carry symbols
  // of another table.
  for (FVar* variable : helpVars) MemoryManager::release(variable);
  helpVars.clear();
  if (!atom) return 0;
  if (atom->isA("PTerm")) {
    auto* term = static_cast<PTerm*>(atom);
    auto it = record->predDeltas.lookup(term->givePredicate());
    if (!it) return 0;
    auto deltaAtom = ManagedRef<PTerm>::adopt(new PTerm(record->predDeltas.inf(it), *term));
    pushRule(literal, position, atoms, rule, target, deltaAtom.get(), nullptr, nullptr, {});
    return 1;
  }
  FMolecule* molecule = asMolecule(atom);
  if (!molecule) return 0;
  leda_list<Spec*>* specs = molecule->giveProperties();
  if (specs && !specs->empty()) {
    Spec* spec = specs->front();
    int category = int(spec->giveTypeOfMethod());
    if (!isValueCategory(category)) return 0;
    int n = argumentCount(spec);
    bool emptySet = asksEmptySet(spec);
    const delta::ArityTable* table = emptySet ? record->emptySetDeltas[category] : &record->methodDeltas[category];
    if (!table) return 0;
    auto it = table->lookup(n);
    if (!it) return 0;
    // The order must follow the columns counted in findDeltas(): method, host, arguments, value.
    // "X[m@(a) -> V]" is read as delta(m, X, a, V), and an empty-set atom stops after the
    // arguments.
    auto* arguments = new leda_list<Path*>;
    arguments->append(spec->giveMethod());
    arguments->append(molecule->giveLeftPath());
    if (leda_list<Path*>* own = spec->giveArguments())
      for (Path* argument : *own) arguments->append(argument);
    if (!emptySet) arguments->append(firstValue(spec));
    auto deltaAtom = ManagedRef<PTerm>::adopt(new PTerm(table->inf(it), arguments, 0, 0));
    pushRule(literal, position, atoms, rule, target, deltaAtom.get(), nullptr, nullptr, {});
    return 1;
  }
  Path* superclass = molecule->giveSuperclass();
  if (!superclass) return 0;
  Path* host = molecule->giveLeftPath();
  auto pair = [](const FSymbol& predicate, Path* first, Path* second) {
    auto* arguments = new leda_list<Path*>;
    arguments->append(first);
    arguments->append(second);
    return ManagedRef<PTerm>::adopt(new PTerm(predicate, arguments, 0, 0));
  };
  auto isa = [](Path* object, Path* cls, InheritanceType kind) {
    return ManagedRef<FMolecule>::adopt(new FMolecule(object, cls, nullptr, kind));
  };
  // For "X : C" a new membership gives delta_isa(X,V0), V0 :: C. If heads make subclass links, a
  // second variant covers an old member reached by a new link: delta_subcl(V0,V1), X : V0, V1 ::
  // C.
  if (molecule->giveInheritance() == InhMember) {
    if (!record->isaFlag) return 0;
    getHelpVars(2);
    pushRule(literal, position, atoms, rule, target, pair(record->isaDelta, host, helpVars[0]).get(),
             isa(helpVars[0], superclass, InhSubclass).get(), nullptr, {});
    if (record->subclFlag)
      pushRule(literal, position, atoms, rule, target, pair(record->subclDelta, helpVars[0], helpVars[1]).get(),
               isa(host, helpVars[0], InhMember).get(), isa(helpVars[1], superclass, InhSubclass).get(), {});
    return 1;
  }
  // For "X :: C" the new link may lie anywhere on the way up, so the variant reads
  // delta_subcl(V0,V1) and asks for X :: V0 below it and V1 :: C above it.
  if (molecule->giveInheritance() == InhSubclass) {
    if (!record->newObjFlag) return 0;
    getHelpVars(2);
    pushRule(literal, position, atoms, rule, target, pair(record->subclDelta, helpVars[0], helpVars[1]).get(),
             isa(host, helpVars[0], InhSubclass).get(), isa(helpVars[1], superclass, InhSubclass).get(), {});
    return 1;
  }
  return 0;
}

// Puts the delta atom first, then the extra atoms, then the rest of the body. With literals L0,
// L1, L2, where L1 splits into a0 and a1, replacing a0 gives delta, L0, a1, L2.
void PrSemiNaive::pushRule(int literal, int position, FTermList* atoms, FRule* rule, FProgram* target,
                           FTerm* deltaAtom, FTerm* extra1, FTerm* extra2, const std::vector<FTerm*>& further) {
  auto body = ManagedRef<FLiteralList>::adopt(new FLiteralList());
  auto add = [&body](FTerm* term, bool filter) {
    auto made = ManagedRef<FLiteral>::adopt(new FLiteral(term, false, filter));
    body->append(made.get());
  };
  add(deltaAtom, true);
  if (extra1) add(extra1, false);
  if (extra2) add(extra2, false);
  for (FTerm* term : further) add(term, false);
  int i = 0;
  for (FLiteral* own : *rule->giveBody()->giveValue()) {
    if (i++ != literal) {
      body->append(own);
      continue;
    }
    int k = 0;
    // The remaining atoms of the split literal take its place; the one at `position` is left out
    // because the delta atom answers for it.
    for (FTermList::item it = atoms->first(); it; it = atoms->succ(it))
      if (k++ != position) add(atoms->contents(it), false);
  }
  // Each variant gets its own copy of the head, so the program's rule and its variants do not
  // share head terms.
  auto head = ManagedRef<FTermList>::adopt(rule->giveHead() ? rule->giveHead()->deepCopy() : nullptr);
  // The source name marks the rule as made here; orderForJoins() and remembersRows() both go by
  // it.
  auto made = ManagedRef<FRule>::adopt(
      new FRule(head.get(), body.get(), normalizer->giveRuleVars(), deltaRuleSource, 0, false));
  target->append(made.get());
}

void PrSemiNaive::orderForJoins(FProgram* deltaProgram) {
  if (!deltaProgram) return;
  for (auto item = deltaProgram->first(); item; item = deltaProgram->succ(item)) {
    FRule* rule = nullptr;
    deltaProgram->analyze(item, rule);
    // Rules answered whole are the program's own: they keep their order.
    if (!rule || rule->fileName() != deltaRuleSource || !rule->giveBody()) continue;
    FLiteralList* body = rule->giveBody();
    leda_list<FLiteral*>* literals = body->giveValue();
    // With the delta atom and at most one other literal there is nothing to exchange.
    if (!literals || literals->size() < 3) continue;
    leda_list<FLiteral*> leading;
    // The references keep the literals alive while body->clear() empties the list that held them.
    std::vector<ManagedRef<FLiteral>> rest;
    for (FLiteral* literal : *literals) {
      if (leading.empty())
        leading.append(literal);
      else
        rest.emplace_back(literal);
    }
    auto first = ManagedRef<FLiteral>(leading.front());
    std::vector<FLiteral*> order = joinedOrder(leading, rest);
    body->clear();
    body->append(first.get());
    for (FLiteral* next : order) body->append(next);
  }
}

}  // namespace tarno
