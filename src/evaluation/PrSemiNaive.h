// Semi-naive evaluation: after the first round over the whole program, every
// round runs only rule variants that read, in one body atom, the facts the
// round before added. The object base records new facts in delta predicates
// while a delta record is enabled; the rewriting below makes the record and
// the delta rules from the program. In "naive" mode (the start) the evaluator
// works like its base.
#pragma once

#include <set>
#include <span>
#include <string>
#include <vector>

#include "evaluation/NaiveEvalWithInherit.h"
#include "language/vocabulary/FSymbol.h"
#include "objectbase/delta.h"

namespace tarno {

class FLiteral;
class FLiteralList;
class FTerm;
class FTermList;
class FVar;

class PrSemiNaive : public NaiveEvalWithInherit {
 public:
  struct SymbolLess {
    bool operator()(const FSymbol& a, const FSymbol& b) const { return a.comp(b) < 0; }
  };
  using SymbolSet = std::set<FSymbol, SymbolLess>;

  PrSemiNaive(Matcher* matcher, OMAccess* access);
  ~PrSemiNaive() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  int evaluate(FProgram* program) override;
  using NaiveEvalWithInherit::evaluate;
  void actionsBeforeInsert() override;
  FLSysObject* help() override;

  // "naive", "seminaive", "allTriggers" or "oneTrigger"; anything else is
  // reported and changes nothing.
  void mode(const std::string& text);
  int giveSemiNaive() const { return semiNaive; }
  int giveAllTriggers() const { return allTriggers; }

  // ---- the rewriting ----
  // The delta record of the normaliser's atomized program (trigger mode:
  // method deltas for every value atom a positive body reads, nothing else);
  // null without program or normaliser. The caller deletes it with killDelta.
  delta* findDeltas(FProgram* program, int triggerMode);
  // The delta rules of the program as written (count 1, the caller's), or null.
  FProgram* rewriteProgram(FProgram* program, delta* record);
  // Orders the bodies of the delta rules for evaluation: after the delta
  // atom, a predicate atom that shares no variable with the literals before
  // it gives way to the first later one that does, so that no delta rule
  // joins as a cross product. The listing shows the rules before this.
  static void orderForJoins(FProgram* deltaProgram);
  // The source name of the rules the rewriting makes.
  static constexpr const char* deltaRuleSource = "DeltaProg";
  static void killDelta(delta* record);
  // The normaliser the rewriting works with (referenced; null releases it).
  void setNormalizer(Normalizer* normalizer);

  static const Error WrongArgument;

  static constexpr const char* shellClassName = "PrSemiNaive";
  // "new"@(Matcher, OMAccess).
  static std::span<const Command<FLSysObject>> classCommands();

 protected:
  using CategorySets = std::set<int>[delta::Categories];

  int analyseHead(FTermList* head, CategorySets& heads, SymbolSet& predicates, int& maxArity);
  int analyseBody(FLiteralList* body, CategorySets& values, SymbolSet& predicates, CategorySets& empties,
                  int& maxArity);
  void makeRules(FRule* rule, delta* record, FProgram* deltaProgram);
  // Makes the delta rules of one atom into deltaProgram; 1 if it made any.
  int deltaify(FTerm* atom, FTermList* atoms, int literal, int position, FRule* rule, FProgram* deltaProgram,
               delta* record);
  void pushRule(int literal, int position, FTermList* atoms, FRule* rule, FProgram* deltaProgram, FTerm* deltaAtom,
                FTerm* extra1, FTerm* extra2, const std::vector<FTerm*>& further);
  void getHelpVars(int n);
  // Whether facts the record's evaluation inserts can change what the atom
  // answers (so that an atom without delta rule leaves its rule unrestricted).
  bool mayChange(FTerm* atom, const delta* record) const;
  // Whether the literal tests an object (in a built-in or as a bare term)
  // whose functor a rule head of the program makes.
  bool namesMadeObject(FLiteral* literal) const;
  // A delta name is already a predicate of the program or holds a user's tuples.
  bool clashes(const delta* record) const;
  // Every delta predicate the record names.
  static SymbolSet deltaNames(const delta* record);
  // Enables recording into the record's delta predicates.
  void enableRecord(delta* record);
  // A delta rule reads in its first literal only what the last round added,
  // so its binding rows never come again: they are not remembered.
  bool remembersRows(FRule* rule) const override;
  // Evaluation without deltas, after everything made for it is released.
  int handOver(FProgram* program);
  // Recording off, delta programs and records freed, normaliser released.
  void endRun();

  int semiNaive = 0;
  FProgram* deltaProgram = nullptr;
  FProgram* triggerDeltaProgram = nullptr;
  delta* deltaRecord = nullptr;
  delta* triggerRecord = nullptr;
  std::vector<FVar*> helpVars;

  // What the last findDeltas saw produced (for mayChange and clashes).
  CategorySets producedMethods;
  SymbolSet producedPredicates;
  SymbolSet programPredicates;
  int producedIsa = 0;
  // Some head holds a path, whose inserts the analysis cannot see.
  int opaqueHeads = 0;
  int analysedInTriggerMode = 0;
  // The functors of the symbols and function terms rule heads name (kept
  // from the analysis of the program for its trigger analysis).
  SymbolSet madeFunctors;
  // Delta predicates our records made: their tuples are ours to empty.
  SymbolSet madeDeltas;
};

using PrSemiNaiveMeta = Meta<PrSemiNaive>;

}  // namespace tarno
