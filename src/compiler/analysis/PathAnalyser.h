// The first of the rule checks: set-valued path steps must not occur in rule
// heads (except along a document axis) and every aggregate must be well
// formed. On the same walk it notes whether a rule uses an inheritable
// arrow, which decides whether evaluation runs with inheritance triggers.
#pragma once

#include <string>

#include "compiler/PtnScanner.h"

namespace tarno {

class FRule;
class ParseTreeNode;
class SymTab;

class PathAnalyser : public PtnScanner {
 public:
  explicit PathAnalyser(SymTab* symbols);

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  void transpose() override {}
  void transpose(FTermList*) override {}
  void transpose(FLiteral*) override {}
  void transpose(PTerm*, int) override {}
  void transpose(ArithmeticExpr*) override {}
  void transpose(AggExpr*) override;
  void transpose(Spec*, int numArgs, int numValues) override;
  void transpose(FMolecule*) override {}
  void transpose(Reference*, int numArgs) override;
  void transpose(FunctionTerm*, int) override {}
  void transpose(FVar*) override {}
  void unspecifiedObj() override {}

  // Walks a program rule by rule, or a single rule.
  virtual void internalAnalysation(ParseTreeNode* node);
  // Reports the current rule with the message.
  virtual void sendMessage();
  // 1 when no rule of node was reported.
  virtual int analyse(ParseTreeNode* node, SymTab* symbols);
  // The inheritance flag; reading clears it.
  int giveInhFlag();

  static const Error WrongNode;

 private:
  void analyseRule(FRule* rule, int kind);

  SymTab* symbols;
  SymTab* ruleVariables = nullptr;
  int result = 1;
  int inheritance = 0;
  int setValuedHead = 0;
  int invalidAggregate = 0;
  int headMode = 0;
  std::string message;
  FRule* currentRule = nullptr;
};

}  // namespace tarno
