// One method step of a path: the host path, a method with its arguments,
// the kind of step (its arrow) and, in the Wexa syntax, the axis it moves
// along. "o.m", "o..m@(a,b)", "X!m"; chains nest to the left.
#pragma once

#include "language/CPath.h"

namespace tarno {

class MethRef;

class Reference : public CPath {
 public:
  static const std::string ReferenceString;

  // The host becomes the left path; method, axis and arguments come from the
  // step's application, the arrow from the step, which is kept referenced.
  Reference(Path* host, MethRef* step);
  // Copies host, arguments and result deeply; shares the step and method.
  Reference(const Reference&);
  ~Reference() override;

  using CPath::print;

  int isA(const std::string& className) const override;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  Reference* deepCopy() const override;
  // Method, arrow and arguments; host, axis and result take no part.
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  // Method, arguments, then arrow; host and axis take no part.
  int comp(const ParseTreeNode&) const override;
  int giveLength() const override;

  virtual Path* giveMethod() const;
  virtual Axis giveAxis() const;
  virtual leda_list<Path*>* giveArguments() const;
  virtual ArrowType giveArrow() const;

 protected:
  // Whether the copy constructor lost a part it should have copied.
  bool copyFailed;

 private:
  MethRef* methRef;
  Path* method;
  Axis axis;
  leda_list<Path*>* arguments;
  // A copy owns its argument list; a parsed step borrows the application's.
  bool ownsArguments;
  ArrowType arrow;

  friend class WexaReference;
};

}  // namespace tarno
