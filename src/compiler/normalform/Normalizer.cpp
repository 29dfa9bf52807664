// The normaliser's rule level: binding it to a program, atomizing programs
// and rules, spreading negated conjunctions over auxiliary predicates and
// alternative rules, and its shell commands. The term level is in
// Atomization.cpp.
#include "compiler/normalform/Normalizer.h"

#include <vector>

#include "compiler/analysis/SemanticAnalyser.h"
#include "compiler/normalform/ProgramDriver.h"
#include "language/FLiteralList.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/PTerm.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/HelpPage.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// Holds the arguments that the class's errors have in common, so that the definitions below differ
// only in number, identifier and message.
Error normalizerError(int number, const char* id, const char* message) {
  return Error(13, number, Error::RealError, id, message, "Normalizer", " ");
}

const HelpEntry normalizerHelp[] = {
    {"help", {}},
    {"isA@(string)", {"string : classname", "returns  1 (object belongs to class)  or  0"}},
    {"print", {"prints type of instance"}},
    {"showProgram", {"prints FProgram of the Normalizer if exist"}},
    {"getProgram", {"defines actual FProgram as source"}},
    {"giveProgram", {"returns Pointer to actual normalized Program"}},
    {"atomize", {"defines the new normalized FProgram"}},
};

// A new literal list holding the same literals (one more reference each).
FLiteralList* shallowCopy(FLiteralList* list) {
  // A null list, or one without a value, gives an empty copy, so callers can append to the result
  // without a test of their own.
  auto* copy = new FLiteralList();
  if (list && list->giveValue())
    for (FLiteral* literal : *list->giveValue()) copy->append(literal);
  return copy;
}

// Gives back one reference per rule and empties the list, but does not delete the list object; a
// list made with new still needs its own delete, as in atomize().
void releaseRules(leda_list<FRule*>& rules) {
  for (FRule* rule : rules) MemoryManager::release(rule);
  rules.clear();
}

}  // namespace

const Error Normalizer::NoOwnFProgram =
    normalizerError(111, "NoOwnFProgram", "There isn't any own FProgram for Normalizer.");
const Error Normalizer::NoFLogInterp = normalizerError(112, "NoFLogInterp", "Haven't got any FLogicInterpreter.");
const Error Normalizer::BadRuleType = normalizerError(113, "BadRuleType", "Unexpected Rule-Type.");
const Error Normalizer::NegatedRule = normalizerError(114, "NegatedRule", "Unhandled Negation in body of a rule.");
const Error Normalizer::MultiResult =
    normalizerError(115, "MultiResult", "Multivalued path-expression at result-position of method.");
const Error Normalizer::ObscureBody =
    normalizerError(116, "ObscureBody", "Semantically obscure rule with negation deleted ! ");
const Error Normalizer::NoAtomFProgram =
    normalizerError(117, "NoAtomFProgram", "There isn't any atomized FProgram for Normalizer.");

Normalizer::Normalizer(ProgramDriver* driver) : interpreter(MemoryManager::lock(driver)), analyser(new SemanticAnalyser()) {}

Normalizer::Normalizer(FProgram* program) : program(MemoryManager::lock(program)), analyser(new SemanticAnalyser()) {
  // The parameter hides the member of the same name here. Without a program symbols stays null,
  // and atomize() then turns to getProgram(), which has no driver to ask and reports that.
  if (program) symbols = MemoryManager::lock(program->giveSymbols());
}

Normalizer::~Normalizer() {
  MemoryManager::release(symbols);
  MemoryManager::release(program);
  MemoryManager::release(atomizedProgram);
  MemoryManager::release(ruleVariables);
  MemoryManager::release(writtenVariables);
  MemoryManager::release(analyser);
  MemoryManager::release(interpreter);
}

// ---- shell ----

const Command<Normalizer> Normalizer::commands[] = {
    {"help", quietArgs(), [](Normalizer& self, CommandCall&) -> FLSysObject* {
       self.help();
       return self.lockedSelf();
     }},
    {"print", quietArgs(), [](Normalizer& self, CommandCall&) -> FLSysObject* {
       systemChannel << "aNormalizer" << std::endl;
       return self.lockedSelf();
     }},
    {"showProgram", quietArgs(), [](Normalizer& self, CommandCall&) -> FLSysObject* {
       self.showProgram();
       return self.lockedSelf();
     }},
    {"getProgram", quietArgs(), [](Normalizer& self, CommandCall&) -> FLSysObject* {
       if (!self.getProgram()) return nullptr;
       systemChannel << "FProgram successfully copied ! " << std::endl;
       return self.lockedSelf();
     }},
    {"giveProgram", quietArgs(), [](Normalizer& self, CommandCall&) -> FLSysObject* {
       // giveProgram() only lends its result, so the command takes a reference for the shell.
       return MemoryManager::lock(self.giveProgram());
     }},
    {"atomize", quietArgs(), [](Normalizer& self, CommandCall&) -> FLSysObject* {
       // A failed run prints no message, yet the command still answers the normaliser itself.
       if (self.atomize()) systemChannel << "FProgram atomized ! " << std::endl;
       return self.lockedSelf();
     }},
};

std::span<const Command<FLSysObject>> Normalizer::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("FLogicInterpreter"), [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         // The cast relies on the class named in this entry's argument pattern.
         return new Normalizer(static_cast<ProgramDriver*>(call.checked[0]));
       }},
  };
  return table;
}

FLSysObject* Normalizer::methodCall(const std::string& name, ArgList* arguments) {
  // The class's own table is asked first; a name it does not answer goes on to the base class.
  if (auto answer = runCommand<Normalizer>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

int Normalizer::isA(const std::string& className) const {
  return className == "Normalizer" ? 1 : FLSysObject::isA(className);
}

FLSysObject* Normalizer::help() {
  writeHelp(helpChannel,
            {.className = "Normalizer", .entries = normalizerHelp, .standard = {}, .closing = "\n\n\n"});
  return this;
}

// ---- the program ----

Normalizer* Normalizer::getProgram() {
  if (!interpreter) {
    CentralErrorHandler.Report(NoFLogInterp);
    return nullptr;
  }
  MemoryManager::release(program);
  program = MemoryManager::lock(interpreter->program(nullptr));
  // A driver that has no current program is not an error: the call succeeds with program null,
  // which is why atomize() tests program again afterwards.
  if (!program) return this;
  if (!program->giveParsetree()) {
    CentralErrorHandler.Report(NoOwnFProgram);
    return nullptr;
  }
  // The symbol table must change together with the program, since auxiliary predicates are named
  // in it.
  MemoryManager::release(symbols);
  symbols = MemoryManager::lock(program->giveSymbols());
  return this;
}

Normalizer* Normalizer::showProgram() {
  if (!atomizedProgram) {
    CentralErrorHandler.Report(NoAtomFProgram);
    return nullptr;
  }
  atomizedProgram->display(answerChannel);
  return this;
}

FProgram* Normalizer::giveProgram() const { return atomizedProgram; }

int Normalizer::check_Semantic() { return analyser->analyse(program, symbols); }

Normalizer* Normalizer::atomize() {
  // The driver is asked only while something is missing. A program that is already bound is used
  // again, so after a change in the driver getProgram() has to be called first.
  if (!program || !symbols) getProgram();
  // The driver's placeholder has neither rules nor table: nothing to atomize.
  if (!program || !program->giveParsetree() || !symbols) return nullptr;
  // This test has to come before the release below, or a program that fails it would cost the
  // caller the earlier result.
  if (!check_Semantic()) return nullptr;

  MemoryManager::release(atomizedProgram);
  // The new program is built on the same symbol table as the source, so the predicates that
  // create_Predicate enters there while rules are atomized belong to its table too.
  atomizedProgram = new FProgram(new leda_list<FRule*>(), symbols);
  atomizedProgram->setInheritance(program->giveInheritance());
  for (FProgram::item it = program->first(); it; it = program->succ(it)) {
    FRule* rule = nullptr;
    int kind = program->analyze(it, rule);
    if (kind == FRule::Fact || kind == FRule::Rule) {
      // One source rule may give several rules or, when its negation cannot be handled, none; the
      // list itself is not null in either case.
      leda_list<FRule*>* rules = atomize(rule);
      for (FRule* produced : *rules) atomizedProgram->append(produced);
      // The program has its own references by now, so those that came with the list are given
      // back.
      releaseRules(*rules);
      delete rules;
    } else if (kind == FRule::Query || kind == FRule::Facts) {
      // A run's facts are atoms already: the atomized program shares it.
      atomizedProgram->append(rule);
    } else {
      // An item of another kind is reported and left out; the loop goes on and the call still
      // succeeds.
      CentralErrorHandler.Report(BadRuleType);
    }
  }
  return this;
}

// ---- rules ----

SymTab* Normalizer::giveRuleVars() const { return ruleVariables; }

void Normalizer::setRuleVars(SymTab* table) {
  if (!table) return;
  MemoryManager::release(ruleVariables);
  // Fresh variables are entered into ruleVariables, so working on a copy keeps them out of the
  // caller's table.
  ruleVariables = new SymTab(*table);
}

SymTab* Normalizer::ruleTable() {
  if (!ruleVariables) ruleVariables = new SymTab();
  return ruleVariables;
}

FRule* Normalizer::produce(FTermList* head, FLiteralList* body) {
  // The table is passed as it stands at the moment of the call, so the terms should be atomized,
  // and their fresh variables entered, before a rule is produced.
  return new FRule(head, body, ruleVariables, "norm", 0, true);
}

// Replaces one rule in three steps: the head is split into atoms, the positive literals become one
// list of body atoms, and the negated literals are handed to the overload below. For example, q(X)
// with the body r(X.a) becomes q(X) with the body X[a->V], r(V), where V is fresh. A null rule
// gives an empty list.
leda_list<FRule*>* Normalizer::atomize(FRule* rule) {
  auto* result = new leda_list<FRule*>();
  if (!rule) return result;
  // A fact that is a list of atoms already is its own atomized form: the
  // produced fact shares its head rather than a copy of every term, and
  // has no variables table until one is asked for.
  if (isAtomicFact(rule)) {
    result->append(new FRule(rule->giveHead(), nullptr, nullptr, "norm", 0, true));
    return result;
  }
  MemoryManager::release(ruleVariables);
  // The rule's own table is used, not a copy, so fresh variables are entered into the source
  // rule's table.
  ruleVariables = rule->giveVariables() ? MemoryManager::lock(rule->giveVariables()) : new SymTab();
  MemoryManager::release(writtenVariables);
  // This snapshot must be taken before the first atomizing call. Later the fresh variables are in
  // ruleVariables as well, and only the snapshot still tells them from the written ones.
  writtenVariables = new SymTab(*ruleVariables);

  // A head term with a path stays whole: split into atoms, its path's object
  // would be a fresh variable that nothing binds, and the head would insert
  // nothing.
  auto heads = ManagedRef<FTermList>::adopt(new FTermList());
  FTermList* written = rule->giveHead();
  for (FTermList::item it = written ? written->first() : nullptr; it; it = written->succ(it)) {
    FTerm* term = written->contents(it);
    auto atoms = ManagedRef<FTermList>::adopt(new FTermList());
    // Only the collected atoms matter here; the answered standing term is released at once.
    MemoryManager::release(atomize(term, atoms.get()));
    bool fresh = false;
    for (FTermList::item a = atoms->first(); a; a = atoms->succ(a))
      if (!check_Vars(writtenVariables, atoms->contents(a))) fresh = true;
    // X.a[b->c] splits into X[a->V] and V[b->c]; V is not among the written variables, so the
    // whole term is kept. X[a->b; c->d] brings in no new variable and is replaced by its two
    // atoms.
    if (fresh) {
      heads->append(term);
      continue;
    }
    for (FTermList::item a = atoms->first(); a; a = atoms->succ(a)) heads->append(atoms->contents(a));
  }
  if (rule->analyze() == FRule::Fact) {
    // A fact stays a single rule with all its head atoms, whereas a rule with a body is split into
    // one rule per head atom.
    result->append(produce(heads.get(), nullptr));
    return result;
  }

  // Negated literals are set apart so that they come after all positive atoms in the produced
  // bodies, wherever they were written.
  auto negated = ManagedRef<FLiteralList>::adopt(new FLiteralList());
  auto positive = ManagedRef<FLiteralList>::adopt(new FLiteralList());
  for (FLiteral* literal : *rule->giveBody()->giveValue())
    (literal->giveNegation() ? negated : positive)->append(literal);

  auto body = ManagedRef<FLiteralList>::adopt(new FLiteralList());
  if (!positive->isempty()) {
    auto atoms = ManagedRef<FTermList>::adopt(new FTermList());
    // All positive literals share one atom list, because a bare molecule over a variable is judged
    // by the atoms collected before it, including those of earlier literals.
    atomize(positive.get(), atoms.get());
    for (FTermList::item it = atoms->first(); it; it = atoms->succ(it)) {
      auto literal = ManagedRef<FLiteral>::adopt(new FLiteral(atoms->contents(it), false, false));
      body->append(literal.get());
    }
  }

  if (negated->isempty()) {
    for (FTermList::item it = heads->first(); it; it = heads->succ(it)) {
      auto head = ManagedRef<FTermList>::adopt(new FTermList(heads->contents(it)));
      result->append(produce(head.get(), body.get()));
    }
    return result;
  }
  if (leda_list<FRule*>* rules = atomize(negated.get(), heads.get(), body.get())) {
    // The references move from one list to the other, so only the list object is deleted. A null
    // answer means the rule was dropped, and result stays empty.
    for (FRule* produced : *rules) result->append(produced);
    delete rules;
  }
  return result;
}

// Starts with one rule per head atom over the positive body, then lets each negated literal
// replace every current rule by its alternatives. A conjunction fails when any part of it fails,
// so the alternatives multiply: one head with two literals of 2 and 3 alternatives gives 6 rules,
// plus the auxiliary ones.
leda_list<FRule*>* Normalizer::atomize(FLiteralList* negated, FTermList* heads, FLiteralList* body) {
  leda_list<FRule*> current;
  for (FTermList::item it = heads->first(); it; it = heads->succ(it)) {
    auto head = ManagedRef<FTermList>::adopt(new FTermList(heads->contents(it)));
    auto copy = ManagedRef<FLiteralList>::adopt(shallowCopy(body));
    current.append(produce(head.get(), copy.get()));
  }
  // A negated literal's own path variables are not the rule's: an atom that
  // uses one is evaluated inside an auxiliary predicate or after the atoms
  // that bind it, never negated with the variable unbound.
  SymTab* written = writtenVariables ? writtenVariables : ruleVariables;
  std::vector<FRule*> auxiliaries;
  // Gives back everything built so far and answers null for the caller to return. It is used only
  // before next exists, so current and auxiliaries are all there is to release.
  auto dropRule = [&]() {
    releaseRules(current);
    for (FRule* aux : auxiliaries) MemoryManager::release(aux);
    if (reportDroppedRules) CentralErrorHandler.Report(ObscureBody);
    return nullptr;
  };

  for (FLiteral* literal : *negated->giveValue()) {
    // The body is wrapped again without its negation, because atomizing a negated literal only
    // reports NegatedRule.
    auto positive = ManagedRef<FLiteral>::adopt(new FLiteral(literal->giveBody(), false, false));
    auto atoms = ManagedRef<FTermList>::adopt(new FTermList());
    MemoryManager::release(atomize(positive.get(), atoms.get()));
    // With no atom there is nothing to negate. This happens for a negated bare molecule over a
    // variable, since each literal starts with an empty atom list and nothing in it binds the
    // variable.
    if (atoms->empty()) return dropRule();

    // Safe atoms bind their variables by themselves; SL holds those that
    // also use variables the rule does not know, U and UL the unsafe ones.
    std::vector<FTerm*> safe, safeOutside, unsafeInside, unsafeOutside;
    for (FTermList::item it = atoms->first(); it; it = atoms->succ(it)) {
      FTerm* atom = atoms->contents(it);
      bool inside = check_Vars(written, atom) != 0;
      // No literals are passed, so the atom has to be safe by itself; what the positive body binds
      // does not count here.
      if (check_Safety(atom, nullptr)) {
        safe.push_back(atom);
        if (!inside) safeOutside.push_back(atom);
      } else {
        (inside ? unsafeInside : unsafeOutside).push_back(atom);
      }
    }

    ManagedRef<FTerm> negatedAtom;
    // A single safe atom that uses only the rule's variables can be negated as it is. Otherwise
    // the safe atoms become the body of an auxiliary rule, and variables the rule does not know
    // stay local to it.
    if (safe.size() == 1 && check_Vars(written, safe.front())) {
      negatedAtom = ManagedRef<FTerm>(safe.front());
    } else if (!safe.empty()) {
      auto all = ManagedRef<FTermList>::adopt(new FTermList());
      for (FTerm* atom : safe) all->append(atom);
      // Only variables in written become arguments. For r(X.a) with the atoms X[a->V] and r(V),
      // both safe, the predicate is over X alone: V is bound inside the auxiliary rule and the
      // negation reads "no such V exists".
      negatedAtom = ManagedRef<FTerm>::adopt(create_Predicate(all.get(), written));
      auto auxBody = ManagedRef<FLiteralList>::adopt(new FLiteralList());
      for (FTerm* atom : safe) {
        auto lit = ManagedRef<FLiteral>::adopt(new FLiteral(atom, false, false));
        auxBody->append(lit.get());
      }
      auto auxHead = ManagedRef<FTermList>::adopt(new FTermList(negatedAtom.get()));
      auxiliaries.push_back(produce(auxHead.get(), auxBody.get()));
    }

    // One alternative per part of the conjunction that may fail.
    leda_list<FRule*> next;
    for (FRule* rule : current) {
      auto alternative = [&](const std::vector<FTerm*>& positives, FTerm* failing) {
        // Each alternative extends its own copy of the body, so the others still start from the
        // unextended rule.
        auto extended = ManagedRef<FLiteralList>::adopt(shallowCopy(rule->giveBody()));
        for (FTerm* atom : positives) {
          auto lit = ManagedRef<FLiteral>::adopt(new FLiteral(atom, false, false));
          extended->append(lit.get());
        }
        auto lit = ManagedRef<FLiteral>::adopt(new FLiteral(failing, true, false));
        extended->append(lit.get());
        next.append(produce(rule->giveHead(), extended.get()));
      };
      // Take the negated less(X.a, Y), where less needs bound arguments: X[a->V] is safe and
      // less(V, Y) is not. One alternative negates the auxiliary predicate over X, for the case
      // that no V exists; the other adds X[a->V] positively and then negates less(V, Y), so V is
      // bound when the test is made. As atoms is not empty, each rule gets at least one
      // alternative.
      if (negatedAtom) alternative({}, negatedAtom.get());
      for (FTerm* atom : unsafeInside) alternative({}, atom);
      for (FTerm* atom : unsafeOutside) alternative(safeOutside, atom);
    }
    // The old rules may go only now, since the alternatives were built from their heads and
    // bodies. The references in next then pass to current.
    releaseRules(current);
    current = next;
  }

  auto* result = new leda_list<FRule*>();
  // Auxiliary rules are placed ahead of the rules that negate their predicates, the one made last
  // coming first.
  for (FRule* aux : auxiliaries) result->push(aux);
  for (FRule* rule : current) result->append(rule);
  return result;
}

// ---- auxiliary predicates and checks ----

namespace {

// A normaliser without a program names its predicates in the rule's table.
PTerm* predicateOver(SymTab* symbols, leda_list<Path*>* arguments) {
  // A new symbol is made for every call, with the number of arguments as its arity. That may be 0,
  // when the atoms share no variable with the rule.
  FSymbol predicate = symbols->createNewSymbol(InternalName::PredicateSym, arguments->length());
  auto* atom = new PTerm(predicate, arguments, 0, 0);
  // The term holds its own references now.
  for (Path* argument : *arguments) MemoryManager::release(argument);
  return atom;
}

}  // namespace

PTerm* Normalizer::create_Predicate(FTermList* atoms, SymTab* table) {
  leda_list<FSymbol> taken;
  auto* arguments = new leda_list<Path*>();
  for (FTermList::item it = atoms->first(); it; it = atoms->succ(it)) {
    FTerm* atom = atoms->contents(it);
    if (!atom) continue;
    leda_list<FSymbol>* vars = atom->giveVars();
    for (const FSymbol& v : *vars) {
      // Skips variables already taken and those the table does not know, for which getName answers
      // "NULL"; without a table no variable is taken. The atoms X[a->V] and s(X, Y), with X and Y
      // known, give the arguments X, Y.
      if (taken.search(v) || !table || table->getName(v) == "NULL") continue;
      taken.append(v);
      arguments->append(new FVar(v));
    }
    delete vars;
  }
  return predicateOver(symbols ? symbols : ruleTable(), arguments);
}

PTerm* Normalizer::create_Predicate(FTerm* term) {
  auto* arguments = new leda_list<Path*>();
  if (term) {
    leda_list<FSymbol>* vars = term->giveVars();
    // No table filters the variables here, unlike in the overload above; a null term gives a
    // predicate without arguments.
    for (const FSymbol& v : *vars) arguments->append(new FVar(v));
    delete vars;
  }
  return predicateOver(symbols ? symbols : ruleTable(), arguments);
}

// A null term or one without variables counts as known, even without a table; with a null table
// any variable makes the answer 0.
int Normalizer::check_Vars(SymTab* table, FTerm* term) {
  if (!term) return 1;
  leda_list<FSymbol>* vars = term->giveVars();
  int known = 1;
  for (const FSymbol& v : *vars)
    if (!table || table->getName(v) == "NULL") known = 0;
  delete vars;
  return known;
}

}  // namespace tarno
