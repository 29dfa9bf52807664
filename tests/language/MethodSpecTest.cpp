// Method specifications and method results: their source forms for every
// arrow and axis, order and equality (each ignoring its own parts), copies.
#include "CompoundNodeFixture.h"
#include "language/MMethResult.h"
#include "language/SMethResult.h"

namespace tarno::testing {
namespace {

// Checks single-valued and set-valued method specifications, and the matching result nodes,
// against their printed text, their equality and order, and their reference counts. The tables
// vary one part at a time, mostly the arrow or the axis, so a failure points to the part that
// caused it. Printing goes by the concrete class, while isA and the class name present a Wexa
// entry as a plain MSpec. Arguments and values are handed over to the builders, and Held frees the
// finished node.
class MethodSpecTest : public CompoundNodeTest {};

TEST_F(MethodSpecTest, SingleValuedSpecificationsPrintTheirArrow) {
  struct Case {
    ArrowType arrow;
    bool withArgs;
    const char* expected;
  } cases[] = {
      {ArFunc, false, "m -> a"},
      {ArFuncInherit, true, "m@(x,Y) *-> a"},
      // Other arrows have no single-valued sign.
      {ArSet, false, "ma"},
  };
  for (const Case& k : cases) {
    // The case without arguments calls the builder without a list, so no @(...) appears. With
    // ArSet the arrow adds no text at all, and method and value run together as ma.
    Held s(k.withArgs ? sspec(c("m"), k.arrow, c("a"), {c("x"), v("Y")}) : sspec(c("m"), k.arrow, c("a")));
    EXPECT_EQ(text(s.get()), k.expected) << k.arrow;
  }
}

TEST_F(MethodSpecTest, SetValuedSpecificationsPrintEveryArrow) {
  struct Case {
    ArrowType arrow;
    // Value arrows put the list in braces and signature arrows put it in parentheses. ArFunc has
    // no set-valued sign and loses the brackets too, which leaves m@(x)a, b.
    const char* expected;
  } cases[] = {
      {ArSet, "m@(x) ->> {a, b}"},     {ArAttr, "m@(x) @->> {a, b}"},  {ArSetInherit, "m@(x) *->> {a, b}"},
      {ArAttrInherit, "m@(x) @*->> {a, b}"}, {ArFuncSig, "m@(x) => (a, b)"}, {ArSetSig, "m@(x) =>> (a, b)"},
      {ArAttrSig, "m@(x) @=>> (a, b)"}, {ArFunc, "m@(x)a, b"},
  };
  for (const Case& k : cases) {
    Held s(mspec(c("m"), k.arrow, {c("a"), c("b")}, {c("x")}));
    EXPECT_EQ(text(s.get()), k.expected) << k.arrow;
  }
}

TEST_F(MethodSpecTest, WexaSpecificationsPrintAxisAndWexaArrow) {
  struct Case {
    Axis axis;
    ArrowType arrow;
    const char* expected;
  } cases[] = {
      {NoAxis, ArSet, "m -> {v}"},
      {AttributeAxis, ArSet, "@m -> {v}"},
      {DescendantAxis, ArSet, "descendant::m -> {v}"},
      {ParentAxis, ArSetInherit, "parent::m *-> {v}"},
      {AncestorAxis, ArAttrInherit, "ancestor::m *-> {v}"},
      {SiblingAxis, ArSet, "sibling::m -> {v}"},
      {FuncApplAxis, ArSet, "m() -> {v}"},
      {ChildAxis, ArSetSig, "m => (v)"},
      {NoAxis, ArFuncSig, "m => (v)"},
      {NoAxis, ArAttrSig, "m @=> (v)"},
      {NoAxis, ArAttr, "mv"},
  };
  for (const Case& k : cases) {
    // The last argument asks for the Wexa form. There ArSet prints -> instead of ->>, and an
    // inheriting attribute arrow loses its @. Most axes print in front of the method, but
    // FuncApplAxis adds () behind it and ChildAxis prints nothing.
    Held s(mspec(c("m"), k.arrow, {c("v")}, {}, k.axis, true));
    EXPECT_EQ(text(s.get()), k.expected) << k.axis << "/" << k.arrow;
  }
}

TEST_F(MethodSpecTest, MissingPartsPrint) {
  // Without a method nothing at all is printed.
  Held noMethod(new SSpec(nullptr, NoAxis, nullptr, ArFunc, nullptr));
  EXPECT_EQ(text(noMethod.get()), "");
  // An absent value list still shows the braces; an empty argument list no
  // argument brackets.
  auto* m = c("m");
  auto* empty = new leda_list<Path*>;
  Held noValues(new MSpec(m, NoAxis, empty, ArSet, nullptr));
  MemoryManager::release(m);
  // The list is deleted before the specification is printed, so the specification must not depend
  // on the caller's list object.
  delete empty;
  EXPECT_EQ(text(noValues.get()), "m ->> {}");
  // A variable method whose printed name holds a dot is parenthesised.
  Held value(c("a"));
  // X.m is the name of one variable here, not a path. Without the parentheses the output would
  // look like method m applied to X.
  auto* x = v("X.m");
  Held s(new SSpec(x, NoAxis, nullptr, ArFunc, value.get()));
  MemoryManager::release(x);
  EXPECT_EQ(text(s.get()), "(X.m) -> a");
}

TEST_F(MethodSpecTest, ResultsPrintTheirArrowAndValues) {
  struct Case {
    ArrowType arrow;
    const char* single;
    const char* multi;
  } cases[] = {
      {ArFunc, " -> a", "a, b"},          {ArSet, " -> a", " ->> {a, b}"},
      {ArFuncInherit, " *-> a", "a, b"},  {ArSetInherit, " *-> a", " *->> {a, b}"},
      {ArFuncSig, " => a", " => (a, b)"}, {ArSetSig, " =>> a", " =>> (a, b)"},
      {ArAttr, "a", " @->> {a, b}"},
  };
  for (const Case& k : cases) {
    Held a(c("a"));
    Held s(new SMethResult(k.arrow, a.get()));
    EXPECT_EQ(resultText(s.get()), k.single) << k.arrow;
    auto* values = list_({c("a"), c("b")});
    Held m(new MMethResult(k.arrow, values));
    // The test gives up its references only after m has taken hold of the values. The single value
    // stays with Held.
    for (Path* p : *values) MemoryManager::release(p);
    EXPECT_EQ(resultText(m.get()), k.multi) << k.arrow;
  }
}

TEST_F(MethodSpecTest, ResultKindsAndCopies) {
  Held a(c("a"));
  Held s(new SMethResult(ArFunc, a.get()));
  Held m(new MMethResult(ArSet, list_({})));
  EXPECT_TRUE(s->isA("SMethResult"));
  EXPECT_FALSE(s->isA("MMethResult"));
  EXPECT_TRUE(m->isA("MMethResult"));
  EXPECT_FALSE(m->isA("SMethResult"));

  Held sc(s->deepCopy());
  ASSERT_NE(sc.get(), nullptr);
  EXPECT_NE(sc->giveResult(), a.get());
  EXPECT_EQ(resultText(sc.get()), " -> a");
  EXPECT_EQ(sc->giveArrow(), ArFunc);
  Held mc(m->deepCopy());
  ASSERT_NE(mc.get(), nullptr);
  EXPECT_EQ(resultText(mc.get()), " ->> {}");
}

TEST_F(MethodSpecTest, EqualityIgnoresTheArrowButOrderDoesNot) {
  Held f(sspec(c("m"), ArFunc, c("a")));
  Held inh(sspec(c("m"), ArFuncInherit, c("a")));
  EXPECT_TRUE(f->deepEqual(*inh));
  EXPECT_LT(f->preComp(*inh), 0);
  EXPECT_GT(inh->preComp(*f), 0);
  EXPECT_FALSE(*f == *inh);

  // The nodes are built while the table is set up, and the loop releases each pair at its end. The
  // checks are EXPECT rather than ASSERT so that a failed one cannot leave the test before those
  // releases.
  struct Case {
    const char* name;
    Spec* a;
    Spec* b;
    bool equal;
    int order;
  } cases[] = {
      {"same", sspec(c("m"), ArFunc, c("a"), {c("x")}), sspec(c("m"), ArFunc, c("a"), {c("x")}), true, 0},
      {"method", sspec(c("m"), ArFunc, c("a")), sspec(c("n"), ArFunc, c("a")), false, -1},
      {"args absent first", sspec(c("m"), ArFunc, c("a")), sspec(c("m"), ArFunc, c("a"), {c("x")}), false, -1},
      {"args length", sspec(c("m"), ArFunc, c("a"), {c("x"), c("y")}), sspec(c("m"), ArFunc, c("a"), {c("x")}), false,
       1},
      {"value", sspec(c("m"), ArFunc, c("a")), sspec(c("m"), ArFunc, c("b")), false, -1},
      {"values length", mspec(c("m"), ArSet, {c("a")}), mspec(c("m"), ArSet, {c("a"), c("b")}), false, -1},
      {"values", mspec(c("m"), ArSet, {c("b"), c("a")}), mspec(c("m"), ArSet, {c("a"), c("b")}), false, 1},
      {"set arrows", mspec(c("m"), ArSet, {c("a")}), mspec(c("m"), ArSetSig, {c("a")}), true, -1},
      // A Wexa entry answers as an MSpec.
      {"wexa", mspec(c("m"), ArSet, {c("a")}), mspec(c("m"), ArSet, {c("a")}, {}, NoAxis, true), true, 0},
      // The axis is compared by equality only.
      {"axis", mspec(c("m"), ArSet, {c("a")}), mspec(c("m"), ArSet, {c("a")}, {}, AttributeAxis), false, 0},
      // Different kinds never match; their class names order them.
      {"kinds", sspec(c("m"), ArFunc, c("a")), mspec(c("m"), ArFunc, {c("a")}), false, 1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.a->deepEqual(*k.b) != 0, k.equal) << k.name;
    // Equality and order can disagree both ways: the set arrows case is equal but ordered -1, and
    // the axis case is unequal but ordered 0. Values compare by position, so {b, a} against {a, b}
    // gives 1 at the first element.
    EXPECT_EQ(k.a->preComp(*k.b), k.order) << k.name;
    EXPECT_EQ(k.b->preComp(*k.a), -k.order) << k.name;
    MemoryManager::release(k.a);
    MemoryManager::release(k.b);
  }
}

TEST_F(MethodSpecTest, CopiesAreIndependentAndWexaCopiesAsPlain) {
  Held w(mspec(v("M"), ArSet, {v("Y"), c("b")}, {v("A")}, AttributeAxis, true));
  EXPECT_TRUE(w->isA("MSpec"));
  EXPECT_FALSE(w->isA("WexaMSpec"));
  EXPECT_EQ(*w->giveClassName(), "MSpec");
  Held copy(w->deepCopy());
  ASSERT_NE(copy.get(), nullptr);
  // The copy keeps AttributeAxis, as checked below, but the plain form does not print an axis, so
  // no @ stands before M.
  EXPECT_EQ(text(copy.get()), "M@(A) ->> {Y, b}");
  EXPECT_TRUE(copy->deepEqual(*w));
  EXPECT_NE(copy->giveMethod(), w->giveMethod());
  EXPECT_NE(copy->giveArguments()->head(), w->giveArguments()->head());
  EXPECT_NE(copy->giveFirstValue(), w->giveFirstValue());
  EXPECT_EQ(copy->giveAxis(), AttributeAxis);
  // Variables are listed method first, then arguments, then values.
  EXPECT_EQ(varNames(copy.get()), "M,A,Y");

  Held s(sspec(v("M"), ArFuncInherit, v("V"), {v("A")}));
  Held sc(s->deepCopy());
  EXPECT_EQ(text(sc.get()), "M@(A) *-> V");
  EXPECT_NE(sc->giveValue(), s->giveValue());
  EXPECT_EQ(varNames(sc.get()), "M,A,V");
}

TEST_F(MethodSpecTest, SettersKeepReferencesBalanced) {
  Held s(sspec(c("m"), ArFunc, c("a")));
  Held b(c("b"));
  s->setValue(b.get());
  EXPECT_EQ(b->giveUseCount(), 2);
  EXPECT_EQ(text(s.get()), "m -> b");
  s->setValue(b.get());  // the same value again must survive
  EXPECT_EQ(b->giveUseCount(), 2);

  Held m(mspec(c("m"), ArSet, {c("a")}));
  auto* values = list_({b.get()});
  m->setValues(values);
  // The three references belong to the Held b, to s and to m. Clearing the values of m below gives
  // back only its own, and the count returns to 2.
  EXPECT_EQ(b->giveUseCount(), 3);
  EXPECT_EQ(m->giveFirstValue(), b.get());
  EXPECT_EQ(text(m.get()), "m ->> {b}");
  m->setValues(nullptr);
  EXPECT_EQ(b->giveUseCount(), 2);
  EXPECT_EQ(text(m.get()), "m ->> {}");
}

}  // namespace
}  // namespace tarno::testing
