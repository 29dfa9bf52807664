// One statement: a fact (head only), a rule (head and body) or a query (body
// only), with the table naming its variables and the place it ends at.
#pragma once

#include <string>

#include "language/FLiteralList.h"
#include "language/FTermList.h"

namespace tarno {

class FRule : public ParseTreeNode {
 public:
  static const std::string FRuleString;

  // Facts: a run of compact ground facts (FactRun) standing in a program.
  enum RuleType : int { EmptyRule = 0, Fact = 1, Rule = 2, Query = 3, Facts = 4 };

  // References head, body and variables. A rule without variables (a null
  // table) gets its empty table only when one is asked for.
  FRule(FTermList* head, FLiteralList* body, SymTab* variables, std::string fileName, int line,
        bool atomized);
  FRule(const FRule&);
  ~FRule() override;

  using ParseTreeNode::print;
  // Prints with the rule's own variables table whatever is passed, ending
  // with "." and an end of line.
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FRule* deepCopy() const override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int isA(const std::string& className) const override;

  virtual FTermList* giveHead() const;
  virtual FLiteralList* giveBody() const;
  // The rule's variables table, made empty on the first request.
  virtual SymTab* giveVariables() const;
  // The table for readers that only name variables: the rule's own, or one
  // empty table shared by every rule that has none yet (never written to).
  SymTab* namingVariables() const;
  virtual RuleType analyze() const;
  virtual int finishedAt() const;
  virtual std::string fileName() const;
  virtual bool isAtomized() const;
  virtual int isNegated() const;
  bool sameFile(const FRule& other) const { return fileNameText == other.fileNameText; }

 private:
  FTermList* head;
  FLiteralList* body;
  mutable SymTab* variables;
  int line;
  const std::string* fileNameText;  // interned: shared by the rules of one file
  bool atomized;
  int negated;
};

}  // namespace tarno
