// An ordered list of terms: a rule head, or any list of terms. It holds one
// reference per element; null elements are kept and print as "NULL".
#pragma once

#include "language/FTerm.h"

namespace tarno {

class FTermList : public ParseTreeNode {
 public:
  static const std::string FTermListString;
  using item = leda_list<FTerm*>::item;

  // An empty list for a null term, else a list of that one term (referenced).
  explicit FTermList(FTerm* first = nullptr);
  // Deep copies of the non-null elements.
  FTermList(const FTermList&);
  ~FTermList() override;

  using ParseTreeNode::print;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FTermList* deepCopy() const override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int isA(const std::string& className) const override;

  // Appends the term (a null one too) with a reference.
  virtual void append(FTerm*);
  // Appends a deep copy of every non-null term of the other list.
  virtual void append(const FTermList*);
  virtual int length() const;
  virtual item first();
  virtual item last();
  // The item holding that very term, null if absent.
  virtual item search(FTerm*);
  virtual item succ(item);
  virtual int empty();
  // Removes all items without releasing the elements.
  virtual void clear();
  // Removes one item and answers its term without releasing it.
  virtual FTerm* del_item(item);
  virtual FTerm* head();
  virtual FTerm* contents(item);

 private:
  leda_list<FTerm*> terms;
};

}  // namespace tarno
