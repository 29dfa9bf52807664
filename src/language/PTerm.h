// A predicate term, ordinary or built-in (symbol type 7). Built-ins print in
// their own forms (infix comparisons, grouped "match" and "perl" arguments)
// and say which of their arguments must be bound before they can run.
#pragma once

#include "language/FTerm.h"
#include "language/FunctionOrPredicateBase.h"

namespace tarno {

class PTerm : public FTerm {
 public:
  static const std::string PTermString;

  // separator1 and separator2 group the arguments of the built-in "perl".
  PTerm(const FSymbol& predicate, leda_list<Path*>* arguments, int separator1, int separator2);
  PTerm(const PTerm&);
  // The same argument nodes under another predicate symbol.
  PTerm(const FSymbol& predicate, const PTerm& other);
  ~PTerm() override;

  using ParseTreeNode::print;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  PTerm* deepCopy() const override;
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int calcSafeVars(set<FSymbol>& bound, SymTab* symbols) override;
  int isA(const std::string& className) const override;
  int isBuiltInPred() const override;

  virtual FSymbol givePredicate() const;
  virtual leda_list<Path*>* giveArguments() const;
  // A new body over the list; the caller's references to the elements pass
  // to the term.
  virtual void setArguments(leda_list<Path*>*);
  virtual void changeSymbol(FSymbol);
  virtual int getSeparator1();
  virtual int getSeparator2();

 private:
  int separator1;
  int separator2;
  FunctionOrPredicateBase* body;
};

}  // namespace tarno
