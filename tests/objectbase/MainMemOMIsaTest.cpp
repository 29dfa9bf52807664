// The isa closure over stored facts, the superclass and subclass walks, and
// the check of data facts against signatures with its reports.
#include <functional>
#include <utility>

#include "objectbase/ChannelCapture.h"
#include "objectbase/ObjectBaseTestSupport.h"

namespace tarno {

using ObjectBaseIsa = StoreTest;

// Membership in the built-in classes needs no stored fact.
TEST_F(ObjectBaseIsa, BuiltInClasses) {
  InternalName s = str("s"), o = obj("o");
  struct Case {
    const char* what;
    InternalName x, c;
    int expected;
  } cases[] = {
      {"string in literal", s, InternalName::LiteralType, 1},
      {"string in string", s, InternalName::StringType, 1},
      {"string in numeric", s, InternalName::NumericType, 0},
      {"integer in numeric", integer(7), InternalName::NumericType, 1},
      {"float in literal", real(2.5f), InternalName::LiteralType, 1},
      {"integer in object", integer(7), InternalName::ObjectType, 0},
      {"object in object", o, InternalName::ObjectType, 1},
      {"object in literal", o, InternalName::LiteralType, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(om->isarelation(c.x, c.c, InhMember), c.expected);
    // Only membership knows the built-in classes.
    EXPECT_EQ(om->isarelation(c.x, c.c, InhSubclass), 0);
  }
}

// The closure over stored membership, subclass and parent facts.
TEST_F(ObjectBaseIsa, ClosureOverStoredFacts) {
  // The facts form two separate chains. o is a member of a, and a leads through b to c by subclass
  // facts; e has parent p, and p is a subclass of q. lone gets no fact, so what holds for it comes
  // from the closure alone.
  InternalName a = obj("a"), b = obj("b"), c = obj("c"), o = obj("o");
  InternalName e = obj("e"), p = obj("p"), q = obj("q"), lone = obj("lone");
  om->addIsaInfo(a, b, InhSubclass);
  om->addIsaInfo(b, c, InhSubclass);
  om->addIsaInfo(o, a, InhMember);
  om->addIsaInfo(e, p, InhParent);
  om->addIsaInfo(p, q, InhSubclass);
  struct Case {
    // The relation kind binds only the first step; after it the walk goes on through subclass
    // facts. So o reaches c as a member by o to a, then a to b to c, while e reaches q only when
    // asked with InhParent, because its first fact is a parent fact.
    const char* what;
    InternalName x, c;
    InheritanceType kind;
    int expected;
  } cases[] = {
      {"every class is a subclass of itself", lone, lone, InhSubclass, 1},
      {"but no member of itself", lone, lone, InhMember, 0},
      {"direct subclass", a, b, InhSubclass, 1},
      {"transitive subclass", a, c, InhSubclass, 1},
      {"no subclass downwards", c, a, InhSubclass, 0},
      {"direct member", o, a, InhMember, 1},
      {"member of a superclass", o, c, InhMember, 1},
      {"member is no subclass", o, a, InhSubclass, 0},
      {"parent, then superclasses", e, q, InhParent, 1},
      {"parent relation only from the first step", e, q, InhMember, 0},
      {"no relation kind", a, b, InhNone, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(om->isarelation(k.x, k.c, k.kind), k.expected);
  }
}

// A literal's built-in class takes part in the walk when the literal has a frame.
TEST_F(ObjectBaseIsa, LiteralsClimbFromTheirBuiltInClass) {
  InternalName s = str("s"), text = obj("text"), thing = obj("thing");
  om->addIsaInfo(InternalName::StringType, text, InhSubclass);
  // This fact does more than lead to thing: it gives s the frame without which StringType would
  // not take part. Afterwards s reaches text by way of its built-in class and thing by its own
  // stored fact.
  om->addIsaInfo(s, thing, InhMember);
  EXPECT_EQ(om->isarelation(s, text, InhMember), 1);
  EXPECT_EQ(om->isarelation(s, thing, InhMember), 1);
}

// Cycles end every walk; a class on a cycle is its own superclass.
TEST_F(ObjectBaseIsa, CyclesAndTheSuperAndSubclassWalks) {
  InternalName a = obj("a"), b = obj("b"), c = obj("c"), d = obj("d"), z = obj("z");
  // a and b form the cycle, c is the way out of it and z the way in. d is connected to nothing, so
  // the search for it below has to go through everything reachable from a, cycle included, before
  // it can answer 0.
  om->addIsaInfo(a, b, InhSubclass);
  om->addIsaInfo(b, a, InhSubclass);
  om->addIsaInfo(b, c, InhSubclass);
  om->addIsaInfo(z, a, InhSubclass);
  EXPECT_EQ(om->isarelation(a, d, InhSubclass), 0);
  EXPECT_EQ(om->isarelation(a, c, InhSubclass), 1);

  // Collects a walk's result into a vector. Vectors compare by order too, so the expected lists
  // follow the iteration order of the set, which here is the order in which the names were made.
  auto walk = [](auto give) {
    set<InternalName> result;
    give(result);
    std::vector<InternalName> out;
    for (const InternalName& x : result) out.push_back(x);
    return out;
  };
  EXPECT_EQ(walk([&](auto& r) { om->giveSuperclasses(a, r); }), (std::vector<InternalName>{a, b, c}));
  // c is on no cycle, so it is missing from its own superclasses, although isarelation counts
  // every class as a subclass of itself. A caller that wants the class itself in the result must
  // insert it.
  EXPECT_EQ(walk([&](auto& r) { om->giveSuperclasses(c, r); }), std::vector<InternalName>{});
  EXPECT_EQ(walk([&](auto& r) { om->giveSubclasses(c, r); }), (std::vector<InternalName>{a, b, z}));
  EXPECT_EQ(walk([&](auto& r) { om->giveSubclasses(z, r); }), std::vector<InternalName>{});
  // Existing elements of the result stay.
  EXPECT_EQ(walk([&](auto& r) {
              r.insert(d);
              om->giveSuperclasses(z, r);
            }),
            (std::vector<InternalName>{a, b, c, d}));
}

// Fixture for the type check. A test puts signatures on classes and data facts on objects through
// the same fact helper, the method type telling them apart, and then compares both texts returned
// by check.
class ObjectBaseTypeCheck : public StoreTest {
 protected:
  void fact(const InternalName& host, const std::string& method, MethodType type, const InternalName& value) {
    om->addProperty(host, obj(method), nullptr, 0, type, value);
  }
  // arg is taken by value so that its address can serve as an argument array of length 1.
  void fact(const InternalName& host, const std::string& method, InternalName arg, MethodType type,
            const InternalName& value) {
    om->addProperty(host, obj(method), &arg, 1, type, value);
  }
  void isa(const InternalName& x, const InternalName& c) { om->addIsaInfo(x, c, InhMember); }
  // Runs the check; the reports and the all-clear line as they were shown.
  std::pair<std::string, std::string> check() {
    // Both captures must exist before typeCheck runs, since violations and the all-clear line go
    // to different places. The pair is built while they are still alive.
    ErrorCapture errors;
    ChannelCapture answers(answerChannel);
    om->typeCheck();
    return {errors.text(), answers.text()};
  }
  // Builds the expected report from the slot as it is rendered and the detail text. It goes
  // through ErrorCapture::shown because it is compared with captured text, not with the raw
  // message.
  static std::string violation(const std::string& host, const std::string& slot, const std::string& detail) {
    return ErrorCapture::shown("Violation of typing conditions found in : \n" + host + " [" + slot + "]. \n" +
                               detail);
  }
};

const char* const AllClear = "No violation of typing conditions found\n";

TEST_F(ObjectBaseTypeCheck, CleanStores) {
  // An empty store has nothing to violate, yet the check still writes its all-clear line.
  EXPECT_EQ(check(), std::make_pair(std::string(), std::string(AllClear)));

  InternalName c = obj("C"), d = obj("D"), o = obj("o"), v = obj("v"), sub = obj("Sub");
  // o belongs to C only by way of Sub, so the signatures declared at C reach its data through the
  // closure and not through a direct fact.
  om->addIsaInfo(sub, c, InhSubclass);
  isa(o, sub);
  isa(v, d);
  fact(c, "m", MtFuncSig, d);
  fact(c, "age", MtFuncSig, InternalName::NumericType);
  // Both values stored under tags, a string and a float, fit LiteralType without any isa fact,
  // just as 42 fits NumericType for age.
  fact(c, "tags", MtSetSig, InternalName::LiteralType);
  // Sub declares i itself, so its inheritable slot passes because a class counts as a subclass of
  // itself.
  fact(sub, "i", MtFuncSig, d);
  fact(o, "m", MtFunc, v);
  fact(o, "age", MtFunc, integer(42));
  fact(o, "tags", MtSet, str("x"));
  fact(o, "tags", MtSet, real(1.5f));
  // With arguments the check covers these too: k is declared for members of A, so a needs this
  // fact or its entry would fit no signature.
  isa(obj("a"), obj("A"));
  fact(c, "k", obj("A"), MtFuncSig, d);
  fact(o, "k", obj("a"), MtFunc, v);
  // An inheritable slot of a subclass of the declaring class.
  fact(sub, "i", MtFuncInherit, v);
  // Signature slots themselves and attribute slots are not checked.
  fact(o, "unchecked", MtAttr, v);
  EXPECT_EQ(check(), std::make_pair(std::string(), std::string(AllClear)));
  EXPECT_TRUE(reports.quiet());
}

// One report per violation, with each of the four kinds of text.
TEST_F(ObjectBaseTypeCheck, ViolationTexts) {
  InternalName c = obj("C"), d = obj("D"), o = obj("o"), v = obj("v"), w = obj("w"), other = obj("other");
  struct Case {
    const char* what;
    // The closures capture the names by reference, so they use the values assigned after each
    // clear and not those from when the table was built.
    std::function<void()> fill;
    std::string reports;
  } cases[] = {
      {"no signature at all", [&] { fact(o, "m", MtFunc, v); },
       violation("o", "m -> v", "there is no signature at all for method m")},
      {"holder in no declaring class",
       [&] {
         fact(c, "m", MtFuncSig, d);
         fact(o, "m", MtFunc, v);
       },
       violation("o", "m -> v", "o is not a member of a class which provides signature for method m")},
      {"inheritable slot outside the declaring class",
       [&] {
         fact(c, "m", MtFuncSig, d);
         // An inheritable slot is measured by the subclass relation instead of membership, which
         // is why this detail says subclass where the case before says member.
         fact(o, "m", MtFuncInherit, v);
       },
       violation("o", "m *-> v", "o is not a subclass of a class which provides signature for method m")},
      {"one value of a set outside the result class",
       [&] {
         fact(c, "m", MtSetSig, d);
         isa(o, c);
         isa(v, d);
         fact(o, "m", MtSet, v);
         // v passes and only w fails. The report still shows the whole set as the slot, and the
         // detail line names the one offending value.
         fact(o, "m", MtSet, w);
       },
       violation("o", "m ->> {v,\n    w}", "result w is not a member of class D\n")},
      {"a single value against two result classes",
       [&] {
         fact(c, "m", MtFuncSig, d);
         // Several result classes for one method are joint demands, not alternatives: v is in D,
         // but it must be in other as well.
         fact(c, "m", MtFuncSig, other);
         isa(o, c);
         isa(v, d);
         fact(o, "m", MtFunc, v);
       },
       violation("o", "m -> v", "result v is not a member of class other\n")},
      {"two declaring classes, both violated",
       [&] {
         fact(c, "m", MtFuncSig, d);
         fact(other, "m", MtFuncSig, d);
         isa(o, c);
         isa(o, other);
         // v is in no class at all, and each declaring class is checked separately, so the same
         // text is expected twice.
         fact(o, "m", MtFunc, v);
       },
       violation("o", "m -> v", "result v is not a member of class D\n") +
           violation("o", "m -> v", "result v is not a member of class D\n")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    om->clear();
    // clear removed the symbols behind the old names, so they are made again before the case fills
    // the store.
    c = obj("C"), d = obj("D"), o = obj("o"), v = obj("v"), w = obj("w"), other = obj("other");
    k.fill();
    auto [errors, answers] = check();
    // k.reports is the expected text of this case, while reports below is the fixture's record of
    // what was reported.
    EXPECT_EQ(errors, k.reports);
    EXPECT_EQ(answers, "");
    EXPECT_EQ(reports.lastId(), "Type Violation");
    EXPECT_EQ(reports.lastNumber(), 41);
  }
}

// Methods with arguments: an entry whose arguments fit no signature entry is
// named by its number, a result outside its class by result and number.
TEST_F(ObjectBaseTypeCheck, MethodsWithArguments) {
  InternalName c = obj("C"), argClass = obj("A"), d = obj("D"), o = obj("o");
  InternalName a1 = obj("a1"), a2 = obj("a2"), a3 = obj("a3"), d1 = obj("d1"), d2 = obj("d2"), d3 = obj("d3");
  isa(o, c);
  // a2 and d3 are left out on purpose. Entry 1 then fits entirely, entry 2 fails only by its
  // argument, as d2 is in D, and entry 3 fails only by its result.
  for (const InternalName& a : {a1, a3}) isa(a, argClass);
  for (const InternalName& r : {d1, d2}) isa(r, d);
  fact(c, "m", argClass, MtFuncSig, d);
  fact(o, "m", a1, MtFunc, d1);
  fact(o, "m", a2, MtFunc, d2);
  fact(o, "m", a3, MtFunc, d3);
  auto [errors, answers] = check();
  // All entries of the method share one report. Wrong results are listed before wrong arguments,
  // so entry 3 is named ahead of entry 2.
  EXPECT_EQ(errors, violation("o", "m@(a1) -> d1;\n  m@(a2) -> d2;\n  m@(a3) -> d3",
                              "result d3 of 3. parameter combination is not a member of class D\n"
                              "method argument(s) in 2. parameter combination doesn't hold class membership \n"
                              "\n"));
  EXPECT_EQ(answers, "");
}

}  // namespace tarno
