// Rule safety: which built-ins can run with which variables bound, negated
// literals, and the goal ordering of rule bodies.
#include "LanguageCoreFixture.h"
#include "language/ArithmeticExpr.h"

namespace tarno::langtest {
namespace {

// Checks which literals can run with a given set of bound variables, and how reorderGoals uses
// that to order a rule body. calcSafeVars answers 1 or 0 and extends the set passed to it, so each
// case starts from a fresh set made by bind. names turns the set back into text for comparison.
// Variables live in the fixture's table, and the listing follows the order of the symbols in the
// set.
class SafetyTest : public LanguageCoreTest {
 protected:
  // The names of the bound variables, in symbol order, joined by ","; an
  // anonymous variable as "_".
  std::string names(const set<FSymbol>& bound) {
    std::string text;
    for (const FSymbol& s : bound) {
      std::string name = variables->getName(s);
      // Generated names start with "_#" followed by a number that depends on earlier entries, so
      // they are cut to "_" to keep the expected text stable. rfind with position 0 tests only the
      // start of the name.
      text += (text.empty() ? "" : ",") + (name.rfind("_#", 0) == 0 ? std::string("_") : name);
    }
    return text;
  }
  ArithmeticExpr* arith(Path* a, const char* op, Path* b) {
    auto* e = new ArithmeticExpr(a, b, op);
    // The expression now owns the operands, so the caller has a single node to release.
    handOver({a, b});
    return e;
  }
  // Looks each name up in the same table as the literals, so the symbols in the set match those
  // inside the terms.
  set<FSymbol> bind(std::initializer_list<const char*> names) {
    set<FSymbol> bound;
    for (const char* n : names) bound.insert(var(n));
    return bound;
  }
};

TEST_F(SafetyTest, BuiltInsNeedTheirInputsBound) {
  // Create the variables in a fixed order so that the listing is stable.
  for (const char* n : {"A", "B", "C", "L", "P", "S", "X", "Y", "Z"}) var(n);
  struct Case {
    PTerm* term;
    std::initializer_list<const char*> before;
    int safe;
    std::string after;  // the bound variables afterwards
  };
  // In each row with answer 0 the set stays as it was, and with answer 1 all variables of the
  // literal end up bound. An ordinary predicate needs nothing. "=" needs one side and binds the
  // other, strcat is not safe with A alone but is with A and B, and strlen gives L from S but not
  // S from L. Arithmetic is not solved backwards: X = Y + 1 binds X from Y, but a bound X does not
  // yield Y.
  const Case cases[] = {
      {p("q", {v("X"), v("Y")}), {}, 1, "X,Y"},
      {builtin("<", {v("X"), v("Y")}), {"X"}, 0, "X"},
      {builtin("<", {v("X"), v("Y")}), {"X", "Y"}, 1, "X,Y"},
      {builtin("<", {v("X"), c("f", {v("Y")})}), {"X"}, 1, "X,Y"},
      {builtin("=", {v("X"), v("Y")}), {"Y"}, 1, "X,Y"},
      {builtin("=", {v("X"), v("Y")}), {}, 0, ""},
      {builtin("=", {c("a"), v("X")}), {}, 1, "X"},
      {builtin("strcat", {v("A"), v("B"), v("C")}), {"A"}, 0, "A"},
      {builtin("strcat", {v("A"), v("B"), v("C")}), {"A", "B"}, 1, "A,B,C"},
      {builtin("strcat", {v("A"), v("B"), v("C")}), {}, 0, ""},
      {builtin("strlen", {v("S"), v("L")}), {"S"}, 1, "L,S"},
      {builtin("strlen", {v("S"), v("L")}), {"L"}, 0, "L"},
      {builtin("equiv", {v("A"), v("B")}), {"A"}, 0, "A"},
      {builtin("match", {v("S"), v("P"), v("L"), v("X")}), {"S", "P", "L"}, 1, "L,P,S,X"},
      {builtin("match", {v("S"), v("P"), v("L"), v("X")}), {"S", "P"}, 0, "P,S"},
      {builtin("match", {v("S"), v("P"), v("X"), v("Y"), v("Z"), v("A")}), {"S", "P", "X", "Y"}, 1,
       "A,P,S,X,Y,Z"},
      {builtin("perl", {c("code"), v("X"), v("Y")}, 1, 2), {"X"}, 1, "X,Y"},
      {builtin("perl", {c("code"), v("X"), v("Y")}, 1, 2), {"Y"}, 0, "Y"},
      {builtin("describe", {v("A"), v("B"), v("C"), v("X")}), {}, 1, "A,B,C,X"},
      {builtin("integer", {v("X")}), {}, 0, ""},
      // arithmetic is a value only once each of its variables is bound
      {builtin(">=", {v("Y"), arith(v("Z"), "+", num("1"))}), {"Y"}, 0, "Y"},
      {builtin(">=", {v("Y"), arith(v("Z"), "+", num("1"))}), {"Y", "Z"}, 1, "Y,Z"},
      {builtin("<", {v("X"), arith(arith(v("Y"), "+", num("1")), "*", num("2"))}), {"X"}, 0, "X"},
      {builtin("=", {v("X"), arith(v("Y"), "+", num("1"))}), {"Y"}, 1, "X,Y"},
      {builtin("=", {v("X"), arith(v("Y"), "+", num("1"))}), {"X"}, 0, "X"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(show(k.term));
    set<FSymbol> bound = bind(k.before);
    // Both the answer and the change to bound are checked, because goal ordering relies on the two
    // together.
    EXPECT_EQ(k.term->calcSafeVars(bound, symbols), k.safe);
    EXPECT_EQ(names(bound), k.after);
    MemoryManager::release(k.term);
  }
}

TEST_F(SafetyTest, NegatedLiteralsBindNothing) {
  Held<FLiteral> negated(lit(p("r", {v("X"), v("Y")}), true));
  set<FSymbol> bound = bind({"X"});
  // Without the negation the same literal would be safe and bind Y itself; negated, it has to wait
  // until Y is bound elsewhere.
  EXPECT_EQ(negated->calcSafeVars(bound, symbols), 0);
  bound.insert(var("Y"));
  EXPECT_EQ(negated->calcSafeVars(bound, symbols), 1);
  // Still X and Y, both put in by the test.
  EXPECT_EQ(bound.size(), 2);
  Held<FLiteral> empty(new FLiteral(nullptr, false, false));
  // A literal without an atom is never ready, even though X and Y are bound here.
  EXPECT_EQ(empty->calcSafeVars(bound, symbols), 0);
}

TEST_F(SafetyTest, GoalOrderingTakesLiteralsOnceTheirVariablesAreBound) {
  struct Case {
    const char* name;
    FLiteralList* body;
    std::initializer_list<const char*> before;
    const char* order;  // the result printed; "" for none
    std::string bound;
  };
  // A literal that cannot run yet is passed over and tried again once others have bound more. In
  // the last case a(X) binds X, Y = X binds Y, Y < Z has to wait, b(Z) binds Z, and then Y < Z
  // follows. What never becomes safe is left out of the result, as "not r(X,Y)" is when nothing
  // binds Y. Two negations sharing _A cannot both be taken; the first one is kept.
  const Case cases[] = {
      {"comparison after its generator", body({lit(builtin(">", {v("X"), num("1")})), lit(p("q", {v("X")}))}), {},
       "q(X), X > 1", "X"},
      {"negation with a free variable is never safe",
       body({lit(p("q", {v("X")})), lit(p("r", {v("X"), v("Y")}), true)}), {}, "q(X)", "X"},
      {"an anonymous variable may stay free in a negation",
       body({lit(p("q", {v("X")})), lit(p("r", {v("X"), v("_")}), true)}), {}, "q(X), not r(X,_)", "X,_"},
      {"a don't-care variable may not be shared by two negations",
       body({lit(p("r", {v("X"), v("_A")}), true), lit(p("s", {v("X"), v("_A")}), true)}), {"X"},
       "not r(X,_A)", "X"},
      {"an empty body", body({}), {}, "", ""},
      {"a chain bound within one pass",
       body({lit(p("a", {v("X")})), lit(builtin("=", {v("Y"), v("X")})), lit(builtin("<", {v("Y"), v("Z")})),
             lit(p("b", {v("Z")}))}),
       {}, "a(X), Y = X, b(Z), Y < Z", "X,Y,Z"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    set<FSymbol> bound = bind(k.before);
    // The body keeps its own order, and the result is a separate list to be released apart from
    // it. bound grows as literals are taken.
    FLiteralList* ordered = k.body->reorderGoals(bound, symbols);
    // A null result counts as the empty text, which is what the empty body expects.
    EXPECT_EQ(ordered ? show(ordered) : std::string(), k.order);
    EXPECT_EQ(names(bound), k.bound);
    if (ordered) {
      // The same literal objects, and the body itself unchanged.
      EXPECT_EQ(k.body->giveValue()->search(ordered->giveFirst()) != nullptr, true);
    }
    MemoryManager::release(ordered);
    MemoryManager::release(k.body);
  }
}

}  // namespace
}  // namespace tarno::langtest
