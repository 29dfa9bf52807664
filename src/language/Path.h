// The abstract path term: a term that can be written in parentheses, carry a
// method result (the value side of a method step) and start at a context that
// is supplied later (Wexa paths inside filters and arguments).
#pragma once

#include "language/FTerm.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class MethResult;

class Path : public FTerm {
 public:
  static const std::string PathString;

  Path();
  // Copies enclosed and relative; a single- or multi-valued method result is
  // copied deeply, any other result is not copied.
  Path(const Path&);
  ~Path() override;

  Path* deepCopy() const override = 0;
  int isA(const std::string& className) const override;

  // Writes "(", the path, ")"; identifier terms write no parentheses.
  virtual void printAsObject(OutputChannel&, SymTab* symbols, SymTab* variables) const;
  virtual int giveLength() const = 0;
  // References the new result, then releases the old one.
  virtual void setResult(MethResult*);
  virtual MethResult* giveResult() const;
  virtual void enclInParant();
  virtual Relative giveRelative() const = 0;
  // Replaces the innermost relative start by another path; nothing here.
  virtual void setBase(Path*);

  int isEnclosed() const { return enclosed; }

 protected:
  int enclosed;
  MethResult* result;
  Relative relative;
};

}  // namespace tarno
