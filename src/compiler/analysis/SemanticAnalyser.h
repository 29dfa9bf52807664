// Decides whether a query or a program may be evaluated: the path and
// aggregate checks, bound head and body variables, no built-ins in heads,
// no path constructs that only the XML path rewriter removes, and, for a
// program, no recursion through negation or aggregation. Every violation is
// reported with the rule it was found in; all rules are examined in one pass.
#pragma once

#include <string>
#include <vector>

#include "compiler/analysis/PathAnalyser.h"
#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/FLSysObject.h"
#include "runtime/Meta.h"

namespace tarno {

class FProgram;
class FRule;
class ParseTreeNode;
class SymTab;

class SemanticAnalyser : public FLSysObject {
 public:
  SemanticAnalyser();

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  // 1 when every head variable occurs in the body and none is a don't-care
  // variable; collects the others. Deletes both lists (either may be null).
  virtual int checkHeadVars(leda_list<FSymbol>* headVars, leda_list<FSymbol>* bodyVars);
  // 1 when the goal ordering binds every body variable; reports otherwise.
  virtual int checkBodyVars(FRule* rule);
  virtual int isBounded(FRule* rule);
  // 1 when no head term is a built-in other than "="; reports otherwise.
  virtual int checkBuiltIns(FRule* rule);
  virtual void sendMessage(FRule* rule, const std::string& text);
  // 1 when node (a program or a rule) may be evaluated.
  virtual int analyse(ParseTreeNode* node, SymTab* symbols);
  virtual FLSysObject* help();

  // 1 when the rule holds no filter, path result or context-relative term
  // (constructs the XML path rewriter removes); reports otherwise.
  int checkRewritten(FRule* rule);

  // After a program was analysed: its rules in the strata they must be
  // evaluated in, lowest first, facts with the first; empty when the whole
  // program can be evaluated at once. The rules are the program's.
  const std::vector<leda_list<FRule*>>& giveStrata() const { return strata; }

  static const Error WrongNode;

  static constexpr const char* shellClassName = "SemanticAnalyser";
  // "new": a fresh analyser; any argument gives null without a report.
  static std::span<const Command<FLSysObject>> classCommands();

 protected:
  static const Command<SemanticAnalyser> commands[];

 private:
  int analyseRule(FRule* rule);
  int stratify(FProgram* program);

  PathAnalyser pathAnalyser;
  int result = 1;
  leda_list<FSymbol> unboundVariables;
  SymTab* symbols = nullptr;
  std::vector<leda_list<FRule*>> strata;
};

using SemanticAnalyserMeta = Meta<SemanticAnalyser>;

}  // namespace tarno
