// The body of a rule: literals in source order, with a single cursor for
// giveFirst/giveNext and the goal ordering that decides in which order a body
// can be evaluated once some variables are bound.
#pragma once

#include "language/FLiteral.h"

namespace tarno {

class FLiteralList : public ParseTreeNode {
 public:
  static const std::string FLiteralListString;
  using item = leda_list<FLiteral*>::item;

  // A new list, holding the literal when it is not null.
  explicit FLiteralList(FLiteral* first = nullptr);
  // Deep copies of the non-null literals; on failure the copy has no list.
  FLiteralList(const FLiteralList&);
  ~FLiteralList() override;

  using ParseTreeNode::print;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FLiteralList* deepCopy() const override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int isA(const std::string& className) const override;

  // Releases and removes all literals.
  virtual void clear();
  virtual void append(FLiteral*);
  // Appends the other list's literals up to its end or its first null one;
  // moves the other list's cursor.
  virtual void append(FLiteralList*);
  virtual int isempty();
  virtual FLiteral* giveFirst();
  virtual FLiteral* giveNext();
  virtual bool isNegated() const;
  virtual int size() const;
  virtual leda_list<FLiteral*>* giveValue() const;
  // A new list of the same literals in evaluation order (null when none could
  // be taken); bound gains the variables the taken literals bind.
  virtual FLiteralList* reorderGoals(set<FSymbol>& bound, SymTab* symbols);

 private:
  leda_list<FLiteral*>* literals;
  item cursor;
};

}  // namespace tarno
