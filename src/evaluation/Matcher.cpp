/*
 * Connects rules with the components that compile, answer and insert them. A body goes through
 * getAlgExpr, which looks in the cache before it calls the optimizer or the translator, and the
 * resulting expression goes to the evaluator. A head goes to the creator, whose change mark is
 * reset before an insertion and read after it. The cache holds references to both rule and
 * expression until remove or clear gives them back.
 */
#include "evaluation/Matcher.h"

#include <cstdio>

#include "compiler/translation/Optimizer.h"
#include "compiler/translation/Translator.h"
#include "evaluation/algebra/AlgebraicEval.h"
#include "evaluation/algebra/AlgebraicExpr.h"
#include "evaluation/algebra/Operand.h"
#include "evaluation/insertion/Creator.h"
#include "language/FRule.h"
#include "runtime/ErrorHandler.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const Error Matcher::WrongInit(6, 1, Error::RealError, "WrongInit",
                               "Constructer of Matcher was used with invalid arguments, no guarantee for correct work ",
                               "Matcher::Matcher(Translator* ,Creator* ,AlgebraicEval* ,Optimizer* op) \n", "");
const Error Matcher::InvalidRule(6, 2, Error::RealError, "InvalidRule",
                                 "Got rule with no rule body to retrieve, so NULL returned", "Matcher::retrieve() ", "");
const Error Matcher::Internal(6, 4, Error::RealError, "Internal", "Internal transformation failed, so NULL returned",
                              "Matcher::retrieve()", "");

namespace {

const HelpEntry matcherHelp[] = {{"clear", {}}};

}  // namespace

std::span<const Command<FLSysObject>> Matcher::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", freeArgs(),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         Optimizer* optimizer = nullptr;
         // The optimizer is the one optional argument: four arguments must include it, and any
         // other count is checked against the three-class signature, leaving it null.
         if (call.count() == 4) {
           if (!call.check(args("Translator", "Creator", "AlgebraicEval", "Optimizer"))) return nullptr;
           optimizer = static_cast<Optimizer*>(call.checked[3]);
         } else if (!call.check(args("Translator", "Creator", "AlgebraicEval"))) {
           return nullptr;
         }
         return new Matcher(static_cast<Translator*>(call.checked[0]), static_cast<Creator*>(call.checked[1]),
                            static_cast<AlgebraicEval*>(call.checked[2]), optimizer);
       }},
  };
  return table;
}

Matcher::Matcher(Translator* translator, Creator* creator, AlgebraicEval* evaluator, Optimizer* optimizer)
    : translator(MemoryManager::lock(translator)),
      creator(MemoryManager::lock(creator)),
      evaluator(MemoryManager::lock(evaluator)),
      optimizer(MemoryManager::lock(optimizer)) {
  if (!translator || !creator || !evaluator) CentralErrorHandler.Report(WrongInit);
}

// clear must run first, since it still calls the creator, the translator and the optimizer, and
// the cached rules and expressions have to be given back before those components are released.
Matcher::~Matcher() {
  clear();
  MemoryManager::release(translator);
  MemoryManager::release(creator);
  MemoryManager::release(evaluator);
  MemoryManager::release(optimizer);
}

FLSysObject* Matcher::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "clear") {
    clear();
    return lockedSelf();
  }
  if (name == "help") {
    if (arguments && !arguments->empty()) return nullptr;
    help();
    return lockedSelf();
  }
  return FLSysObject::methodCall(name, arguments);
}

// A missing optimizer does not count against the matcher, but one that is present must be ok as
// well.
int Matcher::isOk() {
  return translator && creator && evaluator && translator->isOk() && creator->isOk() && evaluator->isOk() &&
                 (!optimizer || optimizer->isOk())
             ? 1
             : 0;
}

void Matcher::display(OutputChannel& channel) {
  channel << "This is a normal Matcher. \n" << "There are no further informations." << std::endl;
}

void Matcher::print(OutputChannel& channel) const { channel << "aMatcher"; }

int Matcher::isA(const std::string& className) const {
  return className == "Matcher" ? 1 : FLSysObject::isA(className);
}

FLSysObject* Matcher::help() {
  writeHelp(helpChannel, {.className = "Matcher", .entries = matcherHelp});
  return this;
}

// The cache is keyed by the rule's identity alone, so a hit returns the expression compiled first,
// whatever symbols is passed now. A hit takes a fresh reference, because the caller releases its
// result in either case.
AlgebraicExpr* Matcher::getAlgExpr(FRule* rule, SymTab* symbols) {
  if (auto found = cache.lookup(rule)) return MemoryManager::lock(cache.inf(found));
  if (!translator) return nullptr;
  // Rules of the atomized normal form go to the optimizer when there is one.
  Translator* compiler = translator;
  AlgebraicExpr* expression = nullptr;
  if (rule && rule->isAtomized() && optimizer && optimizer->isOn()) {
    compiler = optimizer;
    expression = optimizer->optimize(rule, symbols);
  } else {
    expression = translator->translate(rule, symbols);
  }
  // The state of the component that did the compiling decides about failure, not the pointer it
  // returned. A failed result is released and not cached, so a later call compiles again.
  if (!compiler->isOk()) {
    MemoryManager::release(expression);
    return nullptr;
  }
  // The cache takes its own references, beside the one handed to the caller. Holding the rule also
  // keeps its address from being reused by another rule while it serves as a key.
  cache.insert(MemoryManager::lock(rule), MemoryManager::lock(expression));
  return expression;
}

Operand* Matcher::retrieve(FRule* rule, Operand* operand, SymTab* symbols) {
  if (!rule || !rule->giveBody()) {
    CentralErrorHandler.Report(InvalidRule);
    return nullptr;
  }
  AlgebraicExpr* expression = getAlgExpr(rule, symbols);
  if (!expression) {
    CentralErrorHandler.Report(Internal);
    return nullptr;
  }
  Operand* result = evaluator ? evaluator->evaluate(expression, operand) : nullptr;
  // This gives back only the reference from getAlgExpr; the cached one keeps the expression for
  // the next round.
  MemoryManager::release(expression);
  return result;
}

int Matcher::insert(FRule* rule, Operand* operand, bool rowMemo) {
  if (!creator) return 0;
  // Resetting the mark before the creator works makes the value read at the end speak of this
  // insertion alone.
  creator->setOMChanged(0);
  if (!rule || !rule->giveHead()) return 0;
  creator->setRowMemo(rowMemo);
  creator->create(rule->giveHead(), operand);
  // The memo setting lives in the creator and outlasts the call, so it is switched back on for
  // later insertions that do not set it.
  creator->setRowMemo(true);
  return creator->getOMChanged();
}

int Matcher::insertFact(const FSymbol& predicate, const FSymbol* arguments, int count) {
  if (!creator) return 0;
  creator->setOMChanged(0);
  creator->insertFact(predicate, arguments, count);
  return creator->getOMChanged();
}

int Matcher::insertGround(FTerm* term) {
  if (!creator) return 0;
  creator->setOMChanged(0);
  creator->insertGround(term);
  return creator->getOMChanged();
}

void Matcher::remove(FRule* rule) {
  auto found = cache.lookup(rule);
  if (!found) {
    std::fputs("Small glitch in Matcher::remove. Please notify authors.\n", stdout);
    std::fflush(stdout);
    return;
  }
  // Undoes the two references getAlgExpr took for the entry. The rule goes last, because it is
  // still needed as the key for the deletion and may die with its release.
  MemoryManager::release(cache.inf(found));
  cache.del(rule);
  MemoryManager::release(rule);
}

void Matcher::clear() {
  // The references are released while the entries can still be read; only then is the dictionary
  // emptied. The components' own stores are cleared afterwards, so the next getAlgExpr for a rule
  // compiles it anew.
  for (auto it : cache.items()) {
    MemoryManager::release(cache.inf(it));
    MemoryManager::release(cache.key(it));
  }
  cache.clear();
  if (creator) creator->clear();
  if (translator) translator->exprClear();
  if (optimizer) optimizer->exprClear();
}

int Matcher::makeEqual() { return creator ? creator->makeEqual() : 0; }

}  // namespace tarno
