// The abstract term: a rule head is a list of terms and a literal holds one.
// Predicate terms and paths derive from it.
#pragma once

#include "language/ParseTreeNode.h"

namespace tarno {

class FTerm : public ParseTreeNode {
 public:
  static const std::string FTermString;

  FTerm();
  FTerm(const FTerm&);
  ~FTerm() override;

  using ParseTreeNode::print;
  // A bare term cannot be printed: reports FTermPrintCalled and writes "...".
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FTerm* deepCopy() const override = 0;
  int isA(const std::string& className) const override;

  // True only for a built-in predicate term.
  virtual int isBuiltInPred() const;
};

}  // namespace tarno
