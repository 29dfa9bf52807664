// Naive evaluation with inheritance: inherited values are not part of the
// rounds (a member keeps its own value over its class's), so fixpoints
// alternate with trigger searches. A search asks the access layer, for every
// data atom some rule body reads, which values a host would inherit, and
// inserts them; when one was inserted, the rounds run again.
#pragma once

#include <span>
#include <string>

#include "evaluation/NaiveEval.h"
#include "platform/Containers.h"

namespace tarno {

class FRule;
class Normalizer;

class NaiveEvalWithInherit : public NaiveEval {
 public:
  // References the matcher and (twice: once for the searches) the access layer.
  NaiveEvalWithInherit(Matcher* matcher, OMAccess* access);
  ~NaiveEvalWithInherit() override;

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  int evaluate(FProgram* program) override;
  using NaiveEval::evaluate;
  Evaluation* tp(FProgram* program) override;
  Operand* retrieve(ParseTreeNode* node, SymTab* variables) override;
  using NaiveEval::retrieve;
  void resetEvaluation(int full) override;

  // One trigger search over the trigger list; non-zero when an inherited
  // fact was inserted.
  virtual int triggerHasFired();

  // Rebuilds the trigger queries from the atomized program of `normalizer`.
  void makeTriggerList();
  void clearTriggerList();

  const leda_list<FRule*>& giveTriggerList() const { return triggerList; }
  int giveTriggerCount() const { return triggerCount; }
  int giveInheritanceFlag() const { return inheritanceFlag; }

  static const Error NoNormalizedProgram;

  static constexpr const char* shellClassName = "NaiveEvalWithInherit";
  // "new"@(Matcher, OMAccess).
  static std::span<const Command<FLSysObject>> classCommands();

 protected:
  // Files the time spent in trigger searches and their number, when any fired.
  void fileTriggerStatistics();
  // Atomizes the program and rebuilds the trigger list from it.
  void buildTriggers(FProgram* program);

  OMAccess* triggerAccess = nullptr;
  int triggerCount = 0;
  int inheritanceFlag = 0;
  int allTriggers = 0;
  Timer* triggerTimer = nullptr;
  Normalizer* normalizer = nullptr;
  leda_list<FRule*> triggerList;
};

using NaiveEvalWithInheritMeta = Meta<NaiveEvalWithInherit>;

}  // namespace tarno
