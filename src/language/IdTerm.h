// An identifier term: a variable or a function term (constants, strings,
// numbers, lists). One step long; prints without parentheses as an object.
#pragma once

#include "language/Path.h"

namespace tarno {

class IdTerm : public Path {
 public:
  static const std::string IdTermString;

  IdTerm();
  IdTerm(const IdTerm&);
  ~IdTerm() override;

  IdTerm* deepCopy() const override = 0;
  int isA(const std::string& className) const override;

  void printAsObject(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  int giveLength() const override;
  Relative giveRelative() const override;
  // Whether this term equals other under one consistent binding of its
  // variables; bindings maps a variable's symbol to the term it stands for.
  virtual int subsume(IdTerm* other, leda_dictionary<FSymbol, IdTerm*>& bindings) = 0;
  virtual void setRelative(Relative);
};

}  // namespace tarno
