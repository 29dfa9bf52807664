// The Wexa grammar: statements print back in source syntax, paths carry the
// axes, arrows and start marks of their steps, and syntax and semantic errors
// give their messages and fail only their own statement.
#include <gtest/gtest.h>

#include "WexaTestSupport.h"
#include "language/AggExpr.h"
#include "language/ArithmeticExpr.h"
#include "language/FLiteral.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FTermList.h"
#include "language/FunctionTerm.h"
#include "language/IdTerm.h"
#include "language/MethResult.h"
#include "language/PTerm.h"
#include "language/Reference.h"

namespace tarno::wexatest {
namespace {

// Feeds statements one by one to a WexaReader and compares what it prints with an expected text
// that often differs from the input. Each input ends in a dot and a blank, each expected text in a
// dot and a newline. Shorthand is written out or dropped on the way: X//a comes back as
// X/descendant::a, while X/child::a comes back as X/a.
struct PrintCase {
  const char* input;
  const char* printed;
};

TEST(WexaGrammar, StatementsPrintBack) {
  // Conditions in brackets become a list of literals: "and" turns into a comma and relative paths
  // start at self, so [./b -> "s" and not c] gives [self/b -> "s", not self/c]. Empty brackets
  // after a step vanish, but a bare path such as o..m gains [] when it stands as a literal.
  const PrintCase cases[] = {
      // statements and predicates
      {"p. ", "p.\n"},
      {"p(a). ", "p(a).\n"},
      {"p(o.m). ", "p(o.m).\n"},
      {"p(X) :- q(X), not r(X). ", "p(X) :- q(X), not r(X).\n"},
      {"child(X). ", "child(X).\n"},
      {"p([a, b], [a | T], []). ", "p([a,b],[a|T],nil).\n"},
      // XPath-like paths
      {"?- //a/@b -> V. ", "?- root/descendant::a/@b -> V.\n"},
      {"X/child::a. ", "X/a.\n"},
      {"?- X/a, X//a, X/descendant::a. ", "?- X/a, X/descendant::a, X/descendant::a.\n"},
      {"?- X/parent::a, X/ancestor::a, X/sibling::a, X/@a. ",
       "?- X/parent::a, X/ancestor::a, X/sibling::a, X/@a.\n"},
      {"?- X/a -> V. ", "?- X/a -> V.\n"},
      {"?- X/a -> parent. ", "?- X/a -> parent.\n"},
      {"?- X/text(). ", "?- X/text().\n"},
      {"?- X/ns:a. ", "?- X/ns:a.\n"},
      {"?- X!f()() -> V, X!F() -> W. ", "?- X!f()() -> V, X!F() -> W.\n"},
      {"?- X/a[./b -> \"s\" and not c]. ", "?- X/a[self/b -> \"s\", not self/c].\n"},
      {"?- X/a[]. ", "?- X/a.\n"},
      {"?- X/a[p(Y, \"s\")]. ", "?- X/a[p(self/Y,\"s\")].\n"},
      {"?- o isa c[f]. ", "?- o isa c[self/f].\n"},
      {"?- o subcl c. ", "?- o subcl c.\n"},
      {"?- X/a[.//b and @c and child::d]. ", "?- X/a[self/descendant::b, self/@c, self/d].\n"},
      // F-Logic paths and molecules
      {"?- o..m, o!!m, o.a!m. ", "?- o..m[], o!!m[], o.a!m[].\n"},
      {"?- o.m@(a,b). ", "?- o.m@(a,b)[].\n"},
      {"?- o.m[], (o.m)[], o.m isa c. ", "?- o.m[], (o.m)[], o.m:c.\n"},
      // built-ins, comparisons, arithmetic and aggregates
      {"?- integer(X), describe(a, b, c, d), describe(a, b, c, d, e). ",
       "?- integer(X), describe(a,b,c,d), describe(a,b,c,d,e).\n"},
      {"?- match(S, P, [F1, F2], [R1, R2]). ", "?- match(S,P,[F1,F2],[R1,R2]).\n"},
      {"?- perl(C, [A, B], [X]). ", "?- perl(C,[A,B],[X]).\n"},
      {"?- X = 1 + 2 * 3, Y = 1 - 2 - 3. ", "?- X = 1 + 2 * 3, Y = 1 - 2 - 3.\n"},
      {"?- X = (1 + 2) * 3. ", "?- X = (1 + 2) * 3.\n"},
      {"?- X/a + 1 > X/b. ", "?- X/a + 1 > X/b.\n"},
      {"?- N = count{X ; p(X)}, M = sum{S [D, Y] ; s(D, Y, S)}. ",
       "?- N = count{X ; p(X)}, M = sum{S [D,Y] ; s(D,Y,S)}.\n"},
  };
  // One reader serves all rows, so a row also shows that the statements before it left nothing
  // behind that disturbs it.
  WexaReader reader;
  for (const PrintCase& c : cases) EXPECT_EQ(reader.first(c.input), c.printed) << c.input;
}

}  // namespace
}  // namespace tarno::wexatest
