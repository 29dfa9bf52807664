// The F-Logic grammar: every construct parses to the nodes of the language
// core and prints back to text that parses to the same statement; syntax
// errors give their messages once, and reading goes on with the next
// statement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FLogicTestSupport.h"
#include "language/AggExpr.h"
#include "language/ArithmeticExpr.h"
#include "language/FLiteral.h"
#include "language/FMolecule.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/MSpec.h"
#include "language/Reference.h"
#include "language/SSpec.h"

namespace tarno::flogictest {
namespace {

// Two rules with deep-equal head terms and body literals, pairwise.
bool sameStatement(FRule* a, FRule* b) {
  // A null rule stands for a failed parse, so two nulls do not count as the same statement.
  if (!a || !b || a->analyze() != b->analyze()) return false;
  FTermList* headA = a->giveHead();
  FTermList* headB = b->giveHead();
  // A statement may lack a head, and that is fine as long as both do; the body gets the same test
  // below.
  if ((headA == nullptr) != (headB == nullptr)) return false;
  if (headA) {
    // Equal lengths are checked first because the loop below only watches i and would otherwise
    // read past the end of the shorter list.
    if (headA->length() != headB->length()) return false;
    // The walk is needed because deepEqual on a whole term list looks at the class alone and would
    // accept different heads.
    for (auto i = headA->first(), j = headB->first(); i; i = headA->succ(i), j = headB->succ(j))
      if (!headA->contents(i)->deepEqual(*headB->contents(j))) return false;
  }
  FLiteralList* bodyA = a->giveBody();
  FLiteralList* bodyB = b->giveBody();
  if ((bodyA == nullptr) != (bodyB == nullptr)) return false;
  if (bodyA) {
    if (bodyA->size() != bodyB->size()) return false;
    // giveFirst and giveNext move a cursor kept inside the list, so a and b must be two separate
    // rules: one rule passed twice would advance the same cursor twice per round and compare the
    // wrong literals.
    for (FLiteral *i = bodyA->giveFirst(), *j = bodyB->giveFirst(); i; i = bodyA->giveNext(), j = bodyB->giveNext())
      if (!i->deepEqual(*j)) return false;
  }
  return true;
}

TEST(FLogicGrammar, ConstructsPrintBackAndReadAgain) {
  ReportLog log;
  Reader reader;
  struct Case {
    std::string source;
    std::string printed;
  };
  // The printed form is the normal one, not always the source: m ->> a gains braces, s => t gains
  // parentheses, m@() loses its empty list and +3 its sign. The long integers in the last row come
  // back as floats, 99999999999 as #1e+11, and reading that text again must give an equal term.
  const std::vector<Case> cases = {
      {"p(a).", "p(a).\n"},
      {"p(X) :- q(X, Y), not r(Y).", "p(X) :- q(X,Y), not r(Y).\n"},
      {"?- q(X).", "?- q(X).\n"},
      {"p.", "p.\n"},
      {"p().", "p.\n"},
      {"p(a), q(b) :- r.", "p(a), q(b) :- r.\n"},
      // Molecules, isa parts and method specifications.
      {"o[m -> a; n ->> {b, c}].", "o[m -> a; n ->> {b, c}].\n"},
      {"o[m *-> a; n *->> {b}; s => t; u =>> (v, w)].", "o[m *-> a; n *->> {b}; s => (t); u =>> (v, w)].\n"},
      {"o[m ->> {}; n ->> a; s => (); t => (x)].", "o[m ->> {}; n ->> {a}; s => (); t => ((x))].\n"},
      {"o[].", "o[].\n"},
      {"X:c.", "X:c.\n"},
      {"X::c[m -> a].", "X::c[m -> a].\n"},
      {"o:c[m@(a, b) -> X].", "o:c[m@(a,b) -> X].\n"},
      {"o[m@() -> a].", "o[m -> a].\n"},
      {"o[X -> a; (a.b) -> c; f(y) -> d].", "o[X -> a; (a.b) -> c; f(y) -> d].\n"},
      // Paths.
      {"a.b..c!d!!e.", "a.b..c!d!!e[].\n"},
      {"a.b@(X.c, Y[d -> e]).", "a.b@(X.c,Y[d -> e])[].\n"},
      {"a.b[m -> v].", "a.b[m -> v].\n"},
      {"a[m -> v].n.", "a[m -> v].n[].\n"},
      {"X:c.d.", "X:c.d[].\n"},
      {"X:(c.d).", "X:(c.d).\n"},
      {"?- X.m..n = Y.", "?- X.m..n = Y.\n"},
      // Comparisons, arithmetic and aggregates.
      {"?- X < Y + 1.", "?- X < Y + 1.\n"},
      {"?- (X) < 1.", "?- (X) < 1.\n"},
      {"?- Z = (A - B) * C div 2.", "?- Z = (A - B) * C div 2.\n"},
      {"?- Z = a - b - c, W = a + b * c, V = a / b.", "?- Z = a - b - c, W = a + b * c, V = a / b.\n"},
      {"?- N = count{X [G, H] ; p(X, G, H)}.", "?- N = count{X [G,H] ; p(X,G,H)}.\n"},
      {"?- S >= sum{X ; p(X)}.", "?- S >= sum{X ; p(X)}.\n"},
      // Built-ins.
      {"?- integer(X), strcat(A, B, C), substr(A, B), X = Y.",
       "?- integer(X), strcat(A,B,C), substr(A,B), X = Y.\n"},
      {"?- describe(a, m, 2, \"->\", R).", "?- describe(a,m,2,\"->\",R).\n"},
      {"?- match(S, P, [a, b], [X, Y]).", "?- match(S,P,[a,b],[X,Y]).\n"},
      {"?- perl(C, [X, Y], [Z]).", "?- perl(C,[X,Y],[Z]).\n"},
      // Terms and lists.
      {"p([a, b | T], [], [a,], [[a]], f(g(X), _)).", "p([a,b|T],nil,[a],[[a]],f(g(X),_)).\n"},
      {"p(\"a\\\"b\", \"\", 42, -7, +3, #1.5, #-2).", "p(\"a\\\"b\",\"\",42,-7,3,#1.5,#-2).\n"},
      // A string ending in an escaped backslash ends at its closing quote.
      {"p(\"a\\\\\", \"b\").", "p(\"a\\\\\",\"b\").\n"},
      {"p(99999999999, -99999999999).", "p(#1e+11,#-1e+11).\n"},
  };
  for (const Case& c : cases) {
    std::vector<Statement> first = reader.readLine(c.source);
    ASSERT_EQ(first.size(), 1u) << c.source;
    // The 1 marks a statement that was read; failed ones carry 0 and an empty text in the error
    // tests.
    EXPECT_EQ(first[0], (Statement{1, c.printed})) << c.source;
    // Both texts go through the same reader, so equal names get the same symbols and the two trees
    // can be compared.
    FRule* original = reader.parseOne(c.source);
    FRule* again = reader.parseOne(c.printed);
    EXPECT_TRUE(sameStatement(original, again)) << c.printed;
    MemoryManager::release(original);
    MemoryManager::release(again);
  }
  // Checked once for the whole table: neither the sources nor their printed forms may cause a
  // report.
  EXPECT_EQ(log.reports(), std::vector<Report>());
}

// The shapes the grammar builds, looked at node by node.
class FLogicShapes : public ::testing::Test {
 protected:
  // This body runs before the members are destroyed, so the rule is released while the reader and
  // its tables still exist.
  ~FLogicShapes() override { MemoryManager::release(rule); }

  // Parses text and returns the first head term, or null if there is no rule or no head. The node
  // belongs to the rule kept in the fixture, so the next call of head or literal releases it and
  // earlier results must not be used after that.
  FTerm* head(const std::string& text) {
    MemoryManager::release(rule);
    rule = reader.parseOne(text);
    return rule && rule->giveHead() ? rule->giveHead()->head() : nullptr;
  }
  // Works like head for the body: it steps index literals on from the first and returns the term
  // inside, or null when the body is missing or too short. The returned node lives only until the
  // next parse.
  FTerm* literal(const std::string& text, int index = 0) {
    MemoryManager::release(rule);
    rule = reader.parseOne(text);
    if (!rule || !rule->giveBody()) return nullptr;
    FLiteral* found = rule->giveBody()->giveFirst();
    for (int i = 0; i < index && found; ++i) found = rule->giveBody()->giveNext();
    return found ? found->giveBody() : nullptr;
  }
  std::string name(const FSymbol& symbol) { return reader.symbols->getName(symbol); }
  // Counts from 0 and does not check the range, so the caller must know that the list is long
  // enough: in Z = a, index 0 is Z and index 1 is a.
  static Path* argument(leda_list<Path*>* list, int index) {
    auto it = list->first_item();
    for (int i = 0; i < index; ++i) it = list->next_item(it);
    return list->inf(it);
  }

  Reader reader;
  // The last parsed rule, owned by the fixture. It is null before the first parse, and head and
  // literal pass it to release even then.
  FRule* rule = nullptr;
};

TEST_F(FLogicShapes, PathsNestToTheLeft) {
  // The last step is the outermost node: a.b..c is a set-valued step c over a functional step b
  // over a. Standing as a statement, the path is wrapped in a molecule with neither properties nor
  // an isa part.
  auto* molecule = dynamic_cast<FMolecule*>(head("a.b..c."));
  ASSERT_NE(molecule, nullptr);
  EXPECT_EQ(molecule->giveProperties(), nullptr);
  EXPECT_EQ(molecule->giveInheritance(), InhNone);
  auto* outer = dynamic_cast<Reference*>(molecule->giveLeftPath());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->giveArrow(), ArSet);
  auto* inner = dynamic_cast<Reference*>(outer->giveLeftPath());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->giveArrow(), ArFunc);
  EXPECT_EQ(inner->giveAxis(), NoAxis);
  EXPECT_TRUE(inner->giveLeftPath()->isA("FunctionTerm"));

  // An isa part binds a primary only: the step applies to the molecule X:c.
  molecule = dynamic_cast<FMolecule*>(head("X:c.d."));
  ASSERT_NE(molecule, nullptr);
  auto* step = dynamic_cast<Reference*>(molecule->giveLeftPath());
  ASSERT_NE(step, nullptr);
  auto* isa = dynamic_cast<FMolecule*>(step->giveLeftPath());
  ASSERT_NE(isa, nullptr);
  EXPECT_EQ(isa->giveInheritance(), InhMember);

  // The parentheses keep the step inside the isa part, so the path c.d is the superclass; without
  // them, as in X:c.d above, the step is outermost. This parse also releases the rule that step
  // and isa point into.
  molecule = dynamic_cast<FMolecule*>(head("X::(c.d)."));
  ASSERT_NE(molecule, nullptr);
  EXPECT_EQ(molecule->giveInheritance(), InhSubclass);
  EXPECT_TRUE(molecule->giveSuperclass()->isA("Reference"));
}

TEST_F(FLogicShapes, MethodResults) {
  struct Case {
    std::string source;
    // True where the arrow takes exactly one value and the node must be an SSpec; the values
    // column is not looked at for such rows.
    bool single;
    ArrowType arrow;
    int values;  // -1: no value list
  };
  // Empty braces or parentheses leave no value list at all, hence -1 and not 0, while a single
  // value after ->> is a list of one, as if it stood in braces.
  const std::vector<Case> cases = {
      {"o[m -> a].", true, ArFunc, 1},       {"o[m *-> a].", true, ArFuncInherit, 1},
      {"o[m ->> {}].", false, ArSet, -1},    {"o[m ->> a].", false, ArSet, 1},
      {"o[m *->> {a, b}].", false, ArSetInherit, 2}, {"o[m => ()].", false, ArFuncSig, -1},
      {"o[m => (a, b)].", false, ArFuncSig, 2}, {"o[m =>> (a)].", false, ArSetSig, 1},
  };
  for (const Case& c : cases) {
    auto* molecule = dynamic_cast<FMolecule*>(head(c.source));
    ASSERT_NE(molecule, nullptr) << c.source;
    ASSERT_NE(molecule->giveProperties(), nullptr) << c.source;
    ASSERT_EQ(molecule->giveProperties()->length(), 1) << c.source;
    Spec* spec = molecule->giveProperties()->head();
    EXPECT_EQ(spec->giveTypeOfMethod(), c.arrow) << c.source;
    if (c.single) {
      ASSERT_TRUE(spec->isA("SSpec")) << c.source;
      // The cast is unchecked, which is why isA is asserted first; a failed assertion leaves the
      // test before this line.
      EXPECT_NE(static_cast<SSpec*>(spec)->giveValue(), nullptr) << c.source;
      continue;
    }
    ASSERT_TRUE(spec->isA("MSpec")) << c.source;
    leda_list<Path*>* values = static_cast<MSpec*>(spec)->giveValues();
    EXPECT_EQ(values ? values->length() : -1, c.values) << c.source;
  }
  // "(a)" after "=>" is one type: the parentheses enclose the path.
  auto* molecule = dynamic_cast<FMolecule*>(head("o[m => (a)]."));
  ASSERT_NE(molecule, nullptr);
  // Because the parentheses belong to the path itself, a type in parentheses prints with a second
  // pair, as (x) does in the print table, where it comes back as ((x)).
  Path* type = static_cast<MSpec*>(molecule->giveProperties()->head())->giveValues()->head();
  EXPECT_TRUE(type->isEnclosed());
  // m@() is m without arguments.
  molecule = dynamic_cast<FMolecule*>(head("o[m@() -> a]."));
  ASSERT_NE(molecule, nullptr);
  EXPECT_EQ(molecule->giveProperties()->head()->giveArguments(), nullptr);
}

TEST_F(FLogicShapes, PredicatesAndBuiltIns) {
  struct Case {
    std::string source;
    // In these rows 0 goes with ordinary predicates and 7 with built-ins, comparisons such as <=
    // included.
    int type;
    // The arity of the symbol, which need not be the number of arguments: match with two lists of
    // two has arity 4 but holds six arguments.
    int arity;
    std::vector<std::string> arguments;
    // Positions in the flat argument list where the two lists of perl begin. For perl(C, [X, Y,
    // Z], [a]) the first starts at 1 and the second at 1 + 3 = 4; the other predicates here leave
    // both at 0.
    int separator1;
    int separator2;
  };
  // Lists are flattened only when both list arguments are written as lists. In perl(C, [], V) the
  // second one is a variable, so the empty list stays as the argument nil and the positions are 1
  // and 2.
  const std::vector<Case> cases = {
      {"?- p(a).", 0, 1, {"a"}, 0, 0},
      {"?- p.", 0, 0, {}, 0, 0},
      {"?- integer(X).", 7, 1, {"X"}, 0, 0},
      {"?- describe(a, b, c, d).", 7, 4, {"a", "b", "c", "d"}, 0, 0},
      {"?- describe(a, b, c, d, e).", 7, 5, {"a", "b", "c", "d", "e"}, 0, 0},
      {"?- match(S, P, [a, b], [X, Y]).", 7, 4, {"S", "P", "a", "b", "X", "Y"}, 0, 0},
      {"?- pmatch(S, P, F, R).", 7, 4, {"S", "P", "F", "R"}, 0, 0},
      {"?- perl(C, [X, Y, Z], [a]).", 7, 3, {"C", "X", "Y", "Z", "a"}, 1, 4},
      {"?- perl(C, [], V).", 7, 3, {"C", "nil", "V"}, 1, 2},
      {"?- X <= 3.", 7, 2, {"X", "3"}, 0, 0},
  };
  Printout printout;
  for (const Case& c : cases) {
    auto* predicate = dynamic_cast<PTerm*>(literal(c.source));
    ASSERT_NE(predicate, nullptr) << c.source;
    EXPECT_EQ(int(predicate->givePredicate().getType()), c.type) << c.source;
    EXPECT_EQ(int(predicate->givePredicate().getArity()), c.arity) << c.source;
    std::vector<std::string> arguments;
    // A predicate without arguments may have no list, which leaves the vector empty and matches
    // the {} of the row for p.
    if (predicate->giveArguments())
      for (Path* argument : *predicate->giveArguments())
        arguments.push_back(printout.print(argument, reader.symbols, rule->giveVariables()));
    EXPECT_EQ(arguments, c.arguments) << c.source;
    EXPECT_EQ(predicate->getSeparator1(), c.separator1) << c.source;
    EXPECT_EQ(predicate->getSeparator2(), c.separator2) << c.source;
  }
}

TEST_F(FLogicShapes, ArithmeticGroupsAndAggregates) {
  // a - b - c is (a - b) - c; a + b * c is a + (b * c).
  auto* comparison = dynamic_cast<PTerm*>(literal("?- Z = a - b - c."));
  ASSERT_NE(comparison, nullptr);
  // Index 1 is the right side of the comparison; Z is argument 0.
  auto* difference = dynamic_cast<ArithmeticExpr*>(argument(comparison->giveArguments(), 1));
  ASSERT_NE(difference, nullptr);
  EXPECT_TRUE(difference->firstOperand()->isA("ArithmeticExpr"));
  EXPECT_TRUE(difference->secondOperand()->isA("FunctionTerm"));

  comparison = dynamic_cast<PTerm*>(literal("?- Z = a + b * c."));
  ASSERT_NE(comparison, nullptr);
  // The product binds tighter, so it becomes the second operand of the sum: a + (b * c), with a
  // plain term on the left.
  auto* sum = dynamic_cast<ArithmeticExpr*>(argument(comparison->giveArguments(), 1));
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->giveOperator(), "+");
  EXPECT_TRUE(sum->firstOperand()->isA("FunctionTerm"));
  auto* product = dynamic_cast<ArithmeticExpr*>(sum->secondOperand());
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->giveOperator(), "*");

  comparison = dynamic_cast<PTerm*>(literal("?- N = count{X [X, Y] ; p(X, Y)}."));
  ASSERT_NE(comparison, nullptr);
  auto* aggregate = dynamic_cast<AggExpr*>(argument(comparison->giveArguments(), 1));
  ASSERT_NE(aggregate, nullptr);
  EXPECT_EQ(aggregate->giveOperator(), "count");
  // Two grouping variables, X and Y, though X is also the variable being counted; the operand
  // holds the single literal p(X, Y).
  EXPECT_EQ(aggregate->giveGroupVar().length(), 2);
  EXPECT_EQ(aggregate->giveOperand()->size(), 1);
  // The aggregated variable and the rule's variables share one table.
  EXPECT_EQ(rule->giveVariables()->getName(aggregate->giveSymbol()), "X");
}

TEST_F(FLogicShapes, IdentifierTerms) {
  // The escapes of C++ hide what the grammar sees, which is "a\"b\n\q" with a backslash before the
  // inner quote, the n and the q.
  auto* fact = dynamic_cast<PTerm*>(head("p(\"a\\\"b\\n\\q\", [], [a, b, c], #1.5, 12, X, _, _)."));
  ASSERT_NE(fact, nullptr);
  leda_list<Path*>* arguments = fact->giveArguments();
  auto* text = dynamic_cast<FunctionTerm*>(argument(arguments, 0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(int(text->giveValue().getType()), 2);
  // Known escapes are resolved, so the name holds a bare quote and a real newline, but the unknown
  // \q keeps its backslash. The outer quotes stay part of the name.
  EXPECT_EQ(name(text->giveValue()), "\"a\"b\n\\q\"");

  auto* empty = dynamic_cast<FunctionTerm*>(argument(arguments, 1));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->giveValue(), FSymbol::nilsym);

  int cells = 0;
  auto* list = dynamic_cast<FunctionTerm*>(argument(arguments, 2));
  // Argument 1 of a cons cell is the rest of the list, so three elements make three cells before
  // nilsym ends the walk. A tail that is not a function term makes list null and stops the loop
  // too, hence the assertion after it.
  while (list && list->giveValue() == FSymbol::cons) {
    ++cells;
    list = dynamic_cast<FunctionTerm*>(argument(list->giveArguments(), 1));
  }
  EXPECT_EQ(cells, 3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->giveValue(), FSymbol::nilsym);

  auto* number = dynamic_cast<FunctionTerm*>(argument(arguments, 3));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(int(number->giveValue().getType()), 4);
  number = dynamic_cast<FunctionTerm*>(argument(arguments, 4));
  ASSERT_NE(number, nullptr);
  // An integer is its own key: 12 is stored directly in the symbol with arity -1, so no name has
  // to be looked up to compare it.
  EXPECT_EQ(number->giveValue(), FSymbol(12, InternalName::InternalType(3), -1));

  // Every "_" is a different don't-care variable.
  auto* first = dynamic_cast<FVar*>(argument(arguments, 6));
  auto* second = dynamic_cast<FVar*>(argument(arguments, 7));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(int(first->giveRepresentation().getType()), 6);
  // Two anonymous variables must never be taken for the same one, or p(_, _) would demand equal
  // arguments.
  EXPECT_NE(first->giveRepresentation(), second->giveRepresentation());
  EXPECT_EQ(dynamic_cast<FVar*>(argument(arguments, 5))->giveRepresentation().getType(), 5u);
}

TEST(FLogicGrammar, SyntaxErrorsAndRecovery) {
  struct Case {
    std::string input;
    std::vector<std::string> messages;
    // One entry per statement: 1 with its text if it was read, 0 with an empty text if it failed.
    // Input that holds only comments still gives one entry, with 1 and no text.
    std::vector<Statement> statements;
  };
  // The quoted token is the text as it was read, so a dot followed by a blank shows as '. ' and
  // one before a newline as '.'. After an error the rest is skipped up to the next dot: in ?-
  // perl(a), r. the r still belongs to the failed statement and gives no entry, whereas in p(a,).
  // r. it stands alone and is read.
  const std::vector<Case> cases = {
      {"  % nothing but a comment\n /* and a block */ ", {}, {{1, ""}}},
      {".\n", {"line 1 parse error near '.' : invalid rule head"}, {{0, ""}}},
      // At the end of the input there is no token text to name.
      {".", {"line 1invalid rule head"}, {{0, ""}}},
      {"?- .\n", {"line 1 parse error near '.' : invalid rule body"}, {{0, ""}}},
      {"p(a) :- . q.", {"line 1 parse error near '. ' : invalid rule body"}, {{0, ""}, {1, "q.\n"}}},
      {"p(a) q(b). r(c).", {"line 1 parse error near 'q' : comma between terms missing"}, {{0, ""}, {1, "r(c).\n"}}},
      {"p(a), . r.", {"line 1 parse error near '. ' : term after comma expected"}, {{0, ""}, {1, "r.\n"}}},
      {"p(a)). r.", {"line 1 parse error near ')' : invalid expression after rule head"}, {{0, ""}, {1, "r.\n"}}},
      {"?- p(X) q(X). r.", {"line 1 parse error near 'q' : comma between literals missing"},
       {{0, ""}, {1, "r.\n"}}},
      {"?- p(X), . r.", {"line 1 parse error near '. ' : literal after comma expected"}, {{0, ""}, {1, "r.\n"}}},
      {"?- p(X)). r.", {"line 1 parse error near ')' : invalid expression after rule head"}, {{0, ""}, {1, "r.\n"}}},
      {"X. 42. \"s\". [a]. r.",
       {"line 1 parse error near '. ' : invalid rule head", "line 1 parse error near '. ' : invalid rule head",
        "line 1 parse error near '. ' : invalid rule head", "line 1 parse error near '. ' : invalid rule head"},
       {{0, ""}, {0, ""}, {0, ""}, {0, ""}, {1, "r.\n"}}},
      {"not p(a). ?- not p(a).", {"line 1 parse error near 'not' : invalid rule head"},
       {{0, ""}, {1, "?- not p(a).\n"}}},
      {"?- a < b < c. r.", {"line 1 parse error near '<' : invalid expression after rule head"},
       {{0, ""}, {1, "r.\n"}}},
      {"p(a)", {"line 1invalid expression after rule head"}, {{0, ""}}},
      // Method specifications and argument lists.
      {"o[m -> a n -> b]. r.", {"line 1 parse error near 'n' : semicolon between specifications missing"},
       {{0, ""}, {1, "r.\n"}}},
      {"o[m -> a;]. r.", {"line 1 parse error near ']' : specification after semicolon expected"},
       {{0, ""}, {1, "r.\n"}}},
      {"o[m -> ]. r.", {"line 1 parse error near ']' : invalid specification"}, {{0, ""}, {1, "r.\n"}}},
      {"o[m -> a)]. r.", {"line 1 parse error near ')' : invalid expression after specification"},
       {{0, ""}, {1, "r.\n"}}},
      {"p(a,). r.", {"line 1 parse error near ')' : path after comma expected"}, {{0, ""}, {1, "r.\n"}}},
      {"p(a b). r.", {"line 1 parse error near 'b' : comma between paths missing"}, {{0, ""}, {1, "r.\n"}}},
      {"p(]). r.", {"line 1 parse error near ']' : incomplete path expression"}, {{0, ""}, {1, "r.\n"}}},
      // An open bracket swallows the dot; a second report follows once
      // three tokens were shifted, and the end of the input ends it all.
      {"p(a. q(b). r(c).",
       {"line 1 parse error near '. ' : incomplete path expression",
        "line 1 parse error near '. ' : incomplete path expression", "line 1incomplete path expression"},
       {{0, ""}}},
      // Semantic checks.
      {"integer(X, Y). r.", {"line 1 parse error near '. ' : integer is a builtin predicate and requires 1 arguments"},
       {{0, ""}, {1, "r.\n"}}},
      {"?- describe(a, b, c). r.",
       {"line 1 parse error near '. ' : describe is a builtin predicate and requires 4 arguments"},
       {{0, ""}, {1, "r.\n"}}},
      {"?- perl(a), r.", {"line 1 parse error near ',' : perl is a builtin predicate and requires 3 arguments"},
       {{0, ""}}},
      {"?- match(S, P, [a], [X, Y]). r.",
       {"line 1 parse error near '. ' : number of format arguments does not correspond to number of result "
        "arguments"},
       {{0, ""}, {1, "r.\n"}}},
      {"?- C = foo{X ; p(X)}. r.", {"line 1 parse error near '}' : foo is an invalid aggregate operator"},
       {{0, ""}, {1, "r.\n"}}},
      {"p(a $). r.", {"line 1 : character '$' is not allowed"}, {{0, ""}, {1, "r.\n"}}},
      {"$", {"line 1 : character '$' is not allowed"}, {{0, ""}}},
  };
  for (const Case& c : cases) {
    ReportLog log;
    Reader reader;
    EXPECT_EQ(reader.readLine(c.input), c.statements) << c.input;
    // The whole vector is compared, so a missing, extra or reordered message fails the row too.
    EXPECT_EQ(log.messages(), c.messages) << c.input;
  }
}

TEST(FLogicGrammar, OneReportPerSyntaxError) {
  ReportLog log;
  Reader reader;
  // Several error actions run while the parser recovers; one message.
  EXPECT_EQ(reader.readLine("p(a) ) ) ] . r."), (std::vector<Statement>{{0, ""}, {1, "r.\n"}}));
  // p(a) is a complete head, so the first ')' is the token in error; the brackets after it are
  // skipped without shifting anything. That differs from p(a. q(b). r(c). in the table above,
  // where enough tokens are shifted for a second report.
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{"line 1 parse error near ')' : invalid expression after rule head"});
}

}  // namespace
}  // namespace tarno::flogictest
