// The evaluator of expression trees and its shell commands.
#include "evaluation/algebra/AlgebraicEval.h"

#include "access/OMAccess.h"
#include "evaluation/algebra/AlgebraicExpr.h"
#include "evaluation/algebra/Operator.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// The commands answer the evaluator itself, so each takes a further lock on it for the reference
// it hands out.
const Command<AlgebraicEval> AlgebraicEval::commands[] = {
    {"debugOn", args(), [](AlgebraicEval& self, CommandCall&) { return MemoryManager::lock<FLSysObject>(self.debugOn()); },
     {{"debugOn", {}}}},
    {"debugOff", args(),
     [](AlgebraicEval& self, CommandCall&) { return MemoryManager::lock<FLSysObject>(self.debugOff()); },
     {{"debugOff", {}}}},
    {"help", quietArgs(), [](AlgebraicEval& self, CommandCall&) { return MemoryManager::lock<FLSysObject>(self.help()); }},
};

std::span<const Command<FLSysObject>> AlgebraicEval::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("OMAccess"), [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         // The cast is unchecked and relies on the "OMAccess" argument declaration above to have
         // admitted only such an object.
         return new AlgebraicEval(static_cast<OMAccess*>(call.checked[0]));
       }}};
  return table;
}

// The evaluator holds its own lock on the access layer for as long as it lives, and the destructor
// gives it back. A null access layer is accepted and stays null.
AlgebraicEval::AlgebraicEval(OMAccess* access) : access(access ? MemoryManager::lock(access) : nullptr), debugFlag(0) {}

AlgebraicEval::~AlgebraicEval() { MemoryManager::release(access); }

Operand* AlgebraicEval::evaluate(AlgebraicExpr* expression, Operand* operand) {
  if (!expression) return nullptr;
  // compute takes the current relation by reference and moves it on as nodes finish. The local
  // copy absorbs that, so the caller's pointer is unchanged.
  Operand* current = operand;
  return expression->compute(access, current);
}

AlgebraicEval* AlgebraicEval::debugOn() {
  debugFlag = 1;
  // The operators' switch is static, not tied to this evaluator, while debugFlag records only what
  // was last asked of this one. Another evaluator's debugOff ends the trace without clearing the
  // flag here.
  Operator::debugOn();
  return this;
}

AlgebraicEval* AlgebraicEval::debugOff() {
  debugFlag = 0;
  Operator::debugOff();
  return this;
}

AlgebraicEval* AlgebraicEval::help() {
  std::vector<HelpEntry> entries = helpEntries<AlgebraicEval>(commands);
  writeHelp(helpChannel, {.className = "AlgebraicEval", .entries = entries});
  return this;
}

FLSysObject* AlgebraicEval::methodCall(const std::string& name, ArgList* arguments) {
  // The answer is wrapped, so the test asks whether the table handled the name, not whether the
  // command returned an object. Only names it does not handle go on to the base class.
  if (auto answer = runCommand<AlgebraicEval>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

void AlgebraicEval::print(OutputChannel& channel) const { channel << "anAlgebraicEval"; }

int AlgebraicEval::isA(const std::string& className) const {
  return className == "AlgebraicEval" ? 1 : FLSysObject::isA(className);
}

}  // namespace tarno
