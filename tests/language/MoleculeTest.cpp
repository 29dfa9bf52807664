// Molecules: both source forms, construction from the grammars'
// intermediates, safety, stripping, subsumption, order and equality (which
// ignore the filter), copies and the path protocol.
#include "CompoundNodeFixture.h"
#include "language/IsaSpec.h"
#include "language/MMethResult.h"
#include "language/MethListElement.h"
#include "language/SMethResult.h"
#include "language/Specification.h"
#include "runtime/ErrorHandler.h"

namespace tarno::testing {
namespace {

// Exercises molecules, a host path with an optional class link, entries and a filter, from
// construction to release. Trees come either from ready parts or from a Specification, the form in
// which a grammar delivers them. The F-Logic and Wexa classes share these parts and differ in the
// text they print, so many tests build one over the parts of the other. Safety, subsumption,
// equality and order run over tables of factories, with Held freeing both sides after each case.
// The last tests count references, which is how a missing or extra release shows up.
class MoleculeTest : public CompoundNodeTest {
 protected:
  // The specification the path rewriter makes of a result on a bare term.
  MSpec* self(Path* value) { return mspec(c("self"), ArSet, {value}, {}, SelfAxis, true); }
  // A filter of one literal p(X).
  FLiteralList* filterOf(const std::string& pred) {
    // The literal is released once the list holds it, so the caller owns just the list, with one
    // reference.
    FLiteral* l = lit(pred, {v("X")});
    auto* f = new FLiteralList(l);
    MemoryManager::release(l);
    return f;
  }
};

TEST_F(MoleculeTest, PrintsBothSyntaxes) {
  struct Case {
    const char* name;
    std::function<FMolecule*()> make;
    const char* flogic;
    const char* wexa;
  };
  // The bare case has no entry list, while the empty list case has one without entries. F-Logic
  // prints o[] for both, but Wexa prints o for the first and o[] for the second. Once a class is
  // present, empty brackets vanish in both forms. An inheritance value outside the known kinds
  // prints neither sign nor class, although p is there.
  std::vector<Case> cases = {
      {"entries",
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a")), mspec(c("n"), ArSet, {c("b"), c("c")})}); },
       "o[m -> a; n ->> {b, c}]", "o[m -> a and n ->> {b, c}]"},
      {"member", [&] { return mol(c("o"), {}, c("c"), InhMember, false); }, "o:c", "o isa c"},
      {"subclass", [&] { return mol(v("X"), {}, v("Y"), InhSubclass, false); }, "X::Y", "X subcl Y"},
      {"isa and entry", [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}, c("c"), InhSubclass); },
       "o::c[m -> a]", "o subcl c[m -> a]"},
      {"bare", [&] { return mol(c("o"), {}, nullptr, InhNone, false); }, "o[]", "o"},
      {"empty list", [&] { return mol(c("o"), {}); }, "o[]", "o[]"},
      {"empty list with isa", [&] { return mol(c("o"), {}, c("c"), InhMember); }, "o:c", "o isa c"},
      {"variable class", [&] { return mol(c("o"), {}, v("X.m"), InhMember, false); }, "o:(X.m)", "o isa (X.m)"},
      {"parent link", [&] { return mol(c("o"), {}, c("p"), InheritanceType(3), false); }, "o", "o"},
  };
  for (const Case& k : cases) {
    Held m(k.make());
    EXPECT_EQ(text(m.get()), k.flogic) << k.name;
    // The copy is made before the Wexa molecule is built over the parts of m, and printed after
    // it.
    Held copy(m->deepCopy());
    // Re-print through the Wexa form: a Wexa molecule over the same parts.
    Held w(new WexaMolecule(m->giveLeftPath(), m->giveSuperclass(), m->giveProperties(), m->giveInheritance(),
                            nullptr));
    EXPECT_EQ(text(w.get()), k.wexa) << k.name;
    EXPECT_EQ(text(copy.get()), k.flogic) << k.name;
  }
}

TEST_F(MoleculeTest, FilterAndParentheses) {
  Held f(filterOf("p"));
  Held w(new WexaMolecule(c("o"), nullptr, nullptr, InhNone, f.get()));
  MemoryManager::release(w->giveLeftPath());  // mol-style: hand the host over
  // Without entries the filter takes the place of the entry brackets. With entries it gets a pair
  // of its own, as in o[m -> a][p(X)] below.
  EXPECT_EQ(text(w.get()), "o[p(X)]");
  // The filter is a copy of its own.
  EXPECT_NE(w->giveFilter(), f.get());
  Held copy(w->deepCopy());
  EXPECT_EQ(text(copy.get()), "o[p(X)]");

  Held m(mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}));
  m->setFilter(f.get());
  EXPECT_EQ(text(m.get()), "o[m -> a][p(X)]");
  m->enclInParant();
  EXPECT_EQ(text(m.get()), "(o[m -> a][p(X)])");
  // A filter without literals prints like no filter at all, while the parentheses set earlier
  // stay. No variable keeps the new list, so the next line reaches it through giveFilter to drop
  // the reference it was created with.
  m->setFilter(new FLiteralList(nullptr));
  MemoryManager::release(m->giveFilter());
  EXPECT_EQ(text(m.get()), "(o[m -> a])");
}

TEST_F(MoleculeTest, BuildsFromTheGrammarsSpecification) {
  // o:c[m@(x) -> a; n ->> {b}; s => (t)] as a grammar hands it over.
  auto* isa = new IsaSpec(InhMember, c("c"));
  // The superclass was created inside the call above, so the test's reference to it can only be
  // reached through isa.
  MemoryManager::release(isa->giveSuperclass());
  // Makes one entry and consumes the method, the arguments and the result passed in. A null args
  // means that the method has no argument list, hence the check before the loop. Values inside the
  // result are not covered: a, bs and ts are released separately further down.
  auto entry = [&](Path* method, leda_list<Path*>* args, MethResult* result) {
    auto* appl = new MethAppl(method, args, NoAxis);
    auto* e = new MethListElement(appl, result);
    MemoryManager::release(method);
    if (args)
      for (Path* p : *args) MemoryManager::release(p);
    MemoryManager::release(appl);
    MemoryManager::release(result);
    return e;
  };
  auto* a = c("a");
  auto* bs = list_({c("b")});
  auto* ts = list_({c("t")});
  auto* entries = new leda_list<MethListElement*>;
  entries->append(entry(c("m"), list_({c("x")}), new SMethResult(ArFunc, a)));
  entries->append(entry(c("n"), nullptr, new MMethResult(ArSet, bs)));
  entries->append(entry(c("s"), nullptr, new MMethResult(ArFuncSig, ts)));
  MemoryManager::release(a);
  // Both lists hold a single value, so releasing the head covers the whole list. A second value
  // would need its own release.
  MemoryManager::release(bs->head());
  MemoryManager::release(ts->head());
  Held filter(filterOf("q"));
  auto* spec = new Specification(isa, entries, filter.get());
  MemoryManager::release(isa);
  for (MethListElement* e : *entries) MemoryManager::release(e);

  Held host(c("o"));
  // Both molecules are built from the same host and specification, so neither constructor may use
  // them up.
  Held m(new FMolecule(host.get(), spec, 0));
  Held w(new WexaMolecule(host.get(), spec));
  MemoryManager::release(spec);  // the molecules keep what they need

  EXPECT_EQ(text(m.get()), "o:c[m@(x) -> a; n ->> {b}; s => (t)][q(X)]");
  EXPECT_EQ(text(w.get()), "o isa c[m@(x) -> a and n -> {b} and s => (t)][q(X)]");
  // The class of the result decides the class of the entry: SMethResult becomes an SSpec and
  // MMethResult an MSpec, even with a single value. tail answers the last entry, here s => (t).
  ASSERT_EQ(m->giveProperties()->size(), 3);
  EXPECT_TRUE(m->giveProperties()->head()->isA("SSpec"));
  EXPECT_TRUE(m->giveProperties()->tail()->isA("MSpec"));
  EXPECT_EQ(m->giveInheritance(), InhMember);

  // Empty brackets give no entry list at all.
  auto* none = new Specification(nullptr, new leda_list<MethListElement*>, nullptr);
  Held bare(new FMolecule(host.get(), none, 0));
  MemoryManager::release(none);
  // The grammar's empty list becomes null here, unlike the empty list that mol can pass, which
  // stays a list.
  EXPECT_EQ(bare->giveProperties(), nullptr);
  EXPECT_EQ(text(bare.get()), "o[]");
}

TEST_F(MoleculeTest, NullPartsAreReported) {
  // The handler keeps the last error, so it is cleared before each construction. Otherwise an id
  // left by an earlier report could satisfy the check.
  CentralErrorHandler.Reset();
  Held noHost(new FMolecule(nullptr, nullptr, nullptr, InhNone));
  EXPECT_EQ(CentralErrorHandler.Actual().giveId(), "CPathConstructor");
  CentralErrorHandler.Reset();
  Held host(c("o"));
  // Three arguments select the constructor that takes a Specification, and a null one is reported
  // but still leaves a usable molecule without class or entries.
  Held noSpec(new FMolecule(host.get(), nullptr, 0));
  EXPECT_EQ(CentralErrorHandler.Actual().giveId(), "FMoleculeConstructor");
  EXPECT_EQ(text(noSpec.get()), "o[]");
}

TEST_F(MoleculeTest, SafetyByShape) {
  struct Case {
    const char* name;
    std::function<FMolecule*()> make;
    std::vector<std::string> before;
    int safe;
    const char* after;
  };
  // A subclass link needs one known end: X::Y fails with nothing bound, but either X or Y, or a
  // constant class, is enough to find the other. X:Y is safe from the start. The unknown link kind
  // answers 1 and binds nothing. In the case named o.m[] the method is really the variable M,
  // which the path itself binds.
  std::vector<Case> cases = {
      {"X[] unbound", [&] { return mol(v("X"), {}, nullptr, InhNone, false); }, {}, 0, ""},
      {"X[] bound", [&] { return mol(v("X"), {}, nullptr, InhNone, false); }, {"X"}, 1, "X"},
      {"X[m -> Y]", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("Y"))}); }, {}, 1, "X,Y"},
      {"X::Y neither", [&] { return mol(v("X"), {}, v("Y"), InhSubclass, false); }, {}, 0, ""},
      {"X::Y host", [&] { return mol(v("X"), {}, v("Y"), InhSubclass, false); }, {"X"}, 1, "X,Y"},
      {"X::Y class", [&] { return mol(v("X"), {}, v("Y"), InhSubclass, false); }, {"Y"}, 1, "X,Y"},
      {"X::c", [&] { return mol(v("X"), {}, c("c"), InhSubclass, false); }, {}, 1, "X"},
      {"X:Y", [&] { return mol(v("X"), {}, v("Y"), InhMember, false); }, {}, 1, "X,Y"},
      {"o.m[]", [&] { return mol(step(c("o"), v("M"), ArFunc), {}, nullptr, InhNone, false); }, {}, 1, "M"},
      {"parent link", [&] { return mol(v("X"), {}, v("Y"), InheritanceType(3), false); }, {}, 1, ""},
      // X -> Y after rewriting: only the host or a value can find the other.
      {"X[self ->> Y] neither", [&] { return mol(v("X"), {self(v("Y"))}); }, {}, 0, ""},
      {"X[self ->> Y] host", [&] { return mol(v("X"), {self(v("Y"))}); }, {"X"}, 1, "X,Y"},
      {"X[self ->> Y] value", [&] { return mol(v("X"), {self(v("Y"))}); }, {"Y"}, 1, "X,Y"},
      {"X[self ->> o]", [&] { return mol(v("X"), {self(c("o"))}); }, {}, 1, "X"},
      {"o[self ->> Y]", [&] { return mol(c("o"), {self(v("Y"))}); }, {}, 1, "Y"},
      {"X[m ->> Z; self ->> Y]", [&] { return mol(v("X"), {mspec(c("m"), ArSet, {v("Z")}), self(v("Y"))}); }, {},
       1, "X,Y,Z"},
  };
  for (const Case& k : cases) {
    Held m(k.make());
    // A self entry behaves like the subclass link, since X[self ->> Y] needs X, Y or a constant on
    // one side. In the last case the ordinary entry m ->> Z finds X first, and with X known the
    // self entry can find Y.
    set<FSymbol> bound;
    for (const std::string& b : k.before) bound.insert(varSym(b));
    EXPECT_EQ(m->calcSafeVars(bound, symbols), k.safe) << k.name;
    // Checking the set in the unsafe cases too shows that a failed attempt leaves no half-bound
    // variables behind: X::Y with nothing bound must end with an empty set.
    EXPECT_EQ(boundNames(bound), k.after) << k.name;
  }
}

TEST_F(MoleculeTest, StripsEmptyBracketsAndForwardsThePathProtocol) {
  Held host(c("o"));
  Held bare(new FMolecule(host.get(), nullptr, nullptr, InhNone));
  // The answer is the host node itself, compared by address. A class link or an entry carries
  // meaning of its own, so the two molecules below answer themselves.
  EXPECT_EQ(bare->stripEmptyBrackets(), host.get());
  EXPECT_EQ(bare->giveLength(), 1);
  Held member(new FMolecule(host.get(), host.get(), nullptr, InhMember));
  EXPECT_EQ(member->stripEmptyBrackets(), member.get());
  Held entries(mol(c("p"), {sspec(c("m"), ArFunc, c("a"))}));
  EXPECT_EQ(entries->stripEmptyBrackets(), entries.get());

  // A result behind a molecule belongs to its host.
  Held r(new SMethResult(ArFunc, host.get()));
  Held onPath(mol(step(c("o"), c("m"), ArFunc), {}, nullptr, InhNone, false));
  onPath->setResult(r.get());
  EXPECT_EQ(onPath->giveLeftPath()->giveResult(), r.get());
  EXPECT_EQ(onPath->giveResult(), r.get());
  // The two steps are o and m; the brackets add none.
  EXPECT_EQ(onPath->giveLength(), 2);
  EXPECT_TRUE(onPath->isA("FMolecule"));
  EXPECT_TRUE(onPath->isA("CPath"));
  EXPECT_TRUE(onPath->isA("Path"));
  EXPECT_FALSE(onPath->isA("Reference"));
}

TEST_F(MoleculeTest, SubsumesOnlyOneEntryMoleculesAsGeneralAsTheOther) {
  struct Case {
    const char* name;
    std::function<FMolecule*()> general;
    std::function<FMolecule*()> special;
    int expected;
  };
  // Variables of the general side stand for parts of the special one and must keep one value
  // throughout. X[m -> X] against o[m -> a] sets X to o and then needs a, so it fails, while
  // against o[m -> o] both uses agree.
  std::vector<Case> cases = {
      {"X[m -> Y] o[m -> a]", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("Y"))}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}); }, 1},
      {"X[m -> X] o[m -> a]", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("X"))}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}); }, 0},
      {"X[m -> X] o[m -> o]", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("X"))}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("o"))}); }, 1},
      {"two entries",
       [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("Y")), sspec(c("n"), ArFunc, v("Z"))}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a")), sspec(c("n"), ArFunc, c("b"))}); }, 0},
      {"set", [&] { return mol(v("X"), {mspec(c("m"), ArSet, {v("Y")})}); },
       [&] { return mol(c("o"), {mspec(c("m"), ArSet, {c("a")})}); }, 1},
      {"set against single", [&] { return mol(v("X"), {mspec(c("m"), ArSet, {v("Y")})}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}); }, 0},
      {"arrows differ", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("Y"))}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFuncInherit, c("a"))}); }, 0},
      {"method differs", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("Y"))}); },
       [&] { return mol(c("o"), {sspec(c("n"), ArFunc, c("a"))}); }, 0},
      {"arguments", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("Y"), {v("A")})}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"), {c("b")})}); }, 1},
      {"argument count", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("Y"), {v("A")})}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}); }, 0},
      {"isa ignored", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("Y"))}, c("c"), InhMember); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}); }, 1},
      {"host is a path", [&] { return mol(v("X"), {sspec(c("m"), ArFunc, v("Y"))}); },
       [&] { return mol(step(c("o"), c("p"), ArFunc), {sspec(c("m"), ArFunc, c("a"))}); }, 0},
  };
  for (const Case& k : cases) {
    Held g(k.general());
    Held s(k.special());
    // Neither answer tells the whole story. With two entries X = o, Y = a, Z = b would fit, yet
    // the answer is 0 because only one-entry molecules are handled. The isa case answers 1
    // although o[m -> a] says nothing about class c, so callers must check the class link
    // themselves.
    EXPECT_EQ(g->subsume(s.get()), k.expected) << k.name;
  }
}

TEST_F(MoleculeTest, EqualityAndOrderTreatEntriesAsASet) {
  // The second molecule swaps the entries of the first, and the third repeats m in place of n. All
  // three have two entries, so the number of entries cannot tell them apart.
  Held mn(mol(c("o"), {sspec(c("m"), ArFunc, c("a")), sspec(c("n"), ArFunc, c("b"))}));
  Held nm(mol(c("o"), {sspec(c("n"), ArFunc, c("b")), sspec(c("m"), ArFunc, c("a"))}));
  Held mm(mol(c("o"), {sspec(c("m"), ArFunc, c("a")), sspec(c("m"), ArFunc, c("a"))}));
  EXPECT_TRUE(mn->deepEqual(*nm));
  EXPECT_EQ(mn->preComp(*nm), 0);
  EXPECT_TRUE(*mn == *nm);
  // No correspondence: no order, and the operators say so.
  EXPECT_EQ(mn->preComp(*mm), -2);
  // Cleared here so that the id read below can only come from the < operator.
  CentralErrorHandler.Reset();
  EXPECT_FALSE(*mn < *mm);
  EXPECT_EQ(CentralErrorHandler.Actual().giveId(), "NoOrderPossible");
  // Equality looks from this side only: every entry of mm has a partner in mn.
  EXPECT_TRUE(mm->deepEqual(*mn));
  // The entry n -> b finds no partner in mm. Equality between molecules therefore depends on which
  // side is asked.
  EXPECT_FALSE(mn->deepEqual(*mm));

  // The filter takes no part; a Wexa molecule equals its F-Logic twin.
  Held f(filterOf("p"));
  Held w(new WexaMolecule(mn->giveLeftPath(), nullptr, mn->giveProperties(), InhNone, f.get()));
  EXPECT_TRUE(w->deepEqual(*mn));
  EXPECT_TRUE(mn->deepEqual(*w));
  EXPECT_EQ(w->preComp(*mn), 0);

  struct Case {
    const char* name;
    std::function<FMolecule*()> a;
    std::function<FMolecule*()> b;
    bool equal;
    int order;
  };
  // Up to the entry count the order is a real one: an absent class or entry list sorts before a
  // present one, and a longer list after a shorter one. From there on entries either correspond or
  // the answer is -2. The single entry case is equal yet unordered, because equality of entries
  // ignores the arrow and their order does not.
  std::vector<Case> cases = {
      {"host", [&] { return mol(c("o"), {}); }, [&] { return mol(c("p"), {}); }, false, -1},
      {"class absent", [&] { return mol(c("o"), {}, nullptr, InhNone, false); },
       [&] { return mol(c("o"), {}, c("c"), InhNone, false); }, false, -1},
      {"inheritance", [&] { return mol(c("o"), {}, c("c"), InhMember, false); },
       [&] { return mol(c("o"), {}, c("c"), InhSubclass, false); }, false, -1},
      {"entries absent", [&] { return mol(c("o"), {}, nullptr, InhNone, false); },
       [&] { return mol(c("o"), {}); }, false, -1},
      {"entry count", [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}); },
       [&] { return mol(c("o"), {}); }, false, 1},
      {"entry value", [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("b"))}); }, false, -2},
      {"single entry", [&] { return mol(c("o"), {sspec(c("m"), ArFunc, c("a"))}); },
       [&] { return mol(c("o"), {sspec(c("m"), ArFuncInherit, c("a"))}); }, true, -2},
      {"both empty", [&] { return mol(c("o"), {}); }, [&] { return mol(c("o"), {}); }, true, 0},
  };
  for (const Case& k : cases) {
    Held a(k.a());
    Held b(k.b());
    EXPECT_EQ(a->deepEqual(*b) != 0, k.equal) << k.name;
    EXPECT_EQ(a->preComp(*b), k.order) << k.name;
    // -2 means that there is no order. It is not a sign to be reversed, so these cases are left
    // out of the mirrored check.
    if (k.order != -2) {
      EXPECT_EQ(b->preComp(*a), -k.order) << k.name;
    }
  }
}

TEST_F(MoleculeTest, CopiesAreDeepAndWexaCopiesAsPlain) {
  // The template argument picks the molecule class, and the last argument of mspec picks the Wexa
  // entry. isA names neither, so only the printed text shows the difference.
  Held w(mol<WexaMolecule>(v("X"), {mspec(c("m"), ArSet, {v("Y")}, {}, NoAxis, true)}, v("C"), InhMember));
  EXPECT_TRUE(w->isA("FMolecule"));
  EXPECT_FALSE(w->isA("WexaMolecule"));
  EXPECT_EQ(text(w.get()), "X isa C[m -> {Y}]");
  Held copy(w->deepCopy());
  ASSERT_NE(copy.get(), nullptr);
  // Both levels change form: isa turns into a colon, and -> {Y} into ->> {Y}.
  EXPECT_EQ(text(copy.get()), "X:C[m ->> {Y}]");
  EXPECT_TRUE(copy->deepEqual(*w));
  EXPECT_NE(copy->giveLeftPath(), w->giveLeftPath());
  EXPECT_NE(copy->giveSuperclass(), w->giveSuperclass());
  EXPECT_NE(copy->giveProperties()->head(), w->giveProperties()->head());
  EXPECT_EQ(varNames(copy.get()), "X,C,Y");
  // Releasing the source leaves the copy whole.
  MemoryManager::release(w.node);
  // Clearing the pointer keeps the destructor of w from releasing the same node a second time.
  w.node = nullptr;
  EXPECT_EQ(text(copy.get()), "X:C[m ->> {Y}]");
}

TEST_F(MoleculeTest, SetBaseReplacesTheInnermostStep) {
  Held b(c("b"));
  // o.m.n[] : the host's left path o.m is two steps long.
  Held m2(mol(step(step(c("o"), c("m"), ArFunc), c("n"), ArFunc), {}, nullptr, InhNone, false));
  // The base has to pass through the molecule and two steps before it replaces o, while m and n
  // keep their places.
  m2->setBase(b.get());
  EXPECT_EQ(text(m2.get()), "b.m.n[]");
  Held m1(mol(step(c("o"), c("m"), ArFunc), {}, nullptr, InhNone, false));
  m1->setBase(b.get());
  EXPECT_EQ(text(m1.get()), "b.m[]");
  // A plain path without brackets follows the same rule. Its ArSet step prints two dots.
  Held r(step(step(c("o"), c("m"), ArFunc), c("n"), ArSet));
  r->setBase(b.get());
  EXPECT_EQ(text(r.get()), "b.m..n");
}

TEST_F(MoleculeTest, PropertiesAndReferencesStayBalanced) {
  Held s(sspec(c("m"), ArFunc, c("a")));
  Held host(c("o"));
  {
    Held m(new FMolecule(host.get(), nullptr, nullptr, InhNone));
    auto* l = new leda_list<Spec*>;
    l->append(s.get());
    m->setProperties(l);
    // One reference belongs to the test and one to the molecule, for the entry as well as for the
    // host.
    EXPECT_EQ(s->giveUseCount(), 2);
    EXPECT_EQ(host->giveUseCount(), 2);
    EXPECT_EQ(text(m.get()), "o[m -> a]");
    // Replacing the list must give back the old entries, which takes s down to the test's own
    // reference.
    m->setProperties(new leda_list<Spec*>);
    EXPECT_EQ(s->giveUseCount(), 1);
    EXPECT_EQ(text(m.get()), "o[]");
  }
  // This check stands outside the block because m gives up the host only when its Held is
  // destroyed.
  EXPECT_EQ(host->giveUseCount(), 1);
}

TEST_F(MoleculeTest, ReleasingTreesGivesBackEveryReference) {
  // Leaves held by the test; every tree built over them must give its
  // references back when released, copies included.
  Held o(c("o")), m(c("m")), a(c("a")), x(c("x")), cls(c("cls"));
  // Shape 0 is the bare path o..m@(x), shape 1 puts an F-Logic molecule around it and shape 2 a
  // Wexa one. Each intermediate node is released as soon as its parent holds it, so the caller
  // gets a root with one reference. The leaves are not released here, because their references
  // belong to the Held objects above.
  auto build = [&](int shape) -> Path* {
    auto* args = list_({x.get()});
    auto* appl = new MethAppl(m.get(), args, NoAxis);
    auto* ref = new MethRef(appl, ArSet);
    auto* r = new Reference(o.get(), ref);
    MemoryManager::release(appl);
    MemoryManager::release(ref);
    if (shape == 0) return r;
    auto* result = new SMethResult(ArFunc, a.get());
    // appl is reused for a second method application, since the first was given up above and now
    // belongs to the path. The entry and the path must not share it, or the counts would test
    // less.
    auto* element = new MethListElement(appl = new MethAppl(m.get(), list_({x.get()}), NoAxis), result);
    MemoryManager::release(appl);
    MemoryManager::release(result);
    auto* entries = new leda_list<MethListElement*>;
    entries->append(element);
    auto* isa = new IsaSpec(InhMember, cls.get());
    auto* spec = new Specification(isa, entries, nullptr);
    MemoryManager::release(element);
    MemoryManager::release(isa);
    FMolecule* mo = shape == 1 ? new FMolecule(r, spec, 0) : new WexaMolecule(r, spec);
    MemoryManager::release(spec);
    MemoryManager::release(r);
    // The result lands on the path under the molecule, so a is now used twice: once by the entry
    // and once by the path.
    mo->setResult(new SMethResult(ArFunc, a.get()));
    MemoryManager::release(mo->giveResult());
    return mo;
  };
  for (int shape : {0, 1, 2}) {
    Path* tree = build(shape);
    Path* copy = tree->deepCopy();
    ASSERT_NE(copy, nullptr) << shape;
    // A Wexa molecule copies into the F-Logic form.
    if (shape != 2) {
      EXPECT_EQ(text(copy), text(tree)) << shape;
    } else {
      // Read from the left, o..m@(x) is the host path, -> a its result, :cls the class link and
      // [m@(x) -> a] the entry.
      EXPECT_EQ(text(copy), "o..m@(x) -> a:cls[m@(x) -> a]");
    }
    MemoryManager::release(tree);
    MemoryManager::release(copy);
    // After both releases only the Held references may remain. A count above 1 means that some
    // node kept its leaf, and a count below 1 that one was released too often.
    for (Path* leaf : {o.get(), m.get(), a.get(), x.get(), cls.get()})
      EXPECT_EQ(leaf->giveUseCount(), 1) << shape << " " << text(leaf);
  }
}

}  // namespace
}  // namespace tarno::testing
