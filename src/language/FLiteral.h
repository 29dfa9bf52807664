// One literal of a rule body: a term, possibly negated with "not", possibly
// stemming from a Wexa filter bracket.
#pragma once

#include "language/FTerm.h"

namespace tarno {

class FLiteral : public ParseTreeNode {
 public:
  static const std::string FLiteralString;

  FLiteral(FTerm* body, bool negated, bool filter);
  FLiteral(const FLiteral&);
  ~FLiteral() override;

  using ParseTreeNode::print;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FLiteral* deepCopy() const override;
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int calcSafeVars(set<FSymbol>& bound, SymTab* symbols) override;
  int isA(const std::string& className) const override;

  virtual FTerm* giveBody() const;
  // References the new term, then releases the old one.
  virtual void setBody(FTerm*);
  virtual bool giveNegation() const;
  virtual bool filterExpr() const;
  // For a negated literal: 1 when each of its variables is bound or a
  // don't-care variable used by no other negated literal (kept in dontCare).
  virtual int boundedOrDontCare(set<FSymbol>& bound, set<FSymbol>& dontCare, SymTab* symbols);

 private:
  FTerm* body;
  bool negated;
  bool filter;
};

}  // namespace tarno
