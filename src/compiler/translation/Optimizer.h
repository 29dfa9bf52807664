// The translator of atomized rules. It places the body's literals in an
// order of its own (the subgoal ordering) and connects each literal to the
// ones before it through the variables they share: the result so far is
// regrouped by a shared variable (a sort node) or its bindings are handed
// into a literal that cannot bind them itself (a projection node). There is
// no sideways passing; everything else is the translator's.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "compiler/translation/Translator.h"
#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"
#include "runtime/Meta.h"

namespace tarno {

class FLiteral;
class FLiteralList;
class FRule;
class FTermList;
class Path;
class SymTab;

class Optimizer : public Translator {
 public:
  // One body literal and what the ordering needs to know of it.
  struct LiteralInfo {
    FLiteral* literal = nullptr;
    leda_list<FSymbol>* variables = nullptr;  // distinct, in order of first occurrence
    set<FSymbol>* needed = nullptr;           // those it cannot bind by itself
    set<FSymbol>* bound = nullptr;            // once placed: bound up to its place
    int filter = 0;
    int variableHost = 0;
    FSymbol hostVariable = FSymbol();
    int taken = 0;
  };
  // How the literal at place k meets the result of the places before it.
  struct PropInfo {
    leda_list<FSymbol> sortVariables;  // at most one
    leda_list<FSymbol> piVariables;
    int forward = 0;
    FSymbol forwardSymbol = FSymbol();
  };

  Optimizer();
  ~Optimizer() override;

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  using Translator::scan;
  void scan(AggExpr* aggregate) override;
  using Translator::transpose;
  void transpose(FVar* variable) override;
  using Translator::translate;
  void translate(FLiteralList* list) override;
  AlgebraicExpr* translate(FRule* rule, SymTab* symtab) override;

  // The body's variables that the head does not use.
  virtual void getDontCareVars();
  // The positive molecule literals grouped by deep-equal host paths, groups
  // and members in order of first appearance.
  virtual void hostGrouping();
  // Chooses the order of the body and the records of each pair of places,
  // then writes them on standard output (literals on the system channel).
  virtual void reorderSubGoals();
  // The expression of an atomized rule (count 1, the caller's), or null.
  virtual AlgebraicExpr* optimize(FRule* rule, SymTab* symtab);
  // An installed optimizer handles every atomized rule: on and off change nothing.
  virtual void on() {}
  virtual void off() {}
  virtual int isOn() { return 1; }

  const std::vector<LiteralInfo>& giveChosenOrder() const { return chosen; }
  const std::vector<PropInfo>& givePairs() const { return pairs; }
  const set<FSymbol>& giveDontCareVars() const { return dontCareVariables; }
  const IdentityDictionary<Path*, IdentitySet<FLiteral*>*>& giveHostGroups() const { return hostGroups; }

  static constexpr const char* shellClassName = "Optimizer";
  // "new" without arguments.
  static std::span<const Command<FLSysObject>> classCommands();

 private:
  void releaseRecords();
  void clearHostGroups();
  // Place k's literal and its pair record.
  void place(int k, int chosenIndex);
  void writeTrace() const;

  FRule* rule = nullptr;
  FLiteralList* orderedBody = nullptr;
  FTermList* head = nullptr;
  SymTab* ruleVariables = nullptr;
  set<FSymbol> dontCareVariables;
  IdentityDictionary<Path*, IdentitySet<FLiteral*>*> hostGroups;
  std::vector<LiteralInfo> inBodyOrder;
  std::vector<LiteralInfo> chosen;
  std::vector<PropInfo> pairs;
  int aggregateDepth = 0;
  // The place whose input was last regrouped: a literal that names its sort
  // or forward variable twice is regrouped at the first occurrence only.
  int regroupedPlace = -1;
};

using OptimizerMeta = Meta<Optimizer>;

}  // namespace tarno
