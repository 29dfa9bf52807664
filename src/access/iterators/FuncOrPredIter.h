// Predicate atoms p(a1..an) (type 1001) and function-term atoms
// f(a1..an) = r (type 0) over the stored tuples: the predicate's frame, or
// the parameter table that holds the terms of the function symbol. A fully
// bound atom is one lookup.
#pragma once

#include "access/iterators/MatchIterator.h"
#include "language/vocabulary/FSymbol.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class ParameterFrame;
class PredicateFrame;

class FuncOrPredIter : public MatchIterator {
 public:
  static constexpr const char* ClassName = "FuncOrPredIter";

  // The pattern: a1..an for a predicate; f, a1..an, r for a function term.
  FuncOrPredIter(InternalName* pattern, int width, MethodType type, const FSymbol& symbol, OM* om);
  ~FuncOrPredIter() override;

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  bool isA(const std::string& name) const override { return name == ClassName; }
  virtual void reinitialize(InternalName* pattern, int width, MethodType type, const FSymbol& symbol, OM* om);

  static const Error InvalidMet;

 protected:
  virtual int initialize();
  // Whether the row under the frame iterator agrees with the bound positions.
  virtual bool doesItMatch();

 private:
  // The frame iterator of the atom's kind.
  Iterator* rows() const { return type == MtPredicate ? predIter : paramIter; }

  InternalName* pattern;
  int ready;
  Iterator* predIter;
  Iterator* paramIter;
  PredicateFrame* predicateFrame;
  ParameterFrame* parameterFrame;
  MethodType type;
  FSymbol symbol;
  int allBound;
  int allFree;
  InternalName result;
};

}  // namespace tarno
