// How deep the statement being read nests, followed token by token, so that
// the front end can refuse a statement whose terms, lists, molecules or paths
// nest deeper than everything behind it may safely recurse.
//
// Brackets open and close levels. On a level, a chain of path steps (a.b.c,
// X/a//b) nests one deeper with every step, while a separator (a comma, ";",
// an arrow, a comparison, ":-") ends the chain. The depth at a token is 1 (the
// innermost term), plus one for every open bracket and every step around it:
// a path of n steps has depth n.
//
// Length is not depth: the elements of a list, the operands of a sum or a
// product, the literals of a conjunction and the arguments of a term add
// nothing, however many there are. The parser's stacks stay flat for them,
// and everything that walks a list's cells or a sum's first operands does so
// in a loop.
//
// Path chains nest to the left, so the parser's stacks stay flat while the
// tree they build grows deep: the gauge is what bounds them. Brackets fill the
// stacks as they nest; a statement that fills them is refused with the same
// message by the driver (ParserDriver), whichever limit it meets first.
#pragma once

#include <vector>

namespace tarno {

class NestingGauge {
 public:
  // The deepest statement accepted.
  static constexpr int Limit = 10000;

  enum Kind {
    Other,      // a token that changes nothing (names, keywords, "+", "@", ...)
    Open,       // "(", "[" or "{"
    Close,      // ")", "]" or "}"
    Chain,      // a path step that nests its operands: . .. ! !! / // | ...
    Separator,  // ",", ";", ":-", "?-", an arrow, a comparison, "and", ...
    End         // the end of the statement or of the input
  };

  NestingGauge() { reset(); }

  // Follows one token; false when it takes the statement deeper than Limit.
  bool follow(Kind kind);
  // A new statement starts.
  void reset();

 private:
  void endChain();

  // The steps chained on each open level so far, innermost last.
  std::vector<int> chains;
  int depth = 1;
};

}  // namespace tarno
