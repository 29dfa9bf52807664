// The program driver and its placeholder. The engine components it sequences
// (evaluator, answer printer, analyser, path rewriter) are installed by the
// configuration; without them the driver keeps its program and refuses to
// evaluate.
#include "shell/FLogicInterpreter.h"

#include "language/FProgram.h"
#include "language/FRule.h"
#include "shell/runtime/ErrorHandler.h"
#include "shell/runtime/HelpPage.h"
#include "shell/runtime/MemoryManager.h"
#include "shell/runtime/OutputChannel.h"
#include "xml/paths/XPathRewriter.h"

namespace tarno {

FLogicInterpreter::FLogicInterpreter(Evaluation* evaluation, PrettyPrinter* printer, SemanticAnalyser* analyser)
    : evaluation(evaluation), printer(printer), analyser(analyser) {
  MemoryManager::lock(reinterpret_cast<ManagedObject*>(evaluation));
  MemoryManager::lock(reinterpret_cast<ManagedObject*>(printer));
  emptyProgram = new FProgram(nullptr, nullptr);
}

FLogicInterpreter::FLogicInterpreter() = default;

FLogicInterpreter::~FLogicInterpreter() {
  MemoryManager::release(reinterpret_cast<ManagedObject*>(evaluation));
  MemoryManager::release(reinterpret_cast<ManagedObject*>(printer));
  MemoryManager::release(currentProgram);
  MemoryManager::release(emptyProgram);
  MemoryManager::release(rewriter);
}

FLSysObject* FLogicInterpreter::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "help") {
    writeHelp(helpChannel, {.className = "FLogicInterpreter", .reach = ""});
    return lockedSelf();
  }
  return FLSysObject::methodCall(name, arguments);
}

// The engine components are not part of the shell yet: a driver without an
// evaluator and a printer is not usable.
int FLogicInterpreter::isOk() { return 0; }

void FLogicInterpreter::display(OutputChannel& channel) {
  channel << "a " << (isOk() == 1 ? "normal" : "corrupted") << " FLogicInterpreter \n";
}

void FLogicInterpreter::print(OutputChannel& channel) const { channel << "aFLogicInterpreter"; }

int FLogicInterpreter::isA(const std::string& className) const {
  return className == "FLogicInterpreter" ? 1 : FLSysObject::isA(className);
}

FLogicInterpreter* FLogicInterpreter::eval() { return nullptr; }

FLogicInterpreter* FLogicInterpreter::tp() { return nullptr; }

FLogicInterpreter* FLogicInterpreter::forgetProgram(ArgList* arguments) {
  if (!checkParams(arguments, nullptr)) return nullptr;
  MemoryManager::release(currentProgram);
  currentProgram = nullptr;
  programChanged = 1;
  return this;
}

FProgram* FLogicInterpreter::program(ArgList* arguments) {
  if (!checkParams(arguments, nullptr)) return nullptr;
  return currentProgram ? currentProgram : emptyProgram;
}

FLogicInterpreter* FLogicInterpreter::addRule(FRule* rule, SymTab* symbols) {
  if (!rule) return nullptr;
  FRule::RuleType kind = rule->analyze();
  if (kind != FRule::Fact && kind != FRule::Rule) return this;
  // A statement the rewriter refuses, or leaves without a head, is dropped.
  if (rewriter && !rewriter->unnest(rule, symbols)) return this;
  programChanged = 1;
  if (!currentProgram) currentProgram = new FProgram(new leda_list<FRule*>(), symbols);
  currentProgram->append(rule);
  return this;
}

FLogicInterpreter* FLogicInterpreter::queryhandle(FRule* query, SymTab*) {
  if (!query) return nullptr;
  return nullptr;
}

void FLogicInterpreter::resetEvaluation() {
  if (currentProgram) programChanged = 1;
  evaluated = 0;
}

// The XML configuration rewrites every statement before it is kept or
// answered; the plain F-Logic one has nothing to rewrite.
void FLogicInterpreter::reconfigure(std::string configuration) {
  if (configuration != "Tarno" && configuration != "FLogic") return;
  MemoryManager::release(rewriter);
  rewriter = configuration == "Tarno" ? new XPathRewriter() : nullptr;
}

namespace {
const Error noDriver(11, 1234, Error::RealError, "noFLogicInterpreter",
                     "KedoInterpreter needs an instance of class FLogicInterpreter to execute this command",
                     "Use method 'switch' to set one.", "");
}  // namespace

const Error& EmptyFLogicInterp::noFLogicInterpreter = noDriver;

EmptyFLogicInterp::EmptyFLogicInterp() = default;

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

FProgram* EmptyFLogicInterp::program(ArgList*) {
  CentralErrorHandler.Report(noFLogicInterpreter);
  return nullptr;
}

FLogicInterpreter* EmptyFLogicInterp::queryhandle(FRule*, SymTab*) {
  CentralErrorHandler.Report(noFLogicInterpreter);
  return nullptr;
}

}  // namespace tarno
