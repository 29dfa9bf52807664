// A method specification with a list of values: set-valued, inheritable
// set-valued and signature entries ("m ->> {a, b}", "m =>> (t, u)").
#pragma once

#include "language/Spec.h"

namespace tarno {

class MSpec : public Spec {
 public:
  static const std::string MSpecString;

  // Keeps its own list of the value pointers, each non-null one referenced.
  MSpec(Path* method, Axis axis, leda_list<Path*>* arguments, ArrowType typeOfMethod, leda_list<Path*>* values);
  MSpec(const MSpec&);
  ~MSpec() override;

  using Spec::print;

  int isA(const std::string& className) const override;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  MSpec* deepCopy() const override;
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;

  virtual leda_list<Path*>* giveValues() const;
  // The first value; the list must be present and not empty.
  virtual Path* giveFirstValue() const;
  // References the new list's elements, releases the old list, then takes
  // over the new list object.
  virtual void setValues(leda_list<Path*>*);

  // What stands before and after the values of a set-valued entry in the
  // F-Logic syntax (" ->> {" and "}", " => (" and ")", ...).
  static const char* openingOf(ArrowType);
  static const char* closingOf(ArrowType);

 protected:
  leda_list<Path*>* values;
};

}  // namespace tarno
