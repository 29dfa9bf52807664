// The strata of a program. Rule heads derive, body atoms read keys: a
// predicate with its arity, a method name (any method when the name is not
// a constant), membership and subclass facts, and a key that stands for
// everything (bare objects, and "=" heads, which merge objects). A literal
// under "not" or inside an aggregate reads negatively. A program whose
// negative reads lie on a cycle cannot be evaluated; otherwise every rule
// goes after the rules it reads negatively, and a program whose negative
// reads see no rule-derived key is one stratum.
#pragma once

#include <vector>

#include "platform/Containers.h"

namespace tarno {

class FProgram;
class FRule;

class Stratifier {
 public:
  Stratifier();
  ~Stratifier();
  Stratifier(const Stratifier&) = delete;
  Stratifier& operator=(const Stratifier&) = delete;

  // Builds the dependency graph of the program's rules and its strata.
  void build(FProgram* program);
  // The rules with a negative read on a cycle through themselves, in
  // program order.
  const std::vector<FRule*>& recursiveThroughNegation() const { return recursive; }
  // The program's rules by stratum, lowest first, facts (and anything that
  // is not a rule) with the first; empty when one stratum holds all rules.
  std::vector<leda_list<FRule*>> giveStrata(FProgram* program) const;

 private:
  struct Graph;
  Graph* graph;
  std::vector<FRule*> recursive;
};

}  // namespace tarno
