// One entry of a molecule's method brackets: the method path, the axis it
// is reached by, its arguments and the arrow. SSpec and MSpec add the value
// or the list of values.
#pragma once

#include <string>

#include "language/vocabulary/LanguageEnums.h"
#include "language/ParseTreeNode.h"

namespace tarno {

class Path;

class Spec : public ParseTreeNode {
 public:
  static const std::string SpecString;

  // References the method; keeps its own list of the argument pointers (the
  // caller's list stays the caller's), each non-null one referenced.
  Spec(Path* method, Axis axis, leda_list<Path*>* arguments, ArrowType typeOfMethod);
  // Copies the method and the arguments deeply; a failure leaves the copy
  // with neither.
  Spec(const Spec&);
  ~Spec() override;

  using ParseTreeNode::print;

  Spec* deepCopy() const override = 0;
  int isA(const std::string& className) const override;
  // The method, the axis and the arguments; the arrow takes no part.
  int deepEqual(ParseTreeNode&) override;

  virtual Path* giveMethod() const;
  virtual Axis giveAxis() const;
  virtual leda_list<Path*>* giveArguments() const;
  virtual ArrowType giveTypeOfMethod() const;

 protected:
  // The method, then the arrow, then the arguments; the axis takes no part.
  int compSpec(const Spec& other) const;
  // The method's and the arguments' variables.
  void appendSpecVars(leda_list<FSymbol>&) const;
  // The method and its arguments in source syntax.
  void printMethod(OutputChannel&, SymTab* symbols, SymTab* variables) const;
  // True when a copy lost the method and the arguments of its source.
  bool lostSpecPart(const Spec& source) const;

  Path* method;
  Axis axis;
  leda_list<Path*>* arguments;
  ArrowType typeOfMethod;
};

}  // namespace tarno
