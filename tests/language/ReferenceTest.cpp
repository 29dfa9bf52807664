// Path steps: both source forms for every arrow and axis, length, order and
// equality (which ignore the host and the axis), copies.
#include "CompoundNodeFixture.h"
#include "language/MMethResult.h"
#include "language/SMethResult.h"

namespace tarno::testing {
namespace {

// Builds path steps from a host, a method, an arrow, optional arguments and an axis, and checks
// how they print, compare, list their variables and copy. The fixture's step makes a Reference,
// printed with dots and exclamation marks, or on request a WexaReference, printed with slashes and
// axis names. A result set with setResult shows in the text but takes no part in comparison. Held
// owns the nodes of each case, so a case ends with its nodes freed.
class ReferenceTest : public CompoundNodeTest {};

TEST_F(ReferenceTest, PrintsFLogicSteps) {
  struct Case {
    const char* name;
    // A function rather than a finished node, so each tree is built only when its case runs and
    // goes straight into a Held.
    std::function<Reference*()> make;
    const char* expected;
  };
  // The arrow picks the sign between host and method, and ArAttr prints none, giving "om".
  // Arguments of the step follow "@", as in "o..m@(a,B)", while those of a function used as the
  // method print directly after its name, as in "o.f(a)". "X.m" is the name of one variable;
  // without its parentheses the text would read as two steps.
  std::vector<Case> cases = {
      {"single", [&] { return step(c("o"), c("m"), ArFunc); }, "o.m"},
      {"set with args", [&] { return step(c("o"), c("m"), ArSet, {c("a"), v("B")}); }, "o..m@(a,B)"},
      {"inheritable", [&] { return step(v("X"), c("m"), ArFuncInherit); }, "X!m"},
      {"inheritable set", [&] { return step(v("X"), c("m"), ArSetInherit); }, "X!!m"},
      {"no sign", [&] { return step(c("o"), c("m"), ArAttr); }, "om"},
      {"chain", [&] { return step(step(c("o"), c("m"), ArFunc), c("n"), ArSet); }, "o.m..n"},
      {"variable method", [&] { return step(c("o"), v("X.m"), ArFunc); }, "o.(X.m)"},
      {"function method", [&] { return step(c("o"), c("f", {c("a")}), ArFunc); }, "o.f(a)"},
      {"molecule host",
       [&] { return step(mol(c("a"), {sspec(c("m"), ArFunc, c("v"))}), c("n"), ArFunc); }, "a[m -> v].n"},
  };
  for (const Case& k : cases) {
    Held r(k.make());
    EXPECT_EQ(text(r.get()), k.expected) << k.name;
  }
  // Arguments given as an empty list print no brackets.
  auto* appl = new MethAppl(c("m"), new leda_list<Path*>, NoAxis);
  // The application holds its own reference to the method, so the one from creating it is dropped.
  // It is fetched through the application because no other name for it was kept.
  MemoryManager::release(appl->giveMethod());
  auto* ref = new MethRef(appl, ArFunc);
  Held r(new Reference(c("o"), ref));
  MemoryManager::release(r->giveLeftPath());
  // Released only after the Reference is built. From here on the nodes are kept alive by r alone.
  MemoryManager::release(appl);
  MemoryManager::release(ref);
  EXPECT_EQ(text(r.get()), "o.m");
}

TEST_F(ReferenceTest, PrintsWexaSteps) {
  // With ArSet the axis shapes the text: child, none and self all print a bare slash, the
  // attribute axis adds "@", and FuncApplAxis replaces the slash and appends brackets. On the
  // child axis ArFunc prints a colon and ArFuncInherit no sign at all.
  struct Case {
    ArrowType arrow;
    Axis axis;
    const char* expected;
  } cases[] = {
      {ArSet, ChildAxis, "o/m"},
      {ArSet, NoAxis, "o/m"},
      {ArSet, DescendantAxis, "o/descendant::m"},
      {ArSet, ParentAxis, "o/parent::m"},
      {ArSet, AncestorAxis, "o/ancestor::m"},
      {ArSet, SiblingAxis, "o/sibling::m"},
      {ArSet, AttributeAxis, "o/@m"},
      {ArSet, FuncApplAxis, "o!m()"},
      {ArSet, SelfAxis, "o/m"},
      {ArFunc, ChildAxis, "o:m"},
      {ArFuncInherit, ChildAxis, "om"},
  };
  for (const Case& k : cases) {
    // The template argument chooses the slash form; without it step builds a plain Reference.
    Held r(step<WexaReference>(c("o"), c("m"), k.arrow, {}, k.axis));
    EXPECT_EQ(text(r.get()), k.expected) << k.arrow << "/" << k.axis;
  }
  Held args(step<WexaReference>(c("o"), c("m"), ArSet, {c("a"), c("b")}, ChildAxis));
  EXPECT_EQ(text(args.get()), "o/m@(a,b)");
}

TEST_F(ReferenceTest, ParenthesesAndResults) {
  Held r(step(c("o"), c("m"), ArFunc));
  Held w(step<WexaReference>(c("o"), c("m"), ArSet, {}, ChildAxis));
  r->enclInParant();
  // Accepted by the slash form but without effect on its text, whereas the dotted form prints the
  // brackets.
  w->enclInParant();
  EXPECT_EQ(text(r.get()), "(o.m)");
  EXPECT_EQ(text(w.get()), "o/m");

  Held x(v("X"));
  Held single(new SMethResult(ArFunc, x.get()));
  // One result object serves both steps. In the dotted form it prints inside the parentheses,
  // since it belongs to the step they enclose.
  r->setResult(single.get());
  w->setResult(single.get());
  EXPECT_EQ(text(r.get()), "(o.m -> X)");
  EXPECT_EQ(text(w.get()), "o/m -> X");
  auto* values = list_({c("a"), c("b")});
  Held multi(new MMethResult(ArSet, values));
  // The result keeps the values alive, so the references from creating them can go once it is
  // built.
  for (Path* p : *values) MemoryManager::release(p);
  // Takes the place of the single result set before, so the text shows the set alone.
  r->setResult(multi.get());
  EXPECT_EQ(text(r.get()), "(o.m ->> {a, b})");
  // The result is the step's own, not its host's.
  EXPECT_EQ(r->giveLeftPath()->giveResult(), nullptr);
}

TEST_F(ReferenceTest, LengthCountsSteps) {
  Held one(step(c("o"), c("m"), ArFunc));
  Held three(step(step(step(c("o"), c("m"), ArFunc), c("n"), ArFunc), c("k"), ArSet));
  // The host counts as one, so a single step gives 2 and three nested steps give 4.
  EXPECT_EQ(one->giveLength(), 2);
  EXPECT_EQ(three->giveLength(), 4);
  EXPECT_TRUE(one->isA("Reference"));
  EXPECT_TRUE(one->isA("CPath"));
  EXPECT_TRUE(one->isA("FTerm"));
  EXPECT_FALSE(one->isA("FMolecule"));
}

TEST_F(ReferenceTest, EqualityAndOrderIgnoreHostAndAxis) {
  struct Case {
    const char* name;
    std::function<Reference*()> a;
    std::function<Reference*()> b;
    bool equal;
    int order;
  };
  // The method is compared first, then the arguments, then the arrow. ArFunc alone sorts before
  // ArSet, yet m with ArSet comes before n with ArFunc, and m with ArSet and no arguments comes
  // before m with ArFunc and one argument. The last case also shows that a WexaReference and a
  // Reference can be equal.
  std::vector<Case> cases = {
      {"hosts differ", [&] { return step(c("o"), c("m"), ArFunc); }, [&] { return step(c("p"), c("m"), ArFunc); },
       true, 0},
      {"arrows differ", [&] { return step(c("o"), c("m"), ArFunc); }, [&] { return step(c("o"), c("m"), ArSet); },
       false, -1},
      {"methods differ", [&] { return step(c("o"), c("m"), ArSet); }, [&] { return step(c("o"), c("n"), ArFunc); },
       false, -1},
      {"args absent", [&] { return step(c("o"), c("m"), ArSet); },
       [&] { return step(c("o"), c("m"), ArFunc, {c("a")}); }, false, -1},
      {"args length", [&] { return step(c("o"), c("m"), ArSet, {c("a"), c("b")}); },
       [&] { return step(c("o"), c("m"), ArFunc, {c("a")}); }, false, 1},
      {"args", [&] { return step(c("o"), c("m"), ArFunc, {c("b")}); },
       [&] { return step(c("o"), c("m"), ArFunc, {c("a")}); }, false, 1},
      {"axes differ", [&] { return step<WexaReference>(c("o"), c("m"), ArSet, {}, ChildAxis); },
       [&] { return step(c("o"), c("m"), ArSet, {}, DescendantAxis); }, true, 0},
  };
  for (const Case& k : cases) {
    Held a(k.a());
    Held b(k.b());
    EXPECT_EQ(a->deepEqual(*b) != 0, k.equal) << k.name;
    EXPECT_EQ(a->preComp(*b), k.order) << k.name;
    // Swapping the operands must flip the sign, otherwise sorting by this order would not be
    // consistent.
    EXPECT_EQ(b->preComp(*a), -k.order) << k.name;
  }
  // The result takes no part either.
  Held a(step(c("o"), c("m"), ArFunc));
  Held b(step(c("o"), c("m"), ArFunc));
  Held x(v("X"));
  Held res(new SMethResult(ArFunc, x.get()));
  a->setResult(res.get());
  EXPECT_TRUE(a->deepEqual(*b));
  EXPECT_EQ(a->preComp(*b), 0);
}

TEST_F(ReferenceTest, VariablesInOrder) {
  Held r(step(step(v("X"), v("M"), ArFunc), c("n"), ArSet, {v("A"), v("X")}));
  Held x(v("R"));
  Held res(new SMethResult(ArFunc, x.get()));
  r->setResult(res.get());
  // The walk goes from the innermost host outwards: X, then M, then the arguments A and X. The
  // second X is not repeated, and R is left out because it stands only in the result.
  EXPECT_EQ(varNames(r.get()), "X,M,A");
}

TEST_F(ReferenceTest, CopiesShareTheMethodOnly) {
  Held src(step<WexaReference>(v("H"), c("m"), ArSet, {v("A")}, AttributeAxis));
  Held x(v("X"));
  Held res(new SMethResult(ArFunc, x.get()));
  src->setResult(res.get());
  Held copy(src->deepCopy());
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_EQ(text(copy.get()), "H/@m@(A) -> X");
  // The method is the same object in both; host, argument list, each argument and the result are
  // new.
  EXPECT_EQ(copy->giveMethod(), src->giveMethod());
  EXPECT_NE(copy->giveLeftPath(), src->giveLeftPath());
  EXPECT_NE(copy->giveArguments(), src->giveArguments());
  EXPECT_NE(copy->giveArguments()->head(), src->giveArguments()->head());
  EXPECT_NE(copy->giveResult(), src->giveResult());
  EXPECT_EQ(copy->giveAxis(), AttributeAxis);
  EXPECT_EQ(copy->giveArrow(), ArSet);
  EXPECT_TRUE(copy->deepEqual(*src));
  // The copy no longer answers to this class name, though it still prints in the slash form.
  EXPECT_FALSE(copy->isA("WexaReference"));
  // The copy outlives its source, and a copy of a copy still works.
  MemoryManager::release(src.node);
  // Cleared because the node has just been released by hand; Held would otherwise release it again
  // at the end of the scope.
  src.node = nullptr;
  Held again(copy->deepCopy());
  EXPECT_EQ(text(again.get()), "H/@m@(A) -> X");

  Held plain(step(c("o"), c("m"), ArSet));
  Held plainCopy(plain->deepCopy());
  EXPECT_EQ(text(plainCopy.get()), "o..m");
  // Missing arguments stay null in the copy and do not turn into an empty list.
  EXPECT_EQ(plainCopy->giveArguments(), nullptr);
}

}  // namespace
}  // namespace tarno::testing
