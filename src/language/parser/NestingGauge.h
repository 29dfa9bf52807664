// How deep the statement being read nests, followed token by token, so that
// the front end can refuse a statement whose terms, lists, paths or
// arithmetic nest deeper than everything behind it may safely recurse.
//
// Brackets open and close levels. On a level, a chain of operators (1+2+...,
// a.b.c, the elements of a list) nests one deeper with every operator, while
// a separator (a comma outside a list, ";", an arrow, a comparison, ":-")
// ends the chain. The depth at a token is 1 (the innermost term), plus one
// for every open bracket and every chained operator around it: a sum of n
// terms or a path of n steps has depth n.
//
// Chains nest to the left, so the parser's stacks stay flat while the tree
// they build grows deep: the gauge is what bounds them. Brackets and lists
// fill the stacks as they nest; a statement that fills them is refused with
// the same message by the driver (ParserDriver), whichever limit it meets
// first.
#pragma once

#include <vector>

namespace tarno {

class NestingGauge {
 public:
  // The deepest statement accepted.
  static constexpr int Limit = 10000;

  enum Kind {
    Other,        // a token that changes nothing (keywords, "@", ...)
    Term,         // a name, variable, string or number: ends a term
    Open,         // "(" or "{"
    OpenBracket,  // "[": a list where no term precedes it, else a molecule
    Close,        // ")", "]" or "}"
    Chain,        // an operator that nests its operands: + - * / . .. ! !! | ...
    Comma,        // chains inside a list, separates elsewhere
    Separator,    // ";", ":-", "?-", an arrow, a comparison, "and", ...
    End           // the end of the statement or of the input
  };

  NestingGauge() { reset(); }

  // Follows one token; false when it takes the statement deeper than Limit.
  bool follow(Kind kind);
  // A new statement starts.
  void reset();

 private:
  struct Level {
    int chain;  // operators chained on this level so far
    bool list;
  };
  void endChain();

  std::vector<Level> levels;
  int depth = 1;
  bool afterTerm = false;
};

}  // namespace tarno
