// The program driver and its placeholder. The engine components it sequences
// (evaluator, answer printer, analyser, path rewriter) are installed by the
// configuration; without them the driver keeps its program and refuses to
// evaluate.
#include "shell/FLogicInterpreter.h"

#include <vector>

#include "compiler/analysis/SemanticAnalyser.h"
#include "evaluation/Evaluation.h"
#include "evaluation/algebra/Operand.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "shell/PrettyPrinter.h"
#include "runtime/ManagedRef.h"
#include "runtime/StatisticHandler.h"
#include "runtime/Timer.h"
#include "runtime/ErrorHandler.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "xml/paths/XPathRewriter.h"

namespace tarno {

// The three components are shared with whoever registered them: each gets a lock here that the
// destructor gives back, so a lock added or dropped in one place has to be matched in the other.
FLogicInterpreter::FLogicInterpreter(Evaluation* evaluation, PrettyPrinter* printer, SemanticAnalyser* analyser)
    : evaluation(evaluation), printer(printer), analyser(analyser) {
  MemoryManager::lock(evaluation);
  MemoryManager::lock(printer);
  // Held too: "switch" or "remove" could otherwise leave the driver with an
  // analyser that no longer exists.
  MemoryManager::lock(analyser);
  // Handed out by program() while no rule has been kept, so that its null result stands for
  // refused arguments and not for an empty program.
  emptyProgram = new FProgram(nullptr, nullptr);
}

FLogicInterpreter::FLogicInterpreter() = default;

// The first three releases balance the locks taken in the constructor; the other three give up
// objects that the driver created itself.
FLogicInterpreter::~FLogicInterpreter() {
  MemoryManager::release(evaluation);
  MemoryManager::release(printer);
  MemoryManager::release(analyser);
  MemoryManager::release(currentProgram);
  MemoryManager::release(emptyProgram);
  MemoryManager::release(rewriter);
}

std::span<const Command<FLSysObject>> FLogicInterpreter::classCommands() {
  // Static because the returned span only points at the table, which must outlive the call.
  static const Command<FLSysObject> table[] = {
      {"new", args("Evaluation", "PrettyPrinter", "SemanticAnalyser"),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         // static_cast checks nothing at run time, so the class names in args, the indices into
         // checked and the constructor's parameter order have to be changed together.
         return new FLogicInterpreter(static_cast<Evaluation*>(call.checked[0]),
                                      static_cast<PrettyPrinter*>(call.checked[1]),
                                      static_cast<SemanticAnalyser*>(call.checked[2]));
       }},
  };
  return table;
}

// The driver answers only "help" (whatever the arguments) and lists nothing
// beyond the standard commands; it is driven through sys.
const Command<FLogicInterpreter> FLogicInterpreter::commands[] = {
    {"help", freeArgs(), [](FLogicInterpreter& self, CommandCall&) { return self.help(); }},
};

FLSysObject* FLogicInterpreter::methodCall(const std::string& name, ArgList* arguments) {
  // The driver's own table goes first; a name it does not answer falls through to the commands of
  // FLSysObject.
  if (auto answer = runCommand<FLogicInterpreter>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

FLSysObject* FLogicInterpreter::help() {
  std::vector<HelpEntry> entries = helpEntries<FLogicInterpreter>(commands);
  writeHelp(helpChannel, {.className = "FLogicInterpreter", .entries = entries, .reach = ""});
  return lockedSelf();
}

int FLogicInterpreter::isOk() {
  // The null tests come first, so a driver without an evaluation or a printer reports 0 instead of
  // calling through a null pointer.
  return evaluation && printer && evaluation->isOk() == 1 && printer->isOk() == 1 ? 1 : 0;
}

void FLogicInterpreter::display(OutputChannel& channel) {
  channel << "a " << (isOk() == 1 ? "normal" : "corrupted") << " FLogicInterpreter \n";
}

void FLogicInterpreter::print(OutputChannel& channel) const { channel << "aFLogicInterpreter"; }

int FLogicInterpreter::isA(const std::string& className) const {
  return className == "FLogicInterpreter" ? 1 : FLSysObject::isA(className);
}

namespace {

// A statistics line: the label, the timer's real and processor time.
void fileTime(const char* label, Timer& timer) {
  std::string line = std::string(label) + timer.diffReal() + " real    " + timer.diffUser() + " user";
  CentralStatistic.insert(line, 0);
}

}  // namespace

// Reads currentProgram without a test, so callers must have ruled out null, as eval() and tp() do.
// Without an analyser the result is 0, which both treat as a refusal to evaluate. The timer is
// optional.
int FLogicInterpreter::analyse(Timer* timer) {
  if (timer) timer->start();
  int ok = analyser ? analyser->analyse(currentProgram, currentProgram->giveSymbols()) : 0;
  if (timer) timer->stop();
  return ok;
}

int FLogicInterpreter::evaluateProgram() {
  // The strata are those left by the preceding analyse() call, which therefore has to run first.
  const auto& strata = analyser ? analyser->giveStrata() : std::vector<leda_list<FRule*>>();
  if (strata.empty()) {
    int ok = evaluation->evaluate(currentProgram);
    evaluation->resetEvaluation(0);
    return ok;
  }
  // Negation and aggregation read only facts that earlier strata have
  // completed: one fixpoint per stratum, lowest first.
  for (const leda_list<FRule*>& stratum : strata) {
    // A temporary program holds just this stratum's rules but shares the symbols and inheritance
    // of the whole one. It is released before the result is tested, so a failing stratum does not
    // leak it.
    auto* program = new FProgram(new leda_list<FRule*>(), currentProgram->giveSymbols());
    program->setInheritance(currentProgram->giveInheritance());
    for (FRule* rule : stratum) program->append(rule);
    int ok = evaluation->evaluate(program);
    evaluation->resetEvaluation(0);
    MemoryManager::release(program);
    // Later strata would read incomplete facts, so the first failure ends the run.
    if (!ok) return 0;
  }
  return 1;
}

// Brings the facts up to date with the program, working only when needed. Two flags steer it:
// programChanged says that the rules differ from those last evaluated, evaluated that a run has
// already been made. Null means there is nothing to evaluate, or that analysis or evaluation
// failed.
FLogicInterpreter* FLogicInterpreter::eval() {
  if (!currentProgram || !evaluation) return nullptr;
  if (programChanged) {
    evaluation->resetEvaluation(0);
    evaluated = 0;
  }
  if (evaluated) return this;
  auto timer = ManagedRef<Timer>::adopt(new Timer());
  int ok = analyse(timer.get());
  // Filed before the result is tested, so a rejected program still shows its analysis time.
  fileTime("Time spent in semantic analyses : ", *timer);
  if (!ok) return nullptr;
  timer->start();
  ok = evaluateProgram();
  timer->stop();
  evaluated = 1;
  fileTime("Total time spent in evaluation  : ", *timer);
  if (!ok) return nullptr;
  // Cleared only on success. After keepRule() sets the flag to 1, a failed run leaves it at 1, and
  // the next eval() resets evaluated to 0 and tries again.
  programChanged = 0;
  return this;
}

FLogicInterpreter* FLogicInterpreter::tp() {
  if (!currentProgram || !evaluation) return nullptr;
  if (programChanged) {
    evaluation->resetEvaluation(0);
    programChanged = 0;
  }
  // A single round need not reach the fixpoint, so a later eval() must not take the program for
  // evaluated.
  evaluated = 0;
  // One round of an unchecked program could translate unsafe rules.
  if (!analyse(nullptr)) return nullptr;
  Evaluation* ok = evaluation->tp(currentProgram);
  evaluation->resetEvaluation(0);
  return ok ? this : nullptr;
}

FLogicInterpreter* FLogicInterpreter::forgetProgram(ArgList* arguments) {
  if (!checkParams(arguments, nullptr)) return nullptr;
  MemoryManager::release(currentProgram);
  currentProgram = nullptr;
  if (evaluation) evaluation->resetEvaluation(0);
  // evaluated can stay as it is: once a new program exists, eval() sees this flag and clears it.
  programChanged = 1;
  return this;
}

FProgram* FLogicInterpreter::program(ArgList* arguments) {
  if (!checkParams(arguments, nullptr)) return nullptr;
  return currentProgram ? currentProgram : emptyProgram;
}

// Returns the driver even when the statement is neither fact nor rule, or is dropped by the
// rewriter; a non-null result does not prove that something was added.
FLogicInterpreter* FLogicInterpreter::addRule(FRule* rule, SymTab* symbols) {
  if (!rule) return nullptr;
  FRule::RuleType kind = rule->analyze();
  if (kind != FRule::Fact && kind != FRule::Rule) return this;
  // A statement the rewriter refuses, or leaves without a head, is dropped.
  if (rewriter && !rewriter->unnest(rule, symbols)) return this;
  return keepRule(rule, symbols);
}

FLogicInterpreter* FLogicInterpreter::keepRule(FRule* rule, SymTab* symbols) {
  if (!rule) return nullptr;
  // The kind is determined again because rewriting in addRule() may have altered the rule, and
  // because this method can be called directly.
  FRule::RuleType kind = rule->analyze();
  // Facts: a run of facts of a program kept aside, given back whole.
  if (kind != FRule::Fact && kind != FRule::Rule && kind != FRule::Facts) return this;
  programChanged = 1;
  // The program is created with its first rule and takes that call's symbols; the symbols passed
  // with later rules are not used.
  if (!currentProgram) currentProgram = new FProgram(new leda_list<FRule*>(), symbols);
  currentProgram->keep(rule);
  return this;
}

// Answers one query in fixed order: output preparation, rewriting, analysis, retrieval, printing.
// It does not call eval(), so bringing the facts up to date is left to the caller. A failing step
// returns null, and no times are filed.
FLogicInterpreter* FLogicInterpreter::queryhandle(FRule* query, SymTab* symbols) {
  if (!query || !printer || !evaluation) return nullptr;
  printer->makeAddOutput(query);
  if (rewriter && !rewriter->unnest(query, symbols)) return nullptr;
  if (!analyser || !analyser->analyse(query, symbols)) return nullptr;
  auto computing = ManagedRef<Timer>::adopt(new Timer());
  computing->start();
  Operand* answer = evaluation->retrieve(query, query->giveVariables());
  computing->stop();
  if (!answer) return nullptr;
  auto printing = ManagedRef<Timer>::adopt(new Timer());
  printing->start();
  printer->makeOutput(query, *answer);
  printing->stop();
  fileTime("Time spent in computing answers : ", *computing);
  fileTime("Time spent in pretty-printing   : ", *printing);
  // Released only now, since makeOutput reads the answer by reference.
  MemoryManager::release(answer);
  return this;
}

void FLogicInterpreter::resetEvaluation() {
  // Without a program there is nothing to evaluate again, so the flag is left alone.
  if (currentProgram) programChanged = 1;
  if (evaluation) evaluation->resetEvaluation(1);
  evaluated = 0;
}

// The XML configuration rewrites every statement before it is kept or
// answered; the plain F-Logic one has nothing to rewrite.
void FLogicInterpreter::reconfigure(std::string configuration) {
  // Any other name leaves the present rewriter in place.
  if (configuration != "Tarno" && configuration != "FLogic") return;
  MemoryManager::release(rewriter);
  // A null rewriter makes addRule() and queryhandle() skip the rewriting step. Rules already kept
  // are not revisited by a change.
  rewriter = configuration == "Tarno" ? new XPathRewriter() : nullptr;
}

namespace {
const Error noDriver(11, 1234, Error::RealError, "noFLogicInterpreter",
                     "KedoInterpreter needs an instance of class FLogicInterpreter to execute this command",
                     "Use method 'switch' to set one.", "");
}  // namespace

const Error& EmptyFLogicInterp::noFLogicInterpreter = noDriver;

EmptyFLogicInterp::EmptyFLogicInterp() = default;

// Like the placeholder's other operations below, reports the missing driver and returns null, so
// callers handle it as an ordinary failure.
FLogicInterpreter* EmptyFLogicInterp::eval() {
  CentralErrorHandler.Report(noFLogicInterpreter);
  return nullptr;
}

FLogicInterpreter* EmptyFLogicInterp::tp() {
  CentralErrorHandler.Report(noFLogicInterpreter);
  return nullptr;
}

FLogicInterpreter* EmptyFLogicInterp::forgetProgram(ArgList*) {
  CentralErrorHandler.Report(noFLogicInterpreter);
  return nullptr;
}

// Unlike the real driver, which falls back on emptyProgram, this gives null, so callers must test
// the result.
FProgram* EmptyFLogicInterp::program(ArgList*) {
  CentralErrorHandler.Report(noFLogicInterpreter);
  return nullptr;
}

FLogicInterpreter* EmptyFLogicInterp::queryhandle(FRule*, SymTab*) {
  CentralErrorHandler.Report(noFLogicInterpreter);
  return nullptr;
}

}  // namespace tarno
