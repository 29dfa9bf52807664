// Object equality: who survives a declared equality, and what applying the
// pending equalities does to frames, inverse tables and names.
#include <algorithm>

#include "objectbase/ChannelCapture.h"
#include "objectbase/ObjectBaseTestSupport.h"

namespace tarno {

class ObjectBaseEquality : public StoreTest {
 protected:
  InternalName path(const InternalName& host, const std::string& method) {
    InternalName result;
    om->addPath(host, obj(method), nullptr, 0, MtFunc, result);
    return result;
  }
  InternalName named(const std::string& name) {
    InternalName x;
    om->mapToInternalName(sym(name), x);
    return x;
  }
  bool hasFrame(const InternalName& x) { return om->getObjectFrame(x) != nullptr; }
  // The elements of the set frame stored under (type, n, method) of x.
  std::vector<InternalName> setValue(const InternalName& x, const std::string& method, MethodType type) {
    InternalName setName;
    ObjectFrame* frame = om->getObjectFrame(x);
    if (!frame || !frame->belongsTo(obj(method), type, 0, setName)) return {};
    return column1(om->getSetIterator(setName, nullptr));
  }
  std::vector<InternalName> members(const MainMemOM::RelationTable& table, const InternalName& key) {
    NameSet* const* filed = table.lookup(key);
    if (!filed) return {};
    std::vector<InternalName> out;
    for (const InternalName& x : **filed) out.push_back(x);
    return out;
  }
  InternalName pendingFor(const InternalName& x) {
    auto it = om->givePendingEqualTable().lookup(x);
    return it ? om->givePendingEqualTable().inf(it) : InternalName::UndefinedObject;
  }
};

// The survivor rules of a declared equality, in both argument orders where
// the rule does not depend on it.
TEST_F(ObjectBaseEquality, SurvivorRules) {
  InternalName o1 = obj("o1"), o2 = obj("o2"), s = str("s");
  InternalName f1 = term("f", {o1}), f2 = term("f", {o2});
  InternalName onPlain = path(o1, "m"), onPath = path(onPlain, "n");
  struct Case {
    const char* what;
    InternalName a, b;
    int force;
    InternalName survivor;
  } cases[] = {
      {"two plain objects: the second", o1, o2, 0, o2},
      {"two plain objects forced: the second", o1, o2, 1, o2},
      {"object and integer", o1, integer(5), 0, integer(5)},
      {"integer and object", integer(5), o1, 0, integer(5)},
      {"object and string", s, o1, 0, s},
      {"function term and plain object", f1, o1, 0, o1},
      {"plain object and function term", o1, f1, 0, o1},
      {"two function terms: smaller key", f1, f2, 0, f1},
      {"forced: the second whatever its kind", o1, f1, 1, f1},
      {"path and function term", onPlain, f2, 0, f2},
      {"function term and path", f2, onPlain, 0, f2},
      {"path on a path and path on an object", onPath, onPlain, 0, onPlain},
      {"path on an object and path on a path", onPlain, onPath, 0, onPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    om->clear();
    reports.clear();
    ASSERT_EQ(om->declareAsEqual(c.a, c.b, c.force), 1);
    ASSERT_EQ(om->givePendingEqualTable().size(), 1);
    InternalName replaced = c.survivor == c.a ? c.b : c.a;
    EXPECT_EQ(pendingFor(replaced), c.survivor);
    EXPECT_TRUE(reports.quiet());
  }
}

// Equalities that record nothing; the refused ones report why.
TEST_F(ObjectBaseEquality, RefusedAndEmptyEqualities) {
  InternalName o = obj("o");
  InternalName s = str("s"), t = str("t");
  const std::string tail = ". This would lead to an inconsistent OM. \nEquality is not applied.";
  struct Case {
    const char* what;
    InternalName a, b;
    std::string message;  // empty: nothing reported
  } cases[] = {
      {"identical", o, o, ""},
      {"function symbol", sym("f", 1), o, ""},
      {"two integers", integer(5), integer(7), "Number 5 is equated to 7" + tail},
      {"two floats", real(2.5f), real(1.5f), "Number #2.5 is equated to #1.5" + tail},
      {"integer replaced by float", integer(5), real(2.5f), "Number 5 is equated to #2.5" + tail},
      {"two strings", s, t, "String \"s\" is equated to \"t\"" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ErrorCapture errors;
    EXPECT_EQ(om->declareAsEqual(c.a, c.b, 0), 0);
    EXPECT_TRUE(om->givePendingEqualTable().empty());
    EXPECT_EQ(errors.text(), c.message.empty() ? "" : ErrorCapture::shown(c.message));
    if (!c.message.empty()) {
      EXPECT_EQ(reports.lastId(), "Invalid Equality");
      EXPECT_EQ(reports.lastNumber(), 10);
      EXPECT_EQ(reports.lastOrigin(), 5);
    }
  }
}

// An equality that would make an object part of its own name is applied the
// other way round, declared or forced by a merge: x = f(x) keeps x and
// merges f(x) into it, whichever side is named first. The store's names stay
// finite, so every object still renders.
TEST_F(ObjectBaseEquality, NoObjectBecomesPartOfItsOwnName) {
  InternalName x = obj("x");
  InternalName fx = term("f", {x}), gfx = term("g", {fx});
  InternalName xk = path(x, "k"), xkl = path(xk, "l");
  struct Case {
    const char* what;
    InternalName inner, outer;
  } cases[] = {
      {"x = f(x)", x, fx},          {"x = g(f(x))", x, gfx}, {"f(x) = g(f(x))", fx, gfx},
      {"x = x.k", x, xk},           {"x = x.k.l", x, xkl},
  };
  for (const Case& c : cases) {
    for (int force : {0, 1}) {
      for (bool innerFirst : {true, false}) {
        SCOPED_TRACE(std::string(c.what) + " force " + std::to_string(force) + (innerFirst ? " inner first" : ""));
        ErrorCapture errors;
        EXPECT_EQ(innerFirst ? om->declareAsEqual(c.inner, c.outer, force)
                             : om->declareAsEqual(c.outer, c.inner, force),
                  1);
        EXPECT_EQ(pendingFor(c.outer), c.inner);
        EXPECT_EQ(pendingFor(c.inner), InternalName::UndefinedObject);
        EXPECT_EQ(errors.text(), "");
        om->clear();
        x = obj("x");
        fx = term("f", {x});
        gfx = term("g", {fx});
        xk = path(x, "k");
        xkl = path(xk, "l");
      }
    }
  }

  // p[m -> x]. q[m -> f(x)]. p = q. merges x and f(x) as q = p does: f(x)
  // gives way whichever object survives, and no error is reported.
  for (bool pFirst : {true, false}) {
    SCOPED_TRACE(pFirst ? "p = q" : "q = p");
    om->clear();
    InternalName p = obj("p"), q = obj("q");
    x = obj("x");
    fx = term("f", {x});
    om->addProperty(p, obj("m"), nullptr, 0, MtFunc, x);
    om->addProperty(q, obj("m"), nullptr, 0, MtFunc, fx);
    ErrorCapture errors;
    EXPECT_EQ(pFirst ? om->declareAsEqual(p, q, 0) : om->declareAsEqual(q, p, 0), 1);
    EXPECT_EQ(om->makeEqual(), 1);
    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(named("p"), named("q"));
    InternalName value;
    ASSERT_EQ(om->getObjectFrame(named("p"))->belongsTo(obj("m"), MtFunc, 0, value), 1);
    EXPECT_EQ(value, x);
    EXPECT_EQ(text(x), "x");
    EXPECT_EQ(text(fx), "f(x)");
  }
}

// f(c) = f(f(c)) keeps f(c), whose term row f(f(c)) now names f(c) itself;
// c = a then orders that row first. The name written is still the finite
// f(a), for the merged term too, and asking for every f term answers.
TEST_F(ObjectBaseEquality, ATermEquatedToATermOfItselfKeepsAFiniteName) {
  InternalName c = obj("c"), fc = term("f", {c}), ffc = term("f", {fc});
  ASSERT_EQ(om->declareAsEqual(fc, ffc, 0), 1);
  ASSERT_EQ(om->makeEqual(), 1);
  InternalName a = obj("a");
  ASSERT_EQ(om->declareAsEqual(c, a, 0), 1);
  ASSERT_EQ(om->makeEqual(), 1);
  EXPECT_EQ(text(fc), "f(a)");
  EXPECT_EQ(text(ffc), "f(a)");
  EXPECT_EQ(text(term("g", {fc, fc})), "g(f(a),f(a))");
  om->typeCheck();
  om->dump(FLogicOutput);
}

// No name is walked by recursion: a term nested a hundred thousand deep, and
// a path as deep, render in full.
TEST_F(ObjectBaseEquality, DeepNamesRenderWithoutRecursion) {
  constexpr int depth = 100000;
  InternalName t = obj("a"), p = obj("a");
  for (int i = 0; i < depth; ++i) {
    t = term("f", {t});
    p = path(p, "m");
  }
  const std::string termText = text(t);
  EXPECT_EQ(termText.size(), 1 + 3 * std::size_t{depth});
  EXPECT_EQ(termText.substr(0, 4), "f(f(");
  const std::string pathText = text(p);
  EXPECT_EQ(pathText.size(), 1 + 2 * std::size_t{depth});
  EXPECT_EQ(pathText.substr(pathText.size() - 4), ".m.m");
}

// o[m -> x]. o[m -> f(x)]. merges f(x) into x, and the identifier of f(x)
// stays behind as a replaced one. Equated with x again, in either order and
// forced or not (as merges force the values they meet), it must not take x's
// place: x's name would then hold itself. Every name stays finite.
TEST_F(ObjectBaseEquality, ReplacedIdentifiersAreSeenThroughByTheOccursCheck) {
  struct Case {
    bool termFirst;
    int force;
  } cases[] = {{false, 0}, {false, 1}, {true, 0}, {true, 1}};
  InternalName x, fx;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.termFirst) + std::to_string(c.force));
    om->clear();
    InternalName o = obj("o");
    x = obj("x");
    fx = term("f", {x});
    om->addProperty(o, obj("m"), nullptr, 0, MtFunc, x);
    om->addProperty(o, obj("m"), nullptr, 0, MtFunc, fx);
    ASSERT_EQ(om->makeEqual(), 1);
    ASSERT_EQ(text(fx), "f(x)");

    ErrorCapture errors;
    if (c.termFirst)
      om->declareAsEqual(fx, x, c.force);
    else
      om->declareAsEqual(x, fx, c.force);
    om->makeEqual();
    EXPECT_TRUE(om->givePendingEqualTable().empty());
    EXPECT_EQ(errors.text(), "");
    om->typeCheck();
    EXPECT_EQ(text(x), "x");
    EXPECT_EQ(text(fx), "f(x)");
    InternalName value;
    ASSERT_EQ(om->getObjectFrame(o)->belongsTo(obj("m"), MtFunc, 0, value), 1);
    EXPECT_EQ(value, x);
  }
  // x forced to give way to its own older identifier records nothing.
  EXPECT_EQ(om->declareAsEqual(x, fx, 1), 0);
}

// An identifier replaced already counts as what replaced it: y, merged into
// x, cannot be replaced by a term that holds x, and cannot survive it
// either (an identifier merged away never survives): refused. x itself
// keeps its place and the term is merged into it.
TEST_F(ObjectBaseEquality, TheOccursCheckFollowsReplacedIdentifiersOnBothSides) {
  const std::string tail = ". This would lead to an inconsistent OM. \nEquality is not applied.";
  InternalName x = obj("x"), y = obj("y");
  ASSERT_EQ(om->declareAsEqual(y, x, 0), 1);
  ASSERT_EQ(om->makeEqual(), 1);
  InternalName gx = term("g", {x});
  {
    ErrorCapture errors;
    EXPECT_EQ(om->declareAsEqual(y, gx, 1), 0);
    EXPECT_TRUE(om->givePendingEqualTable().empty());
    EXPECT_EQ(errors.text(), ErrorCapture::shown("Object " + text(y, 0) + " is equated to g(x)" + tail));
  }
  EXPECT_EQ(om->declareAsEqual(x, gx, 1), 1);
  EXPECT_EQ(pendingFor(gx), x);
}

// A chain of declarations keeps one lookup to the final survivor.
TEST_F(ObjectBaseEquality, DeclaredChainsPointAtTheLastSurvivor) {
  InternalName a = obj("a"), b = obj("b"), c = obj("c");
  ASSERT_EQ(om->declareAsEqual(a, b, 0), 1);
  ASSERT_EQ(om->declareAsEqual(b, c, 0), 1);
  EXPECT_EQ(pendingFor(a), c);
  EXPECT_EQ(pendingFor(b), c);
  EXPECT_EQ(om->declareAsEqual(a, c, 0), 0);
}

// Applying an equality moves every fact of the replaced object to the
// survivor and substitutes the survivor wherever the replaced one stood.
TEST_F(ObjectBaseEquality, MergeMovesFactsAndSubstitutesEverywhere) {
  InternalName o1 = obj("o1"), o2 = obj("o2"), c = obj("c"), d = obj("d"), x = obj("x"), y = obj("y");
  InternalName holder = obj("holder"), o1Term = term("f", {o1}), o2Term = term("f", {o2});
  FSymbol p = pred("p", 1);
  om->addIsaInfo(o1, c, InhMember);
  om->addIsaInfo(o2, d, InhMember);
  om->addIsaInfo(o1, d, InhSubclass);
  om->addProperty(o1, obj("a"), nullptr, 0, MtFunc, x);
  om->addProperty(o1, obj("s"), nullptr, 0, MtSet, x);
  om->addProperty(o2, obj("s"), nullptr, 0, MtSet, y);
  om->addProperty(holder, obj("r"), nullptr, 0, MtFunc, o1);
  om->addProperty(holder, o1, nullptr, 0, MtSet, x);  // o1 as a method
  om->addPredicate(p, &o1, 1);
  om->addPredicate(p, &o2, 1);

  ASSERT_EQ(om->declareAsEqual(o1, o2, 0), 1);
  EXPECT_EQ(om->makeEqual(), 1);
  EXPECT_EQ(om->makeEqual(), 0);

  EXPECT_FALSE(hasFrame(o1));
  EXPECT_EQ(named("o1"), o2);
  EXPECT_EQ(om->giveReplacedByTable().inf(om->giveReplacedByTable().lookup(o1)), o2);
  EXPECT_TRUE(om->givePendingEqualTable().empty());

  ObjectFrame* frame = om->getObjectFrame(o2);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(column1(om->getSetIterator(frame->getClassInfo(), nullptr)), (std::vector<InternalName>{c, d}));
  EXPECT_EQ(column1(om->getSetIterator(frame->getSuperClassInfo(), nullptr)), (std::vector<InternalName>{d}));
  InternalName value;
  ASSERT_EQ(frame->belongsTo(obj("a"), MtFunc, 0, value), 1);
  EXPECT_EQ(value, x);
  EXPECT_EQ(setValue(o2, "s", MtSet), (std::vector<InternalName>{x, y}));

  // References, the method o1 and predicate tuples now name o2.
  ASSERT_EQ(om->getObjectFrame(holder)->belongsTo(obj("r"), MtFunc, 0, value), 1);
  EXPECT_EQ(value, o2);
  EXPECT_EQ(setValue(holder, "o2", MtSet), (std::vector<InternalName>{x}));
  EXPECT_EQ(om->getPredicateFrame(p)->size(), 1);
  EXPECT_TRUE(om->getPredicateFrame(p)->appears(&o2, 1));

  // Inverse tables.
  EXPECT_EQ(members(om->giveClassToObjTable(), c), (std::vector<InternalName>{o2}));
  EXPECT_EQ(members(om->giveClassToObjTable(), d), (std::vector<InternalName>{o2}));
  EXPECT_EQ(members(om->giveSuperClassToClassTable(), d), (std::vector<InternalName>{o2}));
  EXPECT_EQ(column1(om->isImplementedBy(obj("s"), MtSet, 0, nullptr)), (std::vector<InternalName>{o2}));
  EXPECT_EQ(column1(om->isImplementedBy(o2, MtSet, 0, nullptr)), (std::vector<InternalName>{holder}));
  EXPECT_TRUE(column1(om->isImplementedBy(o1, MtSet, 0, nullptr)).empty());

  // f(o1) and f(o2) became one term: the row of f(o2) was kept.
  auto termEntry = om->giveReplacedByTable().lookup(o1Term);
  ASSERT_NE(termEntry, nullptr);
  EXPECT_EQ(om->giveReplacedByTable().inf(termEntry), o2Term);
  EXPECT_TRUE(om->givePendingEqualTable().empty());
  EXPECT_TRUE(reports.quiet());
}

// Conflicting values of the replaced object: objects are equated in turn,
// two different numbers are refused and the survivor's value stays.
TEST_F(ObjectBaseEquality, ConflictingValuesWhileMerging) {
  InternalName o1 = obj("o1"), o2 = obj("o2"), x = obj("x"), y = obj("y");
  InternalName a1 = obj("a1"), a2 = obj("a2"), z = obj("z");
  om->addProperty(o1, obj("n"), nullptr, 0, MtFunc, integer(1));
  om->addProperty(o2, obj("n"), nullptr, 0, MtFunc, integer(2));
  om->addProperty(o1, obj("v"), nullptr, 0, MtFunc, x);
  om->addProperty(o2, obj("v"), nullptr, 0, MtFunc, y);
  om->addProperty(o1, obj("m"), &a1, 1, MtFunc, x);
  om->addProperty(o2, obj("m"), &a2, 1, MtFunc, z);
  ErrorCapture errors;
  ASSERT_EQ(om->declareAsEqual(o1, o2, 0), 1);
  EXPECT_EQ(om->makeEqual(), 1);

  EXPECT_EQ(errors.text(), ErrorCapture::shown("Number 1 is equated to 2. This would lead to an inconsistent "
                                               "OM. \nEquality is not applied."));
  ObjectFrame* frame = om->getObjectFrame(o2);
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(hasFrame(o1));
  InternalName value;
  ASSERT_EQ(frame->belongsTo(obj("n"), MtFunc, 0, value), 1);
  EXPECT_EQ(value, integer(2));
  // x and y were declared equal by the merge and applied by the same call.
  EXPECT_EQ(named("x"), y);
  EXPECT_FALSE(hasFrame(x));
  ASSERT_EQ(frame->belongsTo(obj("v"), MtFunc, 0, value), 1);
  EXPECT_EQ(value, y);
  // The rows of the method with arguments were merged into one frame.
  ASSERT_EQ(frame->belongsTo(obj("m"), MtFunc, 1, value), 1);
  InternalName result;
  ASSERT_EQ(om->getParameterFrame(value)->appears(&a1, 1, result), 1);
  EXPECT_EQ(result, y);
  ASSERT_EQ(om->getParameterFrame(value)->appears(&a2, 1, result), 1);
  EXPECT_EQ(result, z);
}

// Two rows of one method with arguments whose arguments become equal: their
// results are equated, or their value sets joined.
TEST_F(ObjectBaseEquality, RowsThatCollideEquateTheirResults) {
  InternalName o = obj("o"), a = obj("a"), b = obj("b"), x = obj("x"), y = obj("y");
  om->addProperty(o, obj("m"), &a, 1, MtFunc, x);
  om->addProperty(o, obj("m"), &b, 1, MtFunc, y);
  om->addProperty(o, obj("s"), &a, 1, MtSet, integer(1));
  om->addProperty(o, obj("s"), &b, 1, MtSet, integer(2));
  ASSERT_EQ(om->declareAsEqual(a, b, 0), 1);
  EXPECT_EQ(om->makeEqual(), 1);
  EXPECT_EQ(named("a"), b);
  EXPECT_EQ(named("x"), named("y"));
  InternalName params, result;
  ASSERT_EQ(om->getObjectFrame(o)->belongsTo(obj("m"), MtFunc, 1, params), 1);
  EXPECT_EQ(om->getParameterFrame(params)->size(), 1);
  ASSERT_EQ(om->getParameterFrame(params)->appears(&b, 1, result), 1);
  EXPECT_EQ(result, named("y"));
  ASSERT_EQ(om->getObjectFrame(o)->belongsTo(obj("s"), MtSet, 1, params), 1);
  EXPECT_EQ(om->getParameterFrame(params)->size(), 1);
  ASSERT_EQ(om->getParameterFrame(params)->appears(&b, 1, result), 1);
  EXPECT_EQ(column1(om->getSetIterator(result, nullptr)), (std::vector<InternalName>{integer(1), integer(2)}));
}

// A subclass fact that closes a cycle: the classes on it become one object.
TEST_F(ObjectBaseEquality, SubclassCycleCollapses) {
  InternalName a = obj("a"), b = obj("b"), c = obj("c");
  om->addIsaInfo(a, b, InhSubclass);
  om->addIsaInfo(b, c, InhSubclass);
  ASSERT_EQ(om->declareAsEqual(a, c, 0), 1);
  EXPECT_EQ(om->makeEqual(), 1);
  InternalName one = named("a");
  EXPECT_EQ(named("b"), one);
  EXPECT_EQ(named("c"), one);
  int frames = 0;
  for (const InternalName& x : {a, b, c}) frames += hasFrame(x) ? 1 : 0;
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(om->givePendingEqualTable().empty());
}

// A class merged with one of its sub- or superclasses is its own subclass
// without a fact saying so, as when `c :: c` is told directly: no merge leaves
// that fact in the class's superclasses or in the inverse table, and the
// other superclasses stay.
TEST_F(ObjectBaseEquality, MergedClassesKeepNoSubclassFactOfTheirOwn) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> subclasses;
    const char* left;
    const char* right;
    std::vector<const char*> superclasses;  // of the survivor
  } cases[] = {
      {"a class equated to its superclass", {{"a", "b"}}, "a", "b", {}},
      {"a superclass equated to its subclass", {{"a", "b"}}, "b", "a", {}},
      {"the ends of a chain", {{"a", "b"}, {"b", "c"}}, "a", "c", {}},
      {"other superclasses stay", {{"a", "b"}, {"a", "d"}, {"b", "e"}}, "a", "b", {"d", "e"}},
      {"a cycle closed through a third class, which joins them", {{"thing", "man"}, {"man", "person"}, {"person", "thing"}},
       "man", "thing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    om->clear();
    for (const auto& [sub, super] : c.subclasses) om->addIsaInfo(obj(sub), obj(super), InhSubclass);
    ASSERT_EQ(om->declareAsEqual(obj(c.left), obj(c.right), 0), 1);
    EXPECT_EQ(om->makeEqual(), 1);
    const InternalName one = named(c.left);
    std::vector<InternalName> expected;
    for (const char* super : c.superclasses) expected.push_back(named(super));
    std::sort(expected.begin(), expected.end(),
              [](const InternalName& x, const InternalName& y) { return compare(x, y) < 0; });
    ObjectFrame* frame = om->getObjectFrame(one);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(column1(om->getSetIterator(frame->getSuperClassInfo(), nullptr)), expected);
    const std::vector<InternalName> below = members(om->giveSuperClassToClassTable(), one);
    EXPECT_EQ(std::count(below.begin(), below.end(), one), 0);
    EXPECT_TRUE(om->givePendingEqualTable().empty());
  }
}

// Symbols collected by a survivor move on when it is replaced itself, also
// when it was not made from a symbol (a function term).
TEST_F(ObjectBaseEquality, CollectedSymbolsFollowTheLastSurvivor) {
  InternalName x = obj("x"), t = term("f", {obj("a")}), u = term("g", {obj("b")});
  ASSERT_EQ(om->declareAsEqual(x, t, 1), 1);
  ASSERT_EQ(om->makeEqual(), 1);
  EXPECT_EQ(named("x"), t);
  ASSERT_EQ(om->declareAsEqual(t, u, 1), 1);
  ASSERT_EQ(om->makeEqual(), 1);
  EXPECT_EQ(named("x"), u);
}

// A merged path object prints as its survivor, and paths built on it follow.
TEST_F(ObjectBaseEquality, MergedPathsPrintAsTheirSurvivor) {
  InternalName o = obj("o");
  InternalName first = path(o, "m"), second = path(o, "n"), onSecond = path(second, "k");
  ASSERT_EQ(om->declareAsEqual(first, second, 0), 1);
  ASSERT_EQ(om->makeEqual(), 1);
  EXPECT_EQ(text(second), "o.m");
  EXPECT_EQ(text(onSecond), "o.m.k");
  EXPECT_EQ(om->givePathMapper().lookup(second), nullptr);
  EXPECT_EQ(om->givePathMapper().inf(om->givePathMapper().lookup(onSecond)), first);
}

// One equality at a time, and the trace line of each applied one.
TEST_F(ObjectBaseEquality, MergeFirstObjectAndTrace) {
  InternalName a = obj("a"), b = obj("b"), c = obj("c"), d = obj("d");
  InternalName survivor = InternalName::UndefinedObject;
  EXPECT_EQ(om->mergeFirstObject(survivor), 0);
  EXPECT_EQ(survivor, InternalName::UndefinedObject);

  ASSERT_EQ(om->declareAsEqual(c, d, 0), 1);
  ASSERT_EQ(om->declareAsEqual(a, b, 0), 1);
  EXPECT_EQ(om->giveEqTrace(), 0);
  om->eqTraceOn();
  EXPECT_EQ(om->giveEqTrace(), 1);
  {
    ChannelCapture trace(debugChannel);
    // The smallest replaced identifier goes first, whatever the order of declaration.
    EXPECT_EQ(om->mergeFirstObject(survivor), 1);
    EXPECT_EQ(survivor, b);
    EXPECT_EQ(om->givePendingEqualTable().size(), 1);
    EXPECT_EQ(trace.text(), "%%% EQUATING: a = b  (o101 = o102)\n");
  }
  om->eqTraceOff();
  EXPECT_EQ(om->giveEqTrace(), 0);
  {
    ChannelCapture trace(debugChannel);
    EXPECT_EQ(om->makeEqual(), 1);
    EXPECT_EQ(trace.text(), "");
  }
  EXPECT_EQ(named("c"), d);
}

// Pending equalities do not outlive clear: applying afterwards finds none.
TEST_F(ObjectBaseEquality, ClearDropsPendingEqualities) {
  ASSERT_EQ(om->declareAsEqual(obj("a"), obj("b"), 0), 1);
  om->clear();
  InternalName a = obj("a"), b = obj("b");
  EXPECT_EQ(om->makeEqual(), 0);
  EXPECT_EQ(named("a"), a);
  EXPECT_EQ(named("b"), b);
}

}  // namespace tarno
