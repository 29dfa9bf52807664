// A method specification with one value: "m -> v" or "m *-> v".
#pragma once

#include "language/Spec.h"

namespace tarno {

class SSpec : public Spec {
 public:
  static const std::string SSpecString;

  SSpec(Path* method, Axis axis, leda_list<Path*>* arguments, ArrowType typeOfMethod, Path* value);
  SSpec(const SSpec&);
  ~SSpec() override;

  using Spec::print;

  int isA(const std::string& className) const override;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  SSpec* deepCopy() const override;
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;

  virtual Path* giveValue() const;
  // References the new value, then releases the old one.
  virtual void setValue(Path*);

 private:
  Path* value;
};

}  // namespace tarno
