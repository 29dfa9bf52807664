// The store's tables, predefined objects, name mapping, clearing and the
// iterators it hands out over its own sets.
#include "objectbase/ObjectBaseTestSupport.h"
#include "objectbase/OFrameIterator.h"
#include "objectbase/SetIterator.h"

namespace tarno {

namespace {

// The pairs are looked up in both directions. An object added to the predefined ones needs an
// entry here and a higher count in the size checks below.
const std::pair<FSymbol, InternalName> kPredefined[] = {
    {FSymbol::nilsym, InternalName::nilsym},
    {FSymbol::funcDataSym, InternalName::funcDataSym},
    {FSymbol::setDataSym, InternalName::setDataSym},
    {FSymbol::funcSignatureSym, InternalName::funcSignatureSym},
    {FSymbol::setSignatureSym, InternalName::setSignatureSym},
    {FSymbol::funcInheritSym, InternalName::funcInheritSym},
    {FSymbol::setInheritSym, InternalName::setInheritSym},
    {FSymbol::attrDataSym, InternalName::attrDataSym},
    {FSymbol::attrInheritSym, InternalName::attrInheritSym},
    {FSymbol::attrSignatureSym, InternalName::attrSignatureSym},
    {FSymbol::selfSym, InternalName::selfSym},
    {FSymbol::rootSym, InternalName::rootSym},
};

}  // namespace

using ObjectBaseStore = StoreTest;

// A new store, and a cleared one, hold exactly the twelve predefined pairs
// and no frame.
TEST_F(ObjectBaseStore, StartsAndClearsToThePredefinedObjects) {
  // The first round ends by filling and clearing the store, so the second applies the same checks
  // to a cleared one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "new store" : "after clear");
    // The sizes matter beside the lookups: finding all twelve pairs would not show that nothing
    // else is in the tables.
    EXPECT_EQ(om->giveNameTable().size(), 12);
    EXPECT_EQ(om->giveInverseNameTable().size(), 12);
    for (const auto& [symbol, name] : kPredefined) {
      InternalName x;
      EXPECT_EQ(om->mapToInternalName(symbol, x), 1);
      EXPECT_EQ(x, name);
      FSymbol back;
      EXPECT_EQ(om->getFSymbol(name, back), 1);
      EXPECT_EQ(back, symbol);
    }
    EXPECT_TRUE(column1(om->iterateOverAllObjects(nullptr)).empty());
    EXPECT_FALSE(om->giveFrameManager()->existFrames());

    // Fill the store so that clear has something to remove.
    InternalName paul = obj("paul");
    // Each kind of fact leaves its trace in a different place, among them the class table, the
    // methods table and the path mapper, so that the checks after clear are not met by tables that
    // were empty anyway.
    om->addIsaInfo(paul, obj("person"), InhMember);
    om->addProperty(paul, obj("age"), nullptr, 0, MtFunc, integer(42));
    om->addPredicate(pred("p", 1), &paul, 1);
    InternalName r;
    om->addPath(paul, obj("father"), nullptr, 0, MtFunc, r);
    om->declareAsEqual(obj("a"), obj("b"), 0);
    ASSERT_EQ(om->clear(), 1);
    EXPECT_TRUE(om->giveClassToObjTable().empty());
    EXPECT_TRUE(om->giveMethodsTable().empty());
    EXPECT_TRUE(om->givePathMapper().empty());
  }
}

// Keys restart at 101 after clear, and a pending equality does not survive
// it: it would otherwise merge unrelated objects that reuse the keys.
TEST_F(ObjectBaseStore, ClearRestartsKeysAndDropsPendingEqualities) {
  om->addProperty(obj("x"), obj("m"), nullptr, 0, MtSet, obj("y"));
  ASSERT_EQ(om->declareAsEqual(obj("a"), obj("b"), 0), 1);
  // Without this check the test could pass with no equality ever pending, and the empty table
  // after clear would prove nothing.
  ASSERT_EQ(om->givePendingEqualTable().size(), 1);
  om->clear();
  EXPECT_TRUE(om->givePendingEqualTable().empty());
  // c is the first name made after clear, so it gets the first key again, one that an object from
  // before clear had used.
  EXPECT_EQ(obj("c").getKey(), 101);
  InternalName set1;
  om->addProperty(obj("c"), obj("m"), nullptr, 0, MtSet, obj("d"));
  ASSERT_EQ(om->getObjectFrame(obj("c"))->belongsTo(obj("m"), MtSet, 0, set1), 1);
  // Set identifiers have a counter of their own, and it restarts too: the first set after clear
  // has key 1, although the set stored for x came before it.
  EXPECT_EQ(set1, InternalName(1, InternalName::SetFrameName, 1));
}

// Each store counts its own keys: making or clearing another store leaves them.
TEST_F(ObjectBaseStore, KeyCountersBelongToEachStore) {
  EXPECT_EQ(obj("a").getKey(), 101);
  auto* other = new MainMemOM();
  InternalName x;
  // The symbol must come from the other store's own symbol table, not from the fixture's.
  other->addObject(other->getSymTab()->getFSymbol("z", InternalName::FunctionSym, 0), x);
  EXPECT_EQ(x.getKey(), 101);
  // Clearing resets the counter of other alone. A shared counter would give b the key 101 again
  // instead of 102.
  other->clear();
  EXPECT_EQ(obj("b").getKey(), 102);
  // The store is given up through the MemoryManager and not by delete. The key of c then shows
  // that its end leaves this store's counter alone as well.
  MemoryManager::release(other);
  EXPECT_EQ(obj("c").getKey(), 103);
}

TEST_F(ObjectBaseStore, GetConstantNamesIntegersAndSymbolsOnly) {
  InternalName fa = term("f", {obj("a")});
  InternalName setName;
  om->addProperty(obj("o"), obj("m"), nullptr, 0, MtSet, obj("v"));
  // A set identifier cannot be made by name. It arises with the first set-valued fact, and
  // belongsTo hands it out through its last parameter.
  om->getObjectFrame(obj("o"))->belongsTo(obj("m"), MtSet, 0, setName);
  struct Case {
    const char* what;
    InternalName x;
    int answer;
    const char* text;
  } cases[] = {
      {"negative integer", integer(-7), 1, "-7"},
      {"named object", obj("paul"), 1, "paul"},
      {"string", str("hi"), 1, "\"hi\""},
      {"float", real(2.5f), 0, "unchanged"},
      {"set identifier", setName, 0, "unchanged"},
      {"function-term object", fa, 0, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The preset text shows that an answer of 0 leaves the output as it was, so a caller must look
    // at the answer before using the text.
    std::string out = "unchanged";
    EXPECT_EQ(om->getConstant(c.x, out), c.answer);
    EXPECT_EQ(out, c.text);
  }
}

TEST_F(ObjectBaseStore, SymbolLookupIgnoresTheAnnotatedFlag) {
  InternalName paul = obj("paul");
  InternalName annotated = paul;
  // The flag is set on a copy. The lookup must still find the symbol of paul, or annotated names
  // would have no symbol.
  annotated.makeAnnotatedLiteral();
  FSymbol s;
  EXPECT_EQ(om->getFSymbol(annotated, s), 1);
  EXPECT_EQ(s, sym("paul"));
  // A failed lookup leaves the output parameter untouched, so the old value 5 must still be there.
  InternalName unchanged = integer(5);
  EXPECT_EQ(om->mapToInternalName(sym("nobody"), unchanged), 0);
  EXPECT_EQ(unchanged, integer(5));
}

TEST_F(ObjectBaseStore, ZeroAryPredicateHoldsButCountsAsEmpty) {
  FSymbol p = pred("rains", 0);
  FSymbol q = pred("q", 1);
  EXPECT_EQ(om->isPredicate(p), 0);
  EXPECT_EQ(om->predIsEmpty(p), 1);
  // Without arguments there is no tuple to store, so predIsEmpty stays 1 even though the fact now
  // holds. Whether a predicate of arity 0 holds has to be asked with isPredicate.
  om->addPredicate(p, nullptr, 0);
  EXPECT_EQ(om->isPredicate(p), 1);
  EXPECT_EQ(om->predIsEmpty(p), 1);
  InternalName a = obj("a");
  om->addPredicate(q, &a, 1);
  EXPECT_EQ(om->predIsEmpty(q), 0);
  // The iteration includes the frame of p although that predicate counts as empty.
  EXPECT_EQ(column1(om->iterateOverPredFrames(nullptr)), (std::vector<InternalName>{p, q}));
}

// The iterators over the store's own sets: hosts of a method key, members,
// subclasses and children; reuse of a SetIterator, replacement of others.
TEST_F(ObjectBaseStore, IteratorsOverStoredSets) {
  InternalName m = obj("m"), c = obj("c"), o1 = obj("o1"), o2 = obj("o2");
  // o2 is stored before o1, yet the hosts come back as o1, o2: the order follows the names and not
  // the insertion.
  om->addProperty(o2, m, nullptr, 0, MtFunc, integer(1));
  om->addProperty(o1, m, nullptr, 0, MtFunc, integer(2));
  om->addIsaInfo(o2, c, InhMember);
  om->addIsaInfo(o1, c, InhSubclass);
  om->addIsaInfo(o1, c, InhParent);
  EXPECT_EQ(column1(om->isImplementedBy(m, MtFunc, 0, nullptr)), (std::vector<InternalName>{o1, o2}));
  // The method type is part of the key, so the single-valued facts of m do not appear under MtSet.
  EXPECT_TRUE(column1(om->isImplementedBy(m, MtSet, 0, nullptr)).empty());
  EXPECT_EQ(column1(om->subclOrMember(c, InhMember, nullptr)), (std::vector<InternalName>{o2}));
  EXPECT_EQ(column1(om->subclOrMember(c, InhSubclass, nullptr)), (std::vector<InternalName>{o1}));
  EXPECT_EQ(column1(om->subclOrMember(c, InhParent, nullptr)), (std::vector<InternalName>{o1}));
  EXPECT_TRUE(column1(om->subclOrMember(c, InhNone, nullptr)).empty());
  EXPECT_TRUE(reports.quiet());

  Iterator* same = om->subclOrMember(c, InhMember, nullptr);
  // An iterator of the right type is set up anew and returned as the same object, without a
  // report.
  EXPECT_EQ(om->isImplementedBy(m, MtFunc, 0, same), same);
  EXPECT_TRUE(reports.quiet());

  Iterator* foreign = om->iterateOverAllProperties(o1, MtAny, nullptr);
  ASSERT_NE(foreign, nullptr);
  // foreign walks properties and is no SetIterator, so it cannot be reused. The call reports this
  // and still answers with a working iterator, which takes the place of foreign.
  Iterator* fresh = om->isImplementedBy(m, MtFunc, 0, foreign);
  EXPECT_TRUE(reports.saw(MainMemOM::UnknownIterType));
  EXPECT_TRUE(fresh->isA("SetIterator"));
  EXPECT_EQ(column1(fresh), (std::vector<InternalName>{o1, o2}));
  MemoryManager::release(same);
}

TEST_F(ObjectBaseStore, FrameAccessAndIteration) {
  InternalName o = obj("o"), m = obj("m");
  om->addProperty(o, m, nullptr, 0, MtSet, obj("v"));
  om->addProperty(o, obj("n"), nullptr, 0, MtFunc, obj("w"));
  InternalName setName;
  ASSERT_EQ(om->getObjectFrame(o)->belongsTo(m, MtSet, 0, setName), 1);
  EXPECT_NE(om->getSetFrame(setName), nullptr);
  EXPECT_EQ(column1(om->getSetIterator(setName, nullptr)), std::vector<InternalName>{obj("v")});
  EXPECT_EQ(column1(om->iterateOverAllObjects(nullptr)), std::vector<InternalName>{o});
  EXPECT_EQ(column1(om->iterateOverSetFrames(nullptr)), std::vector<InternalName>{setName});
  // The method type filters the slots: MtFunc leaves only n, while MtAny gives both m and n.
  EXPECT_EQ(column1(om->iterateOverAllProperties(o, MtFunc, nullptr)), std::vector<InternalName>{obj("n")});
  EXPECT_EQ(column1(om->iterateOverAllProperties(o, MtAny, nullptr)).size(), 2u);
  // obj makes a name but no frame, and for such a name the answer is null and not an empty
  // iterator. Callers must test for null before they iterate.
  EXPECT_EQ(om->iterateOverAllProperties(obj("nobody"), MtAny, nullptr), nullptr);
  EXPECT_EQ(om->getObjectFrame(obj("nobody")), nullptr);
  EXPECT_EQ(om->getPredicateFrame(obj("nobody")), nullptr);
  EXPECT_EQ(om->getParameterFrame(obj("nobody")), nullptr);

  // A set iterator asked for a name without set frame: the passed iterator is
  // released and the answer is null.
  Iterator* passed = om->subclOrMember(o, InhMember, nullptr);
  // The extra lock keeps the iterator alive through the release inside getSetIterator, so that its
  // use count can still be read. The remaining 1 is this test's own hold, given up at the end.
  MemoryManager::lock(passed);
  EXPECT_EQ(om->getSetIterator(o, passed), nullptr);
  EXPECT_EQ(passed->giveUseCount(), 1);
  MemoryManager::release(passed);
}

TEST_F(ObjectBaseStore, InitializeObjectBindsBothWays) {
  // url is not among the twelve predefined pairs, so the binding found below comes from this call.
  // The lookup tests the way from symbol to name, the rendered text the way back.
  EXPECT_EQ(om->initializeObject(FSymbol::url, InternalName::url), 1);
  InternalName x;
  EXPECT_EQ(om->mapToInternalName(FSymbol::url, x), 1);
  EXPECT_EQ(x, InternalName::url);
  EXPECT_EQ(text(InternalName::url), "url");
  EXPECT_EQ(om->isA("OM"), 1);
  // isA knows the store by the string OM and not by its class name, so a type test by string has
  // to use OM.
  EXPECT_EQ(om->isA("MainMemOM"), 0);
  std::string name = "kept";
  // The answer 0 again goes with an untouched output.
  EXPECT_EQ(om->getFilename(x, name), 0);
  EXPECT_EQ(name, "kept");
}

}  // namespace tarno
