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

struct PrintCase {
  // One statement. The blank after the last dot matters: it belongs to the end token, which error
  // messages show as '. ', while the dot in o.m is a path step.
  const char* input;
  const char* printed;
};

// Printing gives a normal form, not the input text: child:: disappears, // becomes descendant::, a
// leading // gets an explicit root, filter paths get self, "and" becomes a comma and [] becomes
// nil. Integers too large for 32 bits print as rounded floats, so 99999999999 comes back as
// #1e+11.
TEST(WexaGrammar, StatementsPrintBack) {
  const PrintCase cases[] = {
      // statements and predicates
      {"p. ", "p.\n"},
      {"p(a). ", "p(a).\n"},
      {"p(o.m). ", "p(o.m).\n"},
      {"p(X) :- q(X), not r(X). ", "p(X) :- q(X), not r(X).\n"},
      {"child(X). ", "child(X).\n"},
      {"p([a, b], [a | T], []). ", "p([a,b],[a|T],nil).\n"},
      {"p(-7, #1.5, 99999999999, -99999999999). ", "p(-7,#1.5,#1e+11,#-1e+11).\n"},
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
  WexaReader reader;
  for (const PrintCase& c : cases) EXPECT_EQ(reader.first(c.input), c.printed) << c.input;
}

}  // namespace
}  // namespace tarno::wexatest

namespace tarno::wexatest {
namespace {

// The term of the first body literal of a query (or the first head term).
FTerm* firstAtom(FRule* rule) {
  // A fact has no body, so its head term is used instead; a rule with both gives its body literal.
  // Callers keep the rule in a Held while they work on the returned term.
  if (rule->giveBody()) return rule->giveBody()->giveFirst()->giveBody();
  return rule->giveHead()->head();
}

// The expected values are those of the outermost step, which is the last one written: for o.a!m
// they describe !m, not .a.
struct StepCase {
  const char* input;
  Axis axis;
  ArrowType arrow;
  bool flogic;  // an F-Logic step, which stands alone as a molecule over the step
};

// Long and short spellings must give the same step, as with X/@a and X/attribute::a. Steps written
// with / or ! after an object carry the set arrow even without ->, whereas F-Logic steps have no
// axis and show their kind in the arrow alone.
TEST(WexaGrammar, StepsCarryTheirAxisAndArrow) {
  const StepCase cases[] = {
      {"?- X/a. ", ChildAxis, ArSet, false},
      {"?- X/child::a. ", ChildAxis, ArSet, false},
      {"?- X//a. ", DescendantAxis, ArSet, false},
      {"?- X/descendant::a. ", DescendantAxis, ArSet, false},
      {"?- X/parent::a. ", ParentAxis, ArSet, false},
      {"?- X/ancestor::a. ", AncestorAxis, ArSet, false},
      {"?- X/sibling::a. ", SiblingAxis, ArSet, false},
      {"?- X/attribute::a. ", AttributeAxis, ArSet, false},
      {"?- X/@a. ", AttributeAxis, ArSet, false},
      {"?- X!F(). ", FuncApplAxis, ArSet, false},
      {"?- ns:a. ", NoAxis, ArFunc, false},
      {"?- o.m. ", NoAxis, ArFunc, true},
      {"?- o..m. ", NoAxis, ArSet, true},
      {"?- o!!m. ", NoAxis, ArSetInherit, true},
      {"?- o.a!m. ", NoAxis, ArFuncInherit, true},
  };
  WexaReader reader;
  for (const StepCase& c : cases) {
    langtest::Held<FRule> rule(reader.parseOne(c.input));
    ASSERT_NE(rule.get(), nullptr) << c.input;
    FTerm* atom = firstAtom(rule.get());
    // A lone F-Logic step is read as a molecule with empty brackets, so the step itself is its
    // left path. The cast is unchecked, which means the flag in the row has to match the syntax
    // used.
    if (c.flogic) atom = static_cast<FMolecule*>(atom)->giveLeftPath();
    // Checked before the cast below, since a wrong kind of term would otherwise be read as a
    // Reference.
    ASSERT_TRUE(atom->isA("Reference")) << c.input;
    auto* step = static_cast<Reference*>(atom);
    EXPECT_EQ(step->giveAxis(), c.axis) << c.input;
    EXPECT_EQ(step->giveArrow(), c.arrow) << c.input;
  }
}

TEST(WexaGrammar, PathsMarkWhereTheyStart) {
  WexaReader reader;
  // //a/@b -> V: root (rooted) //a then @b, the result on the last step.
  langtest::Held<FRule> rooted(reader.parseOne("?- //a/@b -> V. "));
  ASSERT_NE(rooted.get(), nullptr);
  // Paths are linked from right to left: the atom is @b, its left path is the //a step, and the
  // left path of that is the root term.
  auto* attribute = static_cast<Reference*>(firstAtom(rooted.get()));
  ASSERT_NE(attribute->giveResult(), nullptr);
  // The single arrow -> after an XPath-like step is stored as the set arrow, not the functional
  // one.
  EXPECT_EQ(attribute->giveResult()->giveArrow(), ArSet);
  auto* descendant = static_cast<Reference*>(attribute->giveLeftPath());
  EXPECT_EQ(descendant->giveAxis(), DescendantAxis);
  auto* root = static_cast<IdTerm*>(descendant->giveLeftPath());
  EXPECT_EQ(root->giveRelative(), RelRooted);
  // Root and self are ordinary function terms with reserved symbols; the relative mark tells
  // separately how the path starts.
  EXPECT_EQ(static_cast<FunctionTerm*>(root)->giveValue(), FSymbol::rootSym);

  // Steps from an object start at the object itself; filter paths at self.
  langtest::Held<FRule> filtered(reader.parseOne("?- X/a[./b -> \"s\" and not c]. "));
  ASSERT_NE(filtered.get(), nullptr);
  // A filter turns the path into a molecule: X/a is its left path and the bracket content its
  // filter list.
  auto* molecule = static_cast<FMolecule*>(firstAtom(filtered.get()));
  auto* host = static_cast<Reference*>(molecule->giveLeftPath());
  // X is where the path starts, yet it is marked as not relative, because the object is named in
  // the statement rather than taken from a context.
  EXPECT_EQ(static_cast<IdTerm*>(host->giveLeftPath())->giveRelative(), RelNotRelative);
  FLiteralList* filter = molecule->giveFilter();
  ASSERT_NE(filter, nullptr);
  // The operands of "and" become separate literals of one list, here ./b -> "s" and not c.
  ASSERT_EQ(filter->size(), 2);
  FLiteral* first = filter->giveFirst();
  // The list keeps its own position, so giveNext must follow giveFirst; swapping the two calls
  // would not give the second literal.
  FLiteral* second = filter->giveNext();
  EXPECT_FALSE(first->giveNegation());
  // Negation is held by the literal, not by the path inside it.
  EXPECT_TRUE(second->giveNegation());
  auto* relative = static_cast<Reference*>(first->giveBody());
  EXPECT_EQ(static_cast<IdTerm*>(relative->giveLeftPath())->giveRelative(), RelRelative);
  EXPECT_EQ(static_cast<FunctionTerm*>(relative->giveLeftPath())->giveValue(), FSymbol::selfSym);
  // The first giveResult gives the result part of the step, with its arrow; the second gives the
  // term to the right of that arrow.
  auto* value = static_cast<FunctionTerm*>(relative->giveResult()->giveResult());
  EXPECT_EQ(reader.symbols->getName(value->giveValue()), "\"s\"");
}

// Grouping decides the value: 1 - 2 - 3 must be (1 - 2) - 3 = -4, not 1 - (2 - 3) = 2, and 1 + 2 *
// 3 must be 1 + (2 * 3) = 7. The shape of the tree is checked because the printed text alone would
// hardly show it.
TEST(WexaGrammar, ArithmeticGroupsToTheLeftAndMultipliesFirst) {
  WexaReader reader;
  langtest::Held<FRule> rule(reader.parseOne("?- X = 1 - 2 - 3, Y = 1 + 2 * 3. "));
  ASSERT_NE(rule.get(), nullptr);
  FLiteral* minus = rule->giveBody()->giveFirst();
  FLiteral* plus = rule->giveBody()->giveNext();
  // A comparison is a predicate with two arguments, so back() is the right-hand side of "=".
  auto* difference = static_cast<ArithmeticExpr*>(static_cast<PTerm*>(minus->giveBody())->giveArguments()->back());
  // The nested expression on the left is 1 - 2; the second operand is the plain 3.
  EXPECT_TRUE(difference->firstOperand()->isA("ArithmeticExpr"));
  EXPECT_FALSE(difference->secondOperand()->isA("ArithmeticExpr"));
  auto* sum = static_cast<ArithmeticExpr*>(static_cast<PTerm*>(plus->giveBody())->giveArguments()->back());
  EXPECT_EQ(sum->giveOperator(), "+");
  // The product sits below the sum as its second operand, so multiplication is done first.
  EXPECT_TRUE(sum->secondOperand()->isA("ArithmeticExpr"));
}

struct SymbolCase {
  const char* input;
  const char* name;
  // In these rows 7 marks a built-in, 0 a user predicate with arguments and 1 a predicate without
  // arguments.
  int type;
  int arity;
  // Can exceed the arity, because bracketed lists are flattened into the argument list: match has
  // arity 4, but S, P, F1, F2, R1, R2 make 6 arguments. -1 stands for no list at all.
  int arguments;
};

// The same name can resolve differently by place: match with four arguments is built-in in a body
// but a user predicate inside a filter, while strcat stays built-in in both.
TEST(WexaGrammar, PredicatesAreBuiltInByNameAndCount) {
  const SymbolCase cases[] = {
      {"?- p. ", "p", 1, 0, -1},
      {"?- p(a, b). ", "p", 0, 2, 2},
      {"?- integer(X). ", "integer", 7, 1, 1},
      {"?- describe(a, b, c, d, e). ", "describe", 7, 5, 5},
      {"?- match(S, P, [F1, F2], [R1, R2]). ", "match", 7, 4, 6},
      {"?- pmatch(S, P, F, [R]). ", "pmatch", 7, 4, 4},
      {"?- perl(C, [A, B], [X]). ", "perl", 7, 3, 4},
      {"?- X < Y. ", "<", 7, 2, 2},
      // Inside filters the pattern, Perl and describe built-ins are user predicates.
      {"?- X/a[describe(a, b)]. ", "describe", 0, 2, 2},
      {"?- X/a[match(a, b, c, d)]. ", "match", 0, 4, 4},
      {"?- X/a[strcat(a, b, c)]. ", "strcat", 7, 3, 3},
  };
  WexaReader reader;
  for (const SymbolCase& c : cases) {
    langtest::Held<FRule> rule(reader.parseOne(c.input));
    ASSERT_NE(rule.get(), nullptr) << c.input;
    FTerm* atom = firstAtom(rule.get());
    // For the filter rows the predicate under test is the first literal inside the brackets, not
    // the molecule around it.
    if (atom->isA("FMolecule")) atom = static_cast<FMolecule*>(atom)->giveFilter()->giveFirst()->giveBody();
    ASSERT_TRUE(atom->isA("PTerm")) << c.input;
    auto* predicate = static_cast<PTerm*>(atom);
    FSymbol symbol = predicate->givePredicate();
    EXPECT_EQ(reader.symbols->getName(symbol), c.name) << c.input;
    EXPECT_EQ(symbol.getType(), c.type) << c.input;
    EXPECT_EQ(symbol.getArity(), c.arity) << c.input;
    leda_list<Path*>* arguments = predicate->giveArguments();
    // A predicate written without parentheses has a null argument list, which must not be
    // dereferenced.
    EXPECT_EQ(arguments ? arguments->length() : -1, c.arguments) << c.input;
  }
  langtest::Held<FRule> perl(reader.parseOne("?- perl(C, [A, B], [X]). "));
  auto* call = static_cast<PTerm*>(firstAtom(perl.get()));
  // Separators are indexes into the flattened arguments C, A, B, X, counted from 0: the first list
  // starts at 1 and the second at 3. Without them the list borders would be lost.
  EXPECT_EQ(call->getSeparator1(), 1);
  EXPECT_EQ(call->getSeparator2(), 3);
}

TEST(WexaGrammar, StringsUnescapeAndKeepTheirQuotes) {
  WexaReader reader;
  // After the C++ escapes, the parser sees p("a\nb\"c\qd") with the backslashes still in it.
  langtest::Held<FRule> rule(reader.parseOne("p(\"a\\nb\\\"c\\qd\"). "));
  ASSERT_NE(rule.get(), nullptr);
  auto* predicate = static_cast<PTerm*>(firstAtom(rule.get()));
  auto* text = static_cast<FunctionTerm*>(predicate->giveArguments()->front());
  // The name keeps the outer quotes, holds a real line end and a bare inner quote, and leaves the
  // unknown escape \q as two characters.
  EXPECT_EQ(reader.symbols->getName(text->giveValue()), "\"a\nb\"c\\qd\"");
  EXPECT_EQ(text->giveValue().getType(), 2);
}

struct ErrorCase {
  const char* input;
  // In order and complete. The text after "near" is the token at which reading stopped; at the end
  // of the input there is none, so the message follows the line number directly.
  std::vector<std::string> messages;
  std::vector<int> flags;  // one per parse call until the input is at its end
};

// Recovery skips to the final dot of the failed statement and reading goes on after it: "p q. r. "
// gives one message and the flags 0, 1. Empty input gives neither messages nor flags.
TEST(WexaGrammar, ErrorsReportOnceAndFailOnlyTheirStatement) {
  // Every input is a single line, so the line number can be fixed here.
  const std::string at = "line 1 parse error near '";
  const ErrorCase cases[] = {
      {"", {}, {}},
      {". ", {at + ". ' : invalid rule head"}, {0}},
      {"?- . ", {at + ". ' : invalid rule body"}, {0}},
      {"p q. r. ", {at + "q' : comma between terms missing"}, {0, 1}},
      {"not p. ", {at + "not' : invalid rule head"}, {0}},
      {"?- X = Y = Z. ", {at + "=' : invalid expression after rule head"}, {0}},
      {"p(a)", {"line 1invalid expression after rule head"}, {0}},
      {"p(a b). ", {at + "b' : comma between xpaths missing"}, {0}},
      {"p(o.m o.n). ", {at + "o' : comma between paths missing"}, {0}},
      {"p(o.m, ). ", {at + ")' : flogic path after comma expected"}, {0}},
      {"p(a, ). ", {at + ")' : xpath after comma expected"}, {0}},
      {"p(,a). ", {at + ",' : incomplete flogic path expression"}, {0}},
      {"o.m[a -> b]. ", {at + "->' : invalid specification"}, {0}},
      {"?- X/a[b, c]. ", {at + ",' : invalid expression after filter term"}, {0}},
      {"?- X/a[b and]. ", {at + "]' : filter term after 'and' expected"}, {0}},
      {"?- o!m. ", {at + ". ' : invalid rule body"}, {0}},
      {"?- X.a -> V. ", {at + "->' : invalid rule body"}, {0}},
      {"?- (o)[]. ", {at + "[' : invalid rule body"}, {0}},
      {"integer(X, Y). ", {at + ")' : integer is a builtin predicate and requires 1 arguments"}, {0}},
      {"describe(a, b, c). ", {at + ")' : describe is a builtin predicate and requires 4 arguments"}, {0}},
      {"?- match(S, P, [F1, F2], [R1]). ",
       {at + ")' : number of format arguments does not correspond to number of result arguments"}, {0}},
      {"?- N = foo{X ; p(X)}. ", {at + "}' : foo is an invalid aggregate operator"}, {0}},
      {"p($). q. ", {"line 1 : character '$' is not allowed"}, {0, 1}},
      // A variable or a float alone, anywhere in a body, is no literal.
      {"?- X. q. ", {at + ". ' : a variable alone is no literal"}, {0, 1}},
      {"?- _. ", {at + ". ' : a variable alone is no literal"}, {0}},
      {"?- p(a), not X. ", {at + ". ' : a variable alone is no literal"}, {0}},
      {"q(a) :- X, p(a). ", {at + ",' : a variable alone is no literal"}, {0}},
      {"?- #1.5. ", {at + ". ' : a float alone is no literal"}, {0}},
      {"?- 10000000000. ", {at + ". ' : a float alone is no literal"}, {0}},
      {"?- X -> a, #1.5 -> Y. ", {}, {1}},
      // Nor is it a rule head: stated as a fact or rule it would be dropped.
      {"X. q. ", {at + ". ' : a variable alone is no rule head"}, {0, 1}},
      {"p(a), #1.5 :- q(a). ", {at + ":-' : a float alone is no rule head"}, {0}},
      {"X -> a. ", {}, {1}},
      // Recovery that reaches a final dot with a bracket still open ends there.
      {"?- X/a[b and !.", {"line 1filter term after 'and' expected"}, {0}},
  };
  for (const ErrorCase& c : cases) {
    // A fresh log and reader for each row keep messages and parser state from carrying over into
    // the next one.
    ReportLog log;
    WexaReader reader;
    std::vector<Statement> statements = reader.readLine(c.input);
    std::vector<int> flags;
    // 1 for a statement that was read, 0 for one that failed.
    for (const Statement& s : statements) flags.push_back(s.ok);
    // The whole list is compared, so a second message for the same mistake fails the test as much
    // as a missing one.
    EXPECT_EQ(log.messages(), c.messages) << c.input;
    EXPECT_EQ(flags, c.flags) << c.input;
  }
}

}  // namespace
}  // namespace tarno::wexatest
