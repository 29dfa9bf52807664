// A method result with a list of value paths: a set of values ("->> {a, b}")
// or the result types of a signature ("=>> (t, u)").
#pragma once

#include "language/MethResult.h"

namespace tarno {

class MMethResult : public MethResult {
 public:
  // Takes over the list object and references each non-null element.
  MMethResult(ArrowType arrow, leda_list<Path*>* results);
  ~MMethResult() override;

  using MethResult::print;

  // Answers only for its own class name among the result kinds; other names
  // go to FLSysObject.
  int isA(const std::string& className) const override;
  MethResult* deepCopy() const override;
  leda_list<Path*>* giveResults() const override;
  // The arrow, then the values, as a set-valued specification prints them.
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;

 private:
  leda_list<Path*>* results;
};

}  // namespace tarno
