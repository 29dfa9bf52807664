// Arithmetic and aggregate terms: source forms, variables, safety, the
// deliberately one-sided order, equality that ignores bodies, copies and
// relative starts.
#include "CompoundNodeFixture.h"
#include "language/AggExpr.h"
#include "language/ArithmeticExpr.h"

namespace tarno::testing {
namespace {

// Builds small arithmetic and aggregate trees and reads them back through printing, copying,
// comparison, safety and base replacement. arith consumes the references of its operands, agg
// makes its own nodes, and both hand back one reference, so calls nest and one Held per tree is
// enough to free it. Tables keep factories or plain data, and the loop builds the tree.
// calcSafeVars may change the set it is given, so the tests check the set as well as the answer.
class ExpressionTest : public CompoundNodeTest {
 protected:
  // Releases a and b once the expression holds them, so the caller must not release them again.
  // Passing one node as both operands would cost two references.
  ArithmeticExpr* arith(Path* a, const char* op, Path* b, bool enclosed = false) {
    auto* e = new ArithmeticExpr(a, b, op);
    MemoryManager::release(a);
    MemoryManager::release(b);
    if (enclosed) e->enclInParant();
    return e;
  }
  // op{X [groups] ; p(X, G...)}
  AggExpr* agg(const char* op, const std::string& x, const std::vector<std::string>& groups,
               const std::string& pred = "p") {
    // Groups go in as given, duplicates included: {G, H, G} stays three entries long and prints as
    // [G,H,G].
    leda_list<FSymbol> g;
    for (const std::string& n : groups) g.append(varSym(n));
    FLiteral* l = lit(pred, {v(x)});
    auto* body = new FLiteralList(l);
    MemoryManager::release(l);
    auto* e = new AggExpr(body, varSym(x), op, g);
    MemoryManager::release(body);
    return e;
  }
};

TEST_F(ExpressionTest, ArithmeticPrintsWithItsOwnParentheses) {
  struct Case {
    const char* name;
    std::function<ArithmeticExpr*()> make;
    const char* expected;
  };
  // Printing does not derive brackets from precedence. The third tree multiplies A - B by C just
  // like the second, yet without enclInParant it reads A - B * C, so the text alone does not give
  // back the tree.
  std::vector<Case> cases = {
      {"plus", [&] { return arith(v("X"), "+", c("1")); }, "X + 1"},
      {"inner parenthesised", [&] { return arith(arith(v("A"), "-", v("B"), true), "*", v("C")); }, "(A - B) * C"},
      {"no parentheses", [&] { return arith(arith(v("A"), "-", v("B")), "*", v("C")); }, "A - B * C"},
      {"div", [&] { return arith(v("N"), "div", c("2")); }, "N div 2"},
      {"path operand", [&] { return arith(step(c("o"), c("m"), ArFunc), "/", v("Y"), true); }, "(o.m / Y)"},
  };
  for (const Case& k : cases) {
    Held e(k.make());
    EXPECT_EQ(text(e.get()), k.expected) << k.name;
    Held copy(e->deepCopy());
    ASSERT_NE(copy.get(), nullptr) << k.name;
    EXPECT_EQ(text(copy.get()), k.expected) << k.name;
    EXPECT_TRUE(copy->deepEqual(*e)) << k.name;
  }
  Held empty(new ArithmeticExpr);
  EXPECT_EQ(empty->giveOperator(), " ");
  EXPECT_EQ(empty->firstOperand(), nullptr);
}

TEST_F(ExpressionTest, ArithmeticSafetyAsksOnlyVariablesAndArithmetic) {
  struct Case {
    const char* name;
    std::function<ArithmeticExpr*()> make;
    std::vector<std::string> before;
    int safe;
  };
  // Here before names the variables bound in advance. X + Y needs both, so {X} alone gives 0. The
  // path o.M answers 1 with M unbound, because a path operand is not asked, while X[] counts like
  // the bare variable X.
  std::vector<Case> cases = {
      {"X + 1 unbound", [&] { return arith(v("X"), "+", c("1")); }, {}, 0},
      {"X + 1 bound", [&] { return arith(v("X"), "+", c("1")); }, {"X"}, 1},
      {"X + Y one", [&] { return arith(v("X"), "+", v("Y")); }, {"X"}, 0},
      {"X + Y both", [&] { return arith(v("X"), "+", v("Y")); }, {"X", "Y"}, 1},
      {"o.M + 1", [&] { return arith(step(c("o"), v("M"), ArFunc), "+", c("1")); }, {}, 1},
      {"nested", [&] { return arith(arith(v("X"), "*", c("2")), "+", c("1")); }, {}, 0},
      {"nested bound", [&] { return arith(arith(v("X"), "*", c("2")), "+", c("1")); }, {"X"}, 1},
      {"X[] + 1", [&] { return arith(mol(v("X"), {}, nullptr, InhNone, false), "+", c("1")); }, {}, 0},
  };
  for (const Case& k : cases) {
    Held e(k.make());
    set<FSymbol> bound;
    for (const std::string& b : k.before) bound.insert(varSym(b));
    // The size is taken first because the call could change the set. For o.M + 1 it must stay 0: a
    // safe answer does not mean that M has been bound.
    int before = bound.size();
    EXPECT_EQ(e->calcSafeVars(bound, symbols), k.safe) << k.name;
    EXPECT_EQ(int(bound.size()), before) << k.name << ": binds nothing itself";
  }
}

TEST_F(ExpressionTest, ArithmeticVariablesEqualityAndOrder) {
  Held e(arith(arith(v("A"), "+", v("B")), "*", v("A")));
  EXPECT_EQ(varNames(e.get()), "A,B");
  Held same(arith(arith(v("A"), "+", v("B")), "*", v("A")));
  Held otherOp(arith(arith(v("A"), "+", v("B")), "-", v("A")));
  Held otherOperand(arith(arith(v("A"), "+", v("C")), "*", v("A")));
  EXPECT_TRUE(e->deepEqual(*same));
  EXPECT_FALSE(e->deepEqual(*otherOp));
  EXPECT_FALSE(e->deepEqual(*otherOperand));
  // Two arithmetic terms never order as equal, not even a term and itself.
  EXPECT_EQ(e->preComp(*same), 1);
  EXPECT_EQ(same->preComp(*e), 1);
  EXPECT_EQ(e->preComp(*e), 1);
  // deepEqual found these two alike, but == goes with preComp, so code that relies on == or on the
  // order will not recognise an equal arithmetic term.
  EXPECT_FALSE(*e == *same);
  // Against a node of another class the class names decide.
  Held x(v("X"));
  EXPECT_EQ(e->preComp(*x), -1);
  EXPECT_EQ(e->giveLength(), -1);
}

TEST_F(ExpressionTest, ArithmeticRelativeStartAndOperandSetters) {
  auto* rel = v("R");
  rel->setRelative(RelRelative);
  Held e(arith(c("1"), "+", rel));
  EXPECT_EQ(e->giveRelative(), RelRelative);
  Held plain(arith(c("1"), "+", v("X")));
  EXPECT_EQ(plain->giveRelative(), RelNotRelative);

  // setBase goes to relative operands only; the step o.m is absolute.
  auto* relStep = step(v("S"), c("m"), ArFunc);
  // The flag is set on the variable inside the step, whose reference has already been handed over.
  // The cast holds because v built the left path.
  static_cast<FVar*>(relStep->giveLeftPath())->setRelative(RelRelative);
  Held withStep(arith(relStep, "*", step(c("o"), c("n"), ArFunc)));
  Held b(c("b"));
  withStep->setBase(b.get());
  EXPECT_EQ(text(withStep.get()), "b.m * o.n");

  Held y(v("Y"));
  e->setFirstOperand(y.get());
  e->setSecondOperand(y.get());
  // One reference is held by y and one by each operand slot.
  EXPECT_EQ(y->giveUseCount(), 3);
  EXPECT_EQ(text(e.get()), "Y + Y");
  EXPECT_EQ(e->giveOperator(), "+");
}

TEST_F(ExpressionTest, AggregatesPrintTheirGroups) {
  struct Case {
    const char* op;
    std::vector<std::string> groups;
    const char* expected;
  } cases[] = {
      {"count", {}, "count{X ; p(X)}"},
      {"sum", {"G"}, "sum{X [G] ; p(X)}"},
      {"max", {"D", "Y"}, "max{X [D,Y] ; p(X)}"},
  };
  for (const Case& k : cases) {
    Held a(agg(k.op, "X", k.groups));
    EXPECT_EQ(text(a.get()), k.expected) << k.op;
    Held copy(a->deepCopy());
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_EQ(text(copy.get()), k.expected) << k.op;
    EXPECT_NE(copy->giveOperand(), a->giveOperand());
    EXPECT_EQ(copy->giveGroupVar().size(), a->giveGroupVar().size());
  }
  // Without a variable table the variables print raw.
  Held raw(agg("count", "X", {}));
  // Only nine characters are compared: six for count{, two for v1 and one blank.
  EXPECT_EQ(text(raw.get(), false).substr(0, 9), "count{v1 ");
  Held empty(new AggExpr);
  EXPECT_EQ(empty->giveOperator(), " ");
  EXPECT_EQ(empty->giveOperand(), nullptr);
}

TEST_F(ExpressionTest, AggregatesKeepTheirVariablesLocal) {
  Held a(agg("count", "X", {"G", "H", "G"}));
  EXPECT_EQ(varNames(a.get()), "G,H");
  set<FSymbol> bound;
  // Nothing is bound beforehand, yet the aggregate is safe and binds its groups G and H. X stays
  // out of the set because it is local to the braces.
  EXPECT_EQ(a->calcSafeVars(bound, symbols), 1);
  EXPECT_EQ(boundNames(bound), "G,H");
  EXPECT_EQ(a->giveLength(), -1);
  EXPECT_EQ(a->giveRelative(), RelNotRelative);
  Held b(c("b"));
  a->setBase(b.get());
  EXPECT_EQ(text(a.get()), "count{X [G,H,G] ; p(X)}");
  EXPECT_EQ(a->giveSymbol(), varSym("X"));
}

TEST_F(ExpressionTest, AggregateEqualityIgnoresBodyAndGroups) {
  Held a(agg("count", "X", {"G"}, "p"));
  struct Case {
    const char* name;
    std::function<AggExpr*()> make;
    bool equal;
  };
  std::vector<Case> cases = {
      {"other body and groups", [&] { return agg("count", "X", {}, "q"); }, true},
      {"other operator", [&] { return agg("sum", "X", {"G"}, "p"); }, false},
      {"other variable", [&] { return agg("count", "Y", {"G"}, "p"); }, false},
  };
  for (const Case& k : cases) {
    Held b(k.make());
    // The first case sets count{X [G] ; p(X)} against count{X ; q(X)} and expects them to be
    // equal, so deepEqual cannot tell whether two aggregates compute the same value.
    EXPECT_EQ(a->deepEqual(*b) != 0, k.equal) << k.name;
    // Aggregates never order as equal.
    EXPECT_EQ(a->preComp(*b), 1) << k.name;
  }
}

}  // namespace
}  // namespace tarno::testing
