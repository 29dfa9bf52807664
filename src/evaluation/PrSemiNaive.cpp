/*
 * Runs a program to its fixpoint by answering it whole once and then repeating just the rule
 * variants that read the newest facts. evaluate() atomizes the program, has a delta record and a
 * delta program made from it, drives the rounds and, under inheritance, alternates them with
 * trigger searches. The record has to come before the rewriting, which also reads what the
 * analysis left in the members. A delta run ends through endRun(), which switches recording off
 * and frees what the run made; handOver() then falls back to the base evaluator.
 */
#include "evaluation/PrSemiNaive.h"

#include "access/OMAccess.h"
#include "compiler/normalform/Normalizer.h"
#include "evaluation/Matcher.h"
#include "language/FProgram.h"
#include "language/FVar.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysString.h"
#include "runtime/Flags.h"
#include "runtime/HelpPage.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "runtime/Timer.h"

namespace tarno {

const Error PrSemiNaive::WrongArgument(11, 2020, Error::RealError, "WrongArgument",
                                       "A method was called with an invalid argument. ", "FLSysObject::...", "");

namespace {

const HelpEntry semiNaiveHelp[] = {
    {"mode@(string)",
     {"set evaluation mode to string. Possible arguments are: ", "1. \"naive\"    : bypass semi-naive evaluation",
      "2. \"seminaive\": apply semi-naive evaluation "}},
    {"debugOn@(ListOfStrings)",
     {"enable debug output. Possible arguments are:", "\"program\" : display the program to evaluate",
      "\"dump\"    : dump OM after each TP round", "\"insert\"  : display all inserts into OM",
      "\"delta\"   : in seminaive mode display all delta predicates",
      "All other strings are interpreted as names of frames to watch."}},
    {"debugOff ", {}},
};

}  // namespace

std::span<const Command<FLSysObject>> PrSemiNaive::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("Matcher", "OMAccess"),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         return new PrSemiNaive(static_cast<Matcher*>(call.checked[0]), static_cast<OMAccess*>(call.checked[1]));
       }},
  };
  return table;
}

PrSemiNaive::PrSemiNaive(Matcher* matcher, OMAccess* access) : NaiveEvalWithInherit(matcher, access) {}

// endRun() leaves helpVars alone, so their references are given back here.
PrSemiNaive::~PrSemiNaive() {
  endRun();
  for (FVar* variable : helpVars) MemoryManager::release(variable);
}

FLSysObject* PrSemiNaive::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "debugOn") return debugOn(arguments);
  if (name == "debugOff") return debugOff(arguments);
  if (name == "mode") {
    FLSysObject* text = nullptr;
    if (!checkParams(arguments, "FLSysString", text, nullptr)) return nullptr;
    mode(static_cast<FLSysString*>(text)->giveString());
    return lockedSelf();
  }
  if (name == "help") {
    if (arguments && !arguments->empty()) return nullptr;
    return help();
  }
  return NaiveEvalWithInherit::methodCall(name, arguments);
}

void PrSemiNaive::print(OutputChannel& channel) const { channel << "aPrSemiNaive"; }

int PrSemiNaive::isA(const std::string& className) const {
  return className == "PrSemiNaive" ? 1 : NaiveEvalWithInherit::isA(className);
}

FLSysObject* PrSemiNaive::help() {
  writeHelp(helpChannel, {.className = "PrSemiNaive", .entries = semiNaiveHelp, .titleIndent = 21});
  return lockedSelf();
}

// Sets two independent switches: "naive" after "allTriggers" clears semiNaive and leaves
// allTriggers at 1.
void PrSemiNaive::mode(const std::string& text) {
  if (text == "naive")
    semiNaive = 0;
  else if (text == "seminaive")
    semiNaive = 1;
  else if (text == "allTriggers")
    allTriggers = 1;
  else if (text == "oneTrigger")
    allTriggers = 0;
  else
    CentralErrorHandler.Report(WrongArgument);
}

// The new normaliser is locked before the old one is released, so setting the same one again
// cannot drop its last reference.
void PrSemiNaive::setNormalizer(Normalizer* made) {
  if (made) MemoryManager::lock(made);
  MemoryManager::release(normalizer);
  normalizer = made;
}

void PrSemiNaive::actionsBeforeInsert() {
  if (deltaRecord) enableRecord(deltaRecord);
}

// Names enter madeDeltas after recording was enabled for them; clashes() then accepts them in a
// later run even if they still hold tuples.
void PrSemiNaive::enableRecord(delta* record) {
  if (!access->enableDeltaPreds(record)) return;
  for (const FSymbol& name : deltaNames(record)) madeDeltas.insert(name);
}

// Recording goes off before the records handed to enableDeltaPreds() are deleted. The pointers are
// nulled because the destructor calls this again after a finished run.
void PrSemiNaive::endRun() {
  if (access) access->disableDeltaPreds();
  MemoryManager::release(deltaProgram);
  MemoryManager::release(triggerDeltaProgram);
  deltaProgram = triggerDeltaProgram = nullptr;
  killDelta(deltaRecord);
  killDelta(triggerRecord);
  deltaRecord = triggerRecord = nullptr;
  setNormalizer(nullptr);
}

bool PrSemiNaive::remembersRows(FRule* rule) const { return rule->fileName() != deltaRuleSource; }

int PrSemiNaive::handOver(FProgram* program) {
  endRun();
  // The program was shown already; the other traces stay on.
  const int flags = debugFlags;
  // Rounds stands in for Program, so that debugFlags stays non-zero when Program was the one flag
  // set.
  if (flags & Program) debugFlags = (flags & ~Program) | Rounds;
  int result = NaiveEvalWithInherit::evaluate(program);
  debugFlags = flags;
  return result;
}

int PrSemiNaive::evaluate(FProgram* program) {
  if (!semiNaive) return NaiveEvalWithInherit::evaluate(program);
  if (!program) return 0;
  showProgram(program);
  {
    auto made = ManagedRef<Normalizer>::adopt(new Normalizer(program));
    setNormalizer(made.get());
  }
  normalizer->keepQuietOnDroppedRules();
  normalizer->atomize();
  inheritanceFlag |= program->giveInheritance();
  // findDeltas() reads the normaliser's atomized program, so atomize() must have run.
  deltaRecord = findDeltas(program, 0);
  // A delta name the program already uses would be emptied: evaluate naively.
  if (deltaRecord && !clashes(deltaRecord)) deltaProgram = rewriteProgram(program, deltaRecord);
  if (!deltaProgram) return handOver(program);
  if (inheritanceFlag) {
    makeTriggerList();
    // This analysis overwrites the members that mayChange() and clashes() read, so it may start
    // only once deltaProgram is made.
    triggerRecord = findDeltas(program, 1);
    if (triggerRecord && clashes(triggerRecord)) return handOver(program);
    triggerDeltaProgram = rewriteProgram(program, triggerRecord);
  }
  if (debugFlags & Program) {
    debugChannel << "Program rewritten:" << std::endl;
    deltaProgram->display(debugChannel);
    if (triggerDeltaProgram) {
      debugChannel << "and for the triggers:" << std::endl;
      triggerDeltaProgram->display(debugChannel);
    }
  }
  orderForJoins(deltaProgram);
  orderForJoins(triggerDeltaProgram);

  BreakFlag = 0;
  lastRoundAbandoned = false;
  retrievalTimer->start();
  retrievalTimer->stop();
  triggerTimer->start();
  triggerTimer->stop();
  // The value -1 marks the first round, which runs the whole program. A result of 3 leads to
  // another round over deltaProgram, and 0 ends the inner loop.
  int changed = -1;
  bool failed = false;
  while (!interrupted() && !failed) {
    while (changed != 0) {
      if (debugFlags) debugChannel << "TP(" << round << ")" << std::endl;
      changed = tpOperator(changed < 0 ? program : deltaProgram);
      ++round;
      // A result of 0 can mean nothing new or a failed match; the matcher's state tells them
      // apart.
      if ((changed == 0 && !matcher->isOk()) || lastRoundAbandoned) failed = true;
      if (interrupted() || failed) break;
    }
    if (interrupted() || failed) break;
    if (debugFlags) debugChannel << triggerCount << ". Fixpoint" << std::endl;
    if (!triggerDeltaProgram) break;
    // The search has to record into the trigger deltas, because triggerDeltaProgram reads the
    // inherited facts from there.
    enableRecord(triggerRecord);
    triggerTimer->cont();
    int fired = triggerHasFired();
    triggerTimer->stop();
    if (!fired) break;
    // If this round adds nothing, the inner loop is skipped and the next search follows directly.
    changed = tpOperator(triggerDeltaProgram);
    ++triggerCount;
    ++round;
    if ((changed == 0 && !matcher->isOk()) || lastRoundAbandoned) failed = true;
  }
  // A cancelled or failed run returns 0 and files no statistics.
  if (interrupted()) {
    endCancelled(round);
    endRun();
    return 0;
  }
  if (failed) {
    lastRoundAbandoned = false;
    endRun();
    return 0;
  }
  fileRoundStatistics();
  fileTriggerStatistics();
  endRun();
  return 1;
}

}  // namespace tarno
