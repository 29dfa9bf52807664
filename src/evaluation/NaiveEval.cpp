/*
 * Runs a program bottom-up in rounds of two phases: rule bodies are answered and their relations
 * collected, then the heads are instantiated from them. evaluate repeats tpOperator until a round
 * changes nothing, while tp does one round for a user who steps through. The round counter is
 * shared by both and decides whether facts are stored, so resetEvaluation has to come before an
 * evaluation that is to start over. Since tpOperator also returns 0 on failure, evaluate tells a
 * fixpoint from a failure by lastRoundAbandoned and the matcher's state.
 */
#include "evaluation/NaiveEval.h"

#include <utility>

#include "access/OMAccess.h"
#include "evaluation/Matcher.h"
#include "evaluation/PPProtocol.h"
#include "evaluation/algebra/Operand.h"
#include "language/FProgram.h"
#include "language/FactRun.h"
#include "language/FRule.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"
#include "runtime/Flags.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryBound.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "runtime/StatisticHandler.h"
#include "runtime/Timer.h"

namespace tarno {

const Error NaiveEval::InconsistentOM(4, 13, Error::RealError, "InconsistentOM",
                                     "Object Manager is in an inconsistent state. \nThere will be no answers computed.",
                                     "NaiveEval::retrieve", "");
const Error NaiveEval::WrongArg(4, 14, Error::RealError, "WrongArg",
                               "FRule which represents a query as argument expected, no answers computed.",
                               "NaiveEval::retrieve", "");

namespace {

const HelpEntry naiveHelp[] = {
    {"debugOn@(ListOfStrings)",
     {"enable debug output. Possible arguments are:", "\"program\" : display the program to evaluate",
      "\"dump\"    : dump OM after each TP round", "\"insert\"  : display all inserts into OM",
      "\"delta\"   : shows delta predicates if in seminaive mode",
      "All other strings are interpreted as names of frames to watch."}},
    {"debugOff ", {}},
};

}  // namespace

std::span<const Command<FLSysObject>> NaiveEval::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("Matcher", "OMAccess"),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         return new NaiveEval(static_cast<Matcher*>(call.checked[0]), static_cast<OMAccess*>(call.checked[1]));
       }},
  };
  return table;
}

NaiveEval::NaiveEval(Matcher* matcher, OMAccess* access)
    : matcher(MemoryManager::lock(matcher)), access(MemoryManager::lock(access)), retrievalTimer(new Timer()) {}

NaiveEval::~NaiveEval() {
  // The qualified call names this class's version outright. It clears the matcher, so it must come
  // before the matcher's reference is released below.
  NaiveEval::resetEvaluation(0);
  for (FLSysString* name : watchedNames) MemoryManager::release(name);
  MemoryManager::release(bindingsPrinter);
  MemoryManager::release(retrievalTimer);
  MemoryManager::release(matcher);
  MemoryManager::release(access);
}

FLSysObject* NaiveEval::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "debugOn") return debugOn(arguments);
  if (name == "debugOff") return debugOff(arguments);
  if (name == "help") return help();
  return Evaluation::methodCall(name, arguments);
}

int NaiveEval::isOk() { return matcher && access && matcher->isOk() ? 1 : 0; }

void NaiveEval::print(OutputChannel& channel) const { channel << "aNaiveEval"; }

int NaiveEval::isA(const std::string& className) const {
  return className == "NaiveEval" ? 1 : Evaluation::isA(className);
}

FLSysObject* NaiveEval::help() {
  writeHelp(helpChannel, {.className = "NaiveEval", .entries = naiveHelp, .reach = ""});
  return lockedSelf();
}

bool NaiveEval::interrupted() { return stopRequested() || LeaveFlag; }

void NaiveEval::endCancelled(int round) {
  if (cancelledByMemoryBound())
    debugChannel << memoryBoundCancel << " at round " << round << std::endl;
  else
    debugChannel << "evaluation cancelled at round " << round << std::endl;
  // Only the break request is taken back, so that the next evaluation is not stopped by it;
  // LeaveFlag stays as it is.
  BreakFlag = 0;
}

void NaiveEval::resetEvaluation(int) {
  // Round 0 is the only round in which tpOperator stores the program's facts, so this is what
  // makes the next evaluation insert them again.
  round = 0;
  if (matcher) matcher->clear();
}

void NaiveEval::actionsBeforeInsert() {}

// ---- switches ----

void NaiveEval::setWatch(FLSysString* name, int arity) {
  const std::string text = name->giveString();
  if (text == "dump") debugFlags |= Dump;
  else if (text == "insert") debugFlags |= Insert;
  else if (text == "program") debugFlags |= Program;
  else if (text == "delta") debugFlags |= Delta;
  else if (text == "trigger") debugFlags |= Trigger;
  else {
    // A text that is no switch is a name to watch. The two vectors run in parallel, index by
    // index, so they must grow and be cleared together; the name is referenced until debugOff or
    // the destructor.
    watchedNames.push_back(MemoryManager::lock(name));
    watchedArities.push_back(arity);
    debugFlags |= Watch;
  }
}

FLSysObject* NaiveEval::debugOn(ArgList* arguments) {
  if (!arguments) return lockedSelf();
  if (arguments->empty()) {
    // An empty list assigns instead of adding: flags of 6 (Insert and Dump) become 1, leaving only
    // the round trace. Watched names stay stored but are not shown while the Watch bit is off.
    debugFlags = Rounds;
    return lockedSelf();
  }
  // Walks the strings, each optionally followed by an integer arity. From cleared flags,
  // ("insert", "p", 2) first sets Insert with arity -1, then takes "p" and 2 together and sets
  // Watch, giving 2 + 8 = 10. An argument that is no string ends the walk with null, but switches
  // set before it remain.
  for (auto it = arguments->first_item(); it;) {
    FLSysObject* argument = arguments->inf(it);
    if (!argument || !argument->isA("FLSysString")) return nullptr;
    auto next = arguments->next_item(it);
    if (next && arguments->inf(next) && arguments->inf(next)->isA("FLSysInteger")) {
      setWatch(static_cast<FLSysString*>(argument), int(*static_cast<FLSysInteger*>(arguments->inf(next))));
      it = arguments->next_item(next);
    } else {
      setWatch(static_cast<FLSysString*>(argument), -1);
      it = next;
    }
  }
  return lockedSelf();
}

FLSysObject* NaiveEval::debugOff(ArgList* arguments) {
  if (!checkParams(arguments, nullptr)) return nullptr;
  debugFlags = 0;
  for (FLSysString* name : watchedNames) MemoryManager::release(name);
  watchedNames.clear();
  watchedArities.clear();
  return lockedSelf();
}

// ---- evaluation ----

void NaiveEval::showProgram(FProgram* program) {
  if (!(debugFlags & Program)) return;
  debugChannel << "Program to evaluate:" << std::endl << std::endl;
  program->display(debugChannel);
}

void NaiveEval::fileRoundStatistics() {
  CentralStatistic.insert("(Time spent in retrieving       : " + retrievalTimer->diffReal() + " real    " +
                              retrievalTimer->diffUser() + " user)",
                          0);
  CentralStatistic.insert("Number of TP iterations         : " + std::to_string(round), 0);
}

int NaiveEval::evaluate(FProgram* program) {
  if (!program) return 0;
  showProgram(program);
  BreakFlag = 0;
  // A round abandoned by an earlier "tp" says nothing about this evaluation.
  lastRoundAbandoned = false;
  // From zero; every body's retrieval adds its piece (cont ... stop).
  retrievalTimer->start();
  retrievalTimer->stop();
  // Any value but 0 would do here: it only makes the loop run its first round. The same -1 later
  // means that equalities changed the base, which also calls for another round.
  int changed = -1;
  int abandoned = 0;
  while (changed != 0) {
    if (debugFlags) debugChannel << "TP(" << round << ")" << std::endl;
    changed = tpOperator(program);
    ++round;
    // tpOperator returns 0 for a broken matcher too, which would end the loop like a fixpoint; the
    // extra test keeps the two apart.
    if (changed == 0 && !matcher->isOk()) abandoned = 1;
    if (interrupted()) break;
  }
  // Cancellation is tested before the failure marks, so a run that was both cancelled and
  // abandoned is reported as cancelled. A mark left set here is cleared at the start of the next
  // evaluate.
  if (interrupted()) {
    endCancelled(round);
    return 0;
  }
  // An abandoned insertion or a broken matcher is no fixpoint.
  if (abandoned || lastRoundAbandoned) {
    lastRoundAbandoned = false;
    return 0;
  }
  fileRoundStatistics();
  return 1;
}

int NaiveEval::insertHead(FRule* rule, Operand* answers, SymTab* symbols) {
  if (debugFlags & Insert) {
    debugChannel << "Inserting: ";
    rule->print(debugChannel, symbols, nullptr);
    debugChannel << std::endl;
    if (answers) {
      debugChannel << "with Bindings " << std::endl;
      // The printer is made on first use and kept until the destructor, so runs without the insert
      // trace do not pay for it.
      if (!bindingsPrinter) bindingsPrinter = makePrinter(access);
      if (bindingsPrinter) bindingsPrinter->makeOutput(rule, *answers);
      debugChannel << std::endl;
    }
  }
  return matcher->insert(rule, answers, remembersRows(rule));
}

// forEach offers no way out of the walk here, so after an abandoned insertion the remaining facts
// are visited but skipped. Answers of 1, 0, -1 give -1 although the first fact changed the base;
// answers of 1, 0, 0 give 1.
int NaiveEval::insertFacts(const FactRun& run, SymTab* symbols) {
  int changed = 0;
  int answer = 0;
  run.forEach([&](const FactRun::Fact& fact) {
    if (answer == -1) return;
    if (debugFlags & Insert) {
      debugChannel << "Inserting: ";
      run.printFact(debugChannel, symbols, fact);
      debugChannel << std::endl;
    }
    if (fact.isMolecule()) {
      // A molecule is inserted as its term, through the head inserter's
      // own walk of it.
      FTerm* term = FactRun::makeTerm(fact);
      answer = matcher->insertGround(term);
      MemoryManager::release(term);
    } else {
      answer = matcher->insertFact(fact.symbol, fact.arguments, fact.count);
    }
    if (answer == 1) changed = 1;
  });
  return answer == -1 ? -1 : changed;
}

// Needs round to be 0 on the first call for a program. Failure returns 0 like a round without
// change, with lastRoundAbandoned set when an insertion was given up.
int NaiveEval::tpOperator(FProgram* program) {
  if (!program) return 0;
  SymTab* symbols = program->giveSymbols();
  int changed = 0;

  // The program's facts are stored before any body is answered, so that a
  // negation or an aggregate over what only facts make reads all of them.
  if (round == 0)
    for (auto item = program->first(); item; item = program->succ(item)) {
      FRule* fact = nullptr;
      const int kind = program->analyze(item, fact);
      // This pass takes single facts and runs of facts only; rules wait for the loop below, which
      // in turn skips both kinds of fact.
      if (kind != FRule::Fact && kind != FRule::Facts) continue;
      int r = kind == FRule::Fact ? insertHead(fact, nullptr, symbols)
                                  : insertFacts(*static_cast<FactRun*>(fact), symbols);
      if (r == -1) {
        lastRoundAbandoned = true;
        return 0;
      }
      if (r) changed = 1;
    }

  // Holds one owned relation per rule that has answers. Inserting a head directly after its body
  // was answered would let later bodies of the same round see the new facts.
  std::vector<std::pair<FRule*, Operand*>> collected;
  for (auto item = program->first(); item && !interrupted(); item = program->succ(item)) {
    FRule* rule = nullptr;
    if (program->analyze(item, rule) != FRule::Rule) continue;
    if (debugFlags) debugChannel << "." << std::flush;
    retrievalTimer->cont();
    Operand* answers = matcher->retrieve(rule, nullptr, symbols);
    retrievalTimer->stop();
    // A rule whose retrieval was cut short has incomplete answers.
    if (BreakFlag) {
      // This relation is not in collected yet, so it must be released here. Relations collected
      // from earlier rules are complete and still go on to the insertion phase.
      MemoryManager::release(answers);
      break;
    }
    // Empty relations are dropped at once, so the second phase is entered only for rules with at
    // least one row.
    if (answers && answers->empty()) {
      MemoryManager::release(answers);
      answers = nullptr;
    }
    if (answers) collected.emplace_back(rule, answers);
  }
  if (debugFlags) debugChannel << std::endl;
  // The hook runs when the last body has been read and before the first head is written, which is
  // the only point where a derived evaluator can act on the base between the phases.
  actionsBeforeInsert();

  for (std::size_t i = 0; i < collected.size(); ++i) {
    auto [rule, answers] = collected[i];
    int r = insertHead(rule, answers, symbols);
    if (r == -1) {
      // Relations are released together after the loop in the normal case, so leaving early has to
      // release the whole list, including those already inserted.
      for (auto& pair : collected) MemoryManager::release(pair.second);
      lastRoundAbandoned = true;
      return 0;
    }
    if (r) changed = 1;
  }
  for (auto& pair : collected) MemoryManager::release(pair.second);
  // Merging equal objects can make bodies true that were not before, so this overrides a 0 from
  // the insertions and forces another round.
  if (matcher->makeEqual()) changed = -1;
  if (!matcher->isOk()) return 0;

  if (debugFlags & Dump) access->dump(FLogicOutput);
  if (debugFlags & Delta) access->showDeltas();
  if (debugFlags & Watch)
    for (std::size_t i = 0; i < watchedNames.size(); ++i) access->showFrame(watchedNames[i]->giveString(), watchedArities[i]);
  return changed;
}

Evaluation* NaiveEval::tp(FProgram* program) {
  int changed = tpOperator(program);
  if (!BreakFlag) {
    if (changed == 0) {
      systemChannel << "FP reached in round " << round << std::endl;
    } else {
      systemChannel << "TP Round " << round << std::endl;
      // The counter moves only when the round changed something, so stepping on after a fixpoint
      // repeats the same round number.
      ++round;
    }
  }
  return this;
}

Operand* NaiveEval::retrieve(ParseTreeNode* node, SymTab*) {
  if (!matcher || !matcher->isOk()) {
    CentralErrorHandler.Report(InconsistentOM);
    return nullptr;
  }
  // A query is a rule with a body and either no head or an empty one; anything else is refused
  // before the matcher compiles it.
  if (!node || !node->isA("FRule") || !static_cast<FRule*>(node)->giveBody() ||
      (static_cast<FRule*>(node)->giveHead() && !static_cast<FRule*>(node)->giveHead()->empty())) {
    CentralErrorHandler.Report(WrongArg);
    return nullptr;
  }
  auto* rule = static_cast<FRule*>(node);
  Operand* answers = matcher->retrieve(rule, nullptr, access->getSymTab());
  // The matcher cached the query's expression as it would a rule's. A query is asked once, so the
  // entry is dropped and with it the matcher's reference to the query.
  matcher->remove(rule);
  return answers;
}

}  // namespace tarno
