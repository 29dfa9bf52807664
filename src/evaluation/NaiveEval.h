// Naive bottom-up evaluation: every round answers every rule body against
// the object base as it stood at the round's start, then instantiates all
// heads; rounds repeat until one changes nothing or the user cancels.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "evaluation/Evaluation.h"
#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/Error.h"
#include "runtime/Meta.h"

namespace tarno {

class FLSysString;
class FactRun;
class FRule;
class Matcher;
class OMAccess;
class PPProtocol;
class Timer;

class NaiveEval : public Evaluation {
 public:
  // References the matcher and the access layer.
  NaiveEval(Matcher* matcher, OMAccess* access);
  ~NaiveEval() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  int isOk() override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  int evaluate(FProgram* program) override;
  using Evaluation::evaluate;
  Evaluation* tp(FProgram* program) override;
  Operand* retrieve(ParseTreeNode* node, SymTab* variables) override;
  using Evaluation::retrieve;
  void resetEvaluation(int full) override;

  virtual FLSysObject* debugOn(ArgList* arguments);
  virtual FLSysObject* debugOff(ArgList* arguments);
  // Between the two phases of a round: nothing here.
  virtual void actionsBeforeInsert();
  virtual FLSysObject* help();
  // One round: 0 nothing changed, 1 new facts, -1 equalities changed the base.
  virtual int tpOperator(FProgram* program);
  void setWatch(FLSysString* name, int arity);

  int giveRound() const { return round; }
  int giveDebugFlags() const { return debugFlags; }

  static const Error InconsistentOM;
  static const Error WrongArg;

  static constexpr const char* shellClassName = "NaiveEval";
  // "new"@(Matcher, OMAccess).
  static std::span<const Command<FLSysObject>> classCommands();

 protected:
  enum DebugBit : int { Rounds = 1, Insert = 2, Dump = 4, Watch = 8, Program = 16, Delta = 32, Trigger = 64 };
  // The evaluation was asked to stop (SIGQUIT or SIGINT) or reached the
  // memory bound.
  static bool interrupted();
  // Writes the line that ends a cancelled evaluation at `round` and takes
  // the cancel request back.
  static void endCancelled(int round);
  // With the "program" switch: the program about to be evaluated.
  void showProgram(FProgram* program);
  // Files the retrieval time and the number of rounds.
  void fileRoundStatistics();
  // Inserts one head (a fact: answers null), with the "insert" trace; the
  // matcher's answer (-1: the insertion was abandoned).
  int insertHead(FRule* rule, Operand* answers, SymTab* symbols);
  // Inserts every fact of a run as insertHead inserts a fact: 1 when any
  // changed the base, -1 when an insertion was abandoned.
  int insertFacts(const FactRun& run, SymTab* symbols);
  // Whether the head inserter remembers the binding rows it inserted for the
  // rule, so that a later round deriving them again skips them.
  virtual bool remembersRows(FRule*) const { return true; }

  Matcher* matcher = nullptr;
  OMAccess* access = nullptr;
  int debugFlags = 0;
  std::vector<FLSysString*> watchedNames;
  std::vector<int> watchedArities;
  int round = 0;
  Timer* retrievalTimer = nullptr;
  PPProtocol* bindingsPrinter = nullptr;
  // The last round ended because the head inserter abandoned an insertion.
  bool lastRoundAbandoned = false;
};

using NaiveEvalMeta = Meta<NaiveEval>;

}  // namespace tarno
