/*
 * Extends naive evaluation by inheritance: once the rounds reach a fixpoint, trigger queries are
 * asked, and if one fires the rounds start again on the changed base. The triggers are headless
 * rules made from the data molecules in the bodies of the normalized program. Their answers are
 * thrown away; what counts is what the access layer notes between startSearch and stopSearch.
 * evaluate ends when a fixpoint fires no trigger, and retrieve repeats a query in the same way
 * until its answers were computed without one firing.
 */
#include "evaluation/NaiveEvalWithInherit.h"

#include "access/OMAccess.h"
#include "compiler/normalform/Normalizer.h"
#include "evaluation/Matcher.h"
#include "evaluation/algebra/Operand.h"
#include "language/FLiteral.h"
#include "language/FMolecule.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/Spec.h"
#include "runtime/ErrorHandler.h"
#include "runtime/Flags.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "runtime/StatisticHandler.h"
#include "runtime/Timer.h"

namespace tarno {

const Error NaiveEvalWithInherit::NoNormalizedProgram(
    4, 111, Error::RealError, "NoNormalizedProgram",
    "There isn't any normalized program for trigger finder due to previous error.", "NaiveEvalWithInherit", " ");

std::span<const Command<FLSysObject>> NaiveEvalWithInherit::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("Matcher", "OMAccess"),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         return new NaiveEvalWithInherit(static_cast<Matcher*>(call.checked[0]),
                                         static_cast<OMAccess*>(call.checked[1]));
       }},
  };
  return table;
}

// The access layer is referenced a second time, apart from the base class's reference, and the
// destructor gives this one back itself.
NaiveEvalWithInherit::NaiveEvalWithInherit(Matcher* matcher, OMAccess* access)
    : NaiveEval(matcher, access), triggerAccess(MemoryManager::lock(access)), triggerTimer(new Timer()) {}

NaiveEvalWithInherit::~NaiveEvalWithInherit() {
  clearTriggerList();
  MemoryManager::release(triggerTimer);
  MemoryManager::release(triggerAccess);
}

void NaiveEvalWithInherit::print(OutputChannel& channel) const { channel << "aNaiveEvalWithInherit"; }

int NaiveEvalWithInherit::isA(const std::string& className) const {
  return className == "NaiveEvalWithInherit" ? 1 : NaiveEval::isA(className);
}

void NaiveEvalWithInherit::resetEvaluation(int full) {
  NaiveEval::resetEvaluation(0);
  triggerCount = 0;
  if (matcher) matcher->clear();
  clearTriggerList();
  // The flag outlives an ordinary reset, because evaluate and tp only ever add to it: once a
  // program has used inheritance, later ones are evaluated with triggers until a full reset.
  if (full) inheritanceFlag = 0;
}

// ---- the trigger list ----

void NaiveEvalWithInherit::clearTriggerList() {
  // A query the matcher has compiled stays in its cache (referenced there)
  // until the matcher is cleared.
  for (FRule* query : triggerList) MemoryManager::release(query);
  triggerList.clear();
}

void NaiveEvalWithInherit::buildTriggers(FProgram* program) {
  auto made = ManagedRef<Normalizer>::adopt(new Normalizer(program));
  // The member only lends the normalizer to makeTriggerList. It is set back to null before made
  // goes out of scope and releases the object, so no dangling pointer stays behind.
  normalizer = made.get();
  normalizer->keepQuietOnDroppedRules();
  normalizer->atomize();
  makeTriggerList();
  normalizer = nullptr;
}

namespace {

// The molecule a body literal asks of a data method, or null.
FMolecule* dataAtom(FLiteral* literal) {
  FTerm* term = literal ? literal->giveBody() : nullptr;
  // PTerm is ruled out by its own test, ahead of the test for FMolecule and the cast that depends
  // on it.
  if (!term || term->isA("PTerm") || !term->isA("FMolecule")) return nullptr;
  auto* molecule = static_cast<FMolecule*>(term);
  leda_list<Spec*>* specs = molecule->giveProperties();
  if (!specs || specs->empty()) return nullptr;
  int type = int(specs->front()->giveTypeOfMethod());
  return type >= 0 && type <= 5 ? molecule : nullptr;
}

}  // namespace

// Keeps the list free of redundancy: no entry is subsumed by another, so each search asks as few
// queries as possible. If the list holds A and B and a new molecule subsumes both, both are
// removed and the new one takes their place; a molecule that an entry already subsumes is dropped.
void NaiveEvalWithInherit::makeTriggerList() {
  clearTriggerList();
  FProgram* atomized = normalizer ? normalizer->giveProgram() : nullptr;
  if (!atomized) {
    CentralErrorHandler.Report(NoNormalizedProgram);
    return;
  }
  for (auto item = atomized->first(); item; item = atomized->succ(item)) {
    FRule* rule = nullptr;
    if (atomized->analyze(item, rule) != FRule::Rule || !rule->giveBody()) continue;
    leda_list<FLiteral*>* body = rule->giveBody()->giveValue();
    if (!body) continue;
    for (FLiteral* literal : *body) {
      FMolecule* molecule = dataAtom(literal);
      if (!molecule) continue;
      bool dropped = false;
      for (auto it = triggerList.first_item(); it;) {
        // The successor is fetched first, because del_item below may remove the current item.
        auto next = triggerList.next_item(it);
        // The chain needs no null tests, since each entry was built below as a query whose body
        // holds exactly one literal with a molecule in it.
        auto* kept = static_cast<FMolecule*>(triggerList.inf(it)->giveBody()->giveValue()->front()->giveBody());
        if (kept->subsume(molecule)) {
          dropped = true;
          break;
        }
        if (molecule->subsume(kept)) {
          MemoryManager::release(triggerList.inf(it));
          triggerList.del_item(it);
        }
        it = next;
      }
      if (dropped) continue;
      // A trigger must ask for the molecule itself, so a negated literal is replaced by a positive
      // one. A literal that is already positive is shared with an added reference, so that adopt
      // has one reference to give back in either case.
      auto positive = ManagedRef<FLiteral>::adopt(literal->giveNegation() ? new FLiteral(molecule, false, false)
                                                                          : MemoryManager::lock(literal));
      auto queryBody = ManagedRef<FLiteralList>::adopt(new FLiteralList(positive.get()));
      // The query gets no head, as its answers are not used, and borrows the rule's variables for
      // printing and compiling. The list owns the new rule until clearTriggerList or a more
      // general molecule releases it.
      triggerList.append(new FRule(nullptr, queryBody.get(), rule->giveVariables(), "", 0, false));
    }
  }
  if (debugFlags) {
    debugChannel << "TriggerList:" << std::endl;
    for (FRule* query : triggerList) query->print(debugChannel, atomized->giveSymbols(), nullptr);
    debugChannel << std::endl << std::endl;
  }
}

// ---- trigger search ----

int NaiveEvalWithInherit::triggerHasFired() {
  if (!inheritanceFlag) return 0;
  triggerAccess->startSearch(allTriggers, (debugFlags & Trigger) ? 1 : 0);
  for (FRule* query : triggerList) {
    // The relation is released unread: the retrieval is run for what the access layer does and
    // records while the search is on.
    MemoryManager::release(matcher->retrieve(query, nullptr, triggerAccess->getSymTab()));
    // Unless allTriggers is set, the first success ends the search, and the rounds run again
    // before further triggers are tried.
    if (!allTriggers && triggerAccess->searchSuccessful()) break;
  }
  triggerAccess->stopSearch();
  int fired = triggerAccess->clearSuccess();
  if (!debugFlags) return fired;
  if (fired) {
    debugChannel << fired << " Trigger fired!" << std::endl;
    // With debugging on, the answer is 1 instead of the number fired, which is enough because the
    // callers only compare it with 0.
    return 1;
  }
  debugChannel << "No trigger found." << std::endl;
  return 0;
}

// ---- evaluation ----

void NaiveEvalWithInherit::fileTriggerStatistics() {
  if (triggerCount == 0) return;
  CentralStatistic.insert("(Time spent in firing triggers  : " + triggerTimer->diffReal() + " real    " +
                              triggerTimer->diffUser() + " user)",
                          0);
  CentralStatistic.insert("Number of Triggers              : " + std::to_string(triggerCount), 0);
}

int NaiveEvalWithInherit::evaluate(FProgram* program) {
  if (!program) return 0;
  showProgram(program);
  inheritanceFlag |= program->giveInheritance();
  // The triggers depend on the program alone, so they are built once before the rounds. Without
  // inheritance triggerHasFired returns 0 at once and the outer loop ends at the first fixpoint.
  if (inheritanceFlag) buildTriggers(program);
  BreakFlag = 0;
  lastRoundAbandoned = false;
  retrievalTimer->start();
  retrievalTimer->stop();
  triggerTimer->start();
  triggerTimer->stop();
  // The count goes up at each fixpoint, including the last one, which fires nothing; starting one
  // lower evens this out. From 0 it becomes -1, the first fixpoint makes it 0, and if a trigger
  // fires there and none at the second, it ends at 1.
  --triggerCount;
  int changed = -1;
  int abandoned = 0;
  for (;;) {
    if (!interrupted()) {
      while (changed != 0) {
        if (debugFlags) debugChannel << "TP(" << round << ")" << std::endl;
        changed = tpOperator(program);
        ++round;
        if (changed == 0 && !matcher->isOk()) abandoned = 1;
        if (interrupted()) break;
      }
    }
    ++triggerCount;
    if (debugFlags && !interrupted()) debugChannel << triggerCount << ". Fixpoint" << std::endl;
    // A failed round is no fixpoint, so no trigger may be fired on it.
    if (abandoned || lastRoundAbandoned) break;
    triggerTimer->cont();
    // The result goes into changed, so a fired trigger also satisfies the condition of the inner
    // loop and starts new rounds.
    changed = triggerHasFired();
    triggerTimer->stop();
    if (interrupted() || changed == 0) break;
  }
  // An abandoned insertion or a broken matcher is no fixpoint: no statistics.
  if ((abandoned || lastRoundAbandoned) && !interrupted()) {
    lastRoundAbandoned = false;
    return 0;
  }
  // Reached after cancellation as well, so the statistics of a cancelled run are filed before it
  // returns 0.
  fileRoundStatistics();
  fileTriggerStatistics();
  if (interrupted()) {
    endCancelled(round);
    lastRoundAbandoned = false;
    return 0;
  }
  return 1;
}

Evaluation* NaiveEvalWithInherit::tp(FProgram* program) {
  if (!program) return this;
  inheritanceFlag |= program->giveInheritance();
  int changed = tpOperator(program);
  if (changed == 0 && !BreakFlag) {
    systemChannel << "FP reached in round " << round << std::endl;
    // Stepping has no common start like evaluate, so the trigger list is rebuilt from the given
    // program each time a step finds nothing new.
    buildTriggers(program);
    if (triggerHasFired() == 0) {
      systemChannel << "Model evaluated" << std::endl;
    } else {
      systemChannel << triggerCount << ". inheritance rule triggered" << std::endl;
      ++triggerCount;
    }
  }
  if (changed != 0 && !BreakFlag) {
    systemChannel << "TP Round " << round << std::endl;
    ++round;
  }
  return this;
}

Operand* NaiveEvalWithInherit::retrieve(ParseTreeNode* node, SymTab*) {
  if (!node || !node->isA("FRule") || !static_cast<FRule*>(node)->giveBody() ||
      (static_cast<FRule*>(node)->giveHead() && !static_cast<FRule*>(node)->giveHead()->empty())) {
    CentralErrorHandler.Report(WrongArg);
    return nullptr;
  }
  auto* query = static_cast<FRule*>(node);
  Operand* answers = nullptr;
  // A trigger that fires during the retrieval can change what the query should have seen, so that
  // pass's relation is released and the query asked again. The loop ends with the first pass in
  // which nothing fired, or on cancellation with the answers of the last pass.
  do {
    triggerAccess->startSearch(0, 0);
    MemoryManager::release(answers);
    answers = matcher->retrieve(query, nullptr, triggerAccess->getSymTab());
    triggerAccess->stopSearch();
  } while (triggerAccess->clearSuccess() != 0 && !interrupted());
  // Removed only after the loop, so that repeated passes use the cached expression instead of
  // compiling the query each time.
  matcher->remove(query);
  return answers;
}

}  // namespace tarno
