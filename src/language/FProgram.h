// A program: its rules in the order they were added and the symbol table they
// share. It is also a shell object ("asFacts", "lastQuery", "save").
#pragma once

#include "language/FRule.h"
#include "runtime/CommandTable.h"

namespace tarno {

class FProgram : public ParseTreeNode {
 public:
  static const std::string FProgramString;
  using item = leda_list<FRule*>::item;

  // Takes over the list; references every non-null rule and the table.
  FProgram(leda_list<FRule*>* rules, SymTab* symbols);
  FProgram(const FProgram&);
  ~FProgram() override;

  FLSysObject* methodCall(const std::string& name, leda_list<FLSysObject*>* arguments) override;
  // Source text: print with both tables null.
  void display(OutputChannel&) override;
  using ParseTreeNode::print;
  // Prints every rule with the program's own symbols table.
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FProgram* deepCopy() const override;
  // A program has no variable list: reports FProgramGiveVarsCalled.
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int isA(const std::string& className) const override;

  virtual leda_list<FRule*>* giveParsetree() const;
  virtual SymTab* giveSymbols() const;
  virtual void append(FRule*);
  // Appends a statement read into the program: a ground fact that a run of
  // facts can hold joins the run at the end (a new one when the last
  // statement is no run of the same file, or one shared with another
  // program), so that the caller's rule can be freed; anything else is
  // appended as it is.
  void keep(FRule*);
  // Moves the other program's rules to the end of this one and takes its
  // symbol table.
  virtual void simpleLink(FProgram*);
  virtual item first();
  virtual item succ(item);
  // Sets rule to the rule at the item and answers its kind (0 for none).
  virtual int analyze(item, FRule*& rule);
  virtual FLSysObject* lastQuery(leda_list<FLSysObject*>* arguments);
  virtual FLSysObject* asFacts(leda_list<FLSysObject*>* arguments);
  virtual FLSysObject* save(leda_list<FLSysObject*>* arguments);

  int giveInheritance() const { return inheritance; }
  void setInheritance(int value) { inheritance = value; }

 private:
  static const Command<FProgram> commands[];

  leda_list<FRule*>* rules;
  SymTab* symbols;
  int inheritance;
};

OutputChannel& operator<<(OutputChannel&, const FProgram&);

}  // namespace tarno
