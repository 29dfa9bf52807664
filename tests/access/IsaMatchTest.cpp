// Isa atoms: the stored links (direct match) and their closure over the
// class hierarchy, for every binding pattern, with reuse, errors, cycles of
// links and lattices of classes.
#include "access/AccessTestSupport.h"
#include "access/iterators/EnhIsaIter.h"
#include "access/iterators/IsaIterator.h"
#include "objectbase/ValueTestSupport.h"

namespace tarno {

namespace {

using Rows = std::vector<std::string>;

}  // namespace

// Each expectation goes through closure(), which follows links over the hierarchy, or direct(),
// which sees stored links only. The tests build a small hierarchy and compare the rows of both
// kinds of match.
class IsaMatch : public AccessTest {
 protected:
  // o : a, a :: b, b :: c, p : c, p : a
  void chain() {
    // p reaches c twice, by its own membership and through a and b, so the chain also shows
    // whether a closure repeats rows.
    declare({"a", "b", "c", "o", "p"});
    access->insert(obj("o"), obj("a"), InhMember);
    access->insert(obj("a"), obj("b"), InhSubclass);
    access->insert(obj("b"), obj("c"), InhSubclass);
    access->insert(obj("p"), obj("c"), InhMember);
    access->insert(obj("p"), obj("a"), InhMember);
  }
  // Makes the objects in this order, so that identifier order is name order.
  void declare(std::initializer_list<const char*> names) {
    // obj makes an object the first time its name is used, so calling this before any insert
    // settles the order.
    for (const char* name : names) obj(name);
  }
  // An empty name stands for a free position. A name not used before gives a bound object without
  // links, as "nobody" does in the tables below.
  InternalName at(const std::string& name) { return name.empty() ? unbound : obj(name); }
  Rows closure(const std::string& x, const std::string& c, InheritanceType kind) {
    return rows(access->match(at(x), at(c), kind, nullptr));
  }
  Rows direct(const std::string& x, const std::string& c, InheritanceType kind) {
    return rows(access->matchSpec(at(x), at(c), kind, nullptr));
  }
  // An atom x kind c ("" for a free position) and the rows it must give.
  struct Case {
    const char* x;
    const char* c;
    InheritanceType kind;
    Rows expected;
  };
  // Both kinds of match share this table form; overClosure chooses which of them must give the
  // expected rows.
  void expectRows(const std::vector<Case>& cases, bool overClosure) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.x) + " " + std::to_string(c.kind) + " " + c.c);
      EXPECT_EQ(overClosure ? closure(c.x, c.c, c.kind) : direct(c.x, c.c, c.kind), c.expected);
    }
  }
};

// Only links as they were inserted count here: o is in b through a, but the pair o,b gives no row,
// and no class is listed as its own subclass.
TEST_F(IsaMatch, DirectLinksByBindingPattern) {
  chain();
  const std::vector<Case> cases = {
      {"o", "a", InhMember, {"o,a"}},
      {"o", "b", InhMember, {}},
      {"p", "", InhMember, {"p,a", "p,c"}},
      {"", "c", InhMember, {"p,c"}},
      {"", "b", InhSubclass, {"a,b"}},
      {"", "", InhMember, {"o,a", "p,a", "p,c"}},
      {"", "", InhSubclass, {"a,b", "b,c"}},
      {"a", "", InhSubclass, {"a,b"}},
      {"nobody", "", InhMember, {}},
      {"", "nobody", InhSubclass, {}},
  };
  expectRows(cases, false);
}

// A membership takes one member link and then climbs subclass links: o : a, a :: b and b :: c give
// o the classes a, b and c. Subclassing includes the object itself, even one without links such as
// "nothing", while membership does not, so o : o has no row.
TEST_F(IsaMatch, ClosureByBindingPattern) {
  chain();
  const std::vector<Case> cases = {
      {"o", "", InhMember, {"o,a", "o,b", "o,c"}},
      {"", "c", InhMember, {"o,c", "p,c"}},
      {"", "b", InhMember, {"o,b", "p,b"}},
      {"o", "c", InhMember, {"o,c"}},
      {"o", "o", InhMember, {}},
      {"o", "", InhSubclass, {"o,o"}},
      {"a", "", InhSubclass, {"a,a", "a,b", "a,c"}},
      {"", "b", InhSubclass, {"a,b", "b,b"}},
      {"b", "b", InhSubclass, {"b,b"}},
      {"nothing", "nothing", InhSubclass, {"nothing,nothing"}},
      {"c", "a", InhSubclass, {}},
      {"a", "c", InhSubclass, {"a,c"}},
  };
  expectRows(cases, true);
}

TEST_F(IsaMatch, BothFreeListsEveryObjectWithItsClasses) {
  chain();
  Rows members = closure("", "", InhMember);
  EXPECT_EQ(members, (Rows{"o,a", "o,b", "o,c", "p,a", "p,b", "p,c"}));
  // With subclasses every object with a frame has at least itself.
  Rows subclasses = closure("", "", InhSubclass);
  // c is left out of this list: in the chain it stands only on the right of links.
  for (const char* x : {"o", "p", "a", "b"})
    EXPECT_NE(std::find(subclasses.begin(), subclasses.end(), std::string(x) + "," + x), subclasses.end()) << x;
  EXPECT_NE(std::find(subclasses.begin(), subclasses.end(), "a,c"), subclasses.end());
}

// c lies above d by two routes, through a and through b, and must still appear once in every
// binding pattern.
TEST_F(IsaMatch, DiamondsGiveEveryClassOnce) {
  declare({"a", "b", "c", "d"});
  // The first pair names its type because the bare braces after it have no type of their own to
  // deduce from.
  for (auto [x, c] : {std::pair{"d", "a"}, {"d", "b"}, {"a", "c"}, {"b", "c"}})
    access->insert(obj(x), obj(c), InhSubclass);
  access->insert(obj("m"), obj("d"), InhMember);
  EXPECT_EQ(closure("d", "", InhSubclass), (Rows{"d,a", "d,b", "d,c", "d,d"}));
  EXPECT_EQ(closure("", "c", InhSubclass), (Rows{"a,c", "b,c", "c,c", "d,c"}));
  EXPECT_EQ(closure("", "c", InhMember), (Rows{"m,c"}));
  EXPECT_EQ(closure("m", "c", InhMember), (Rows{"m,c"}));
}

TEST_F(IsaMatch, ParentLinksAreTransitiveButNotReflexive) {
  declare({"p1", "p2", "p3"});
  access->insert(obj("p1"), obj("p2"), InhParent);
  access->insert(obj("p2"), obj("p3"), InhParent);
  EXPECT_EQ(closure("p1", "", InhParent), (Rows{"p1,p2", "p1,p3"}));
  EXPECT_EQ(closure("p1", "p3", InhParent), (Rows{"p1,p3"}));
  // The same question with InhSubclass would give a row, since only that kind includes the object
  // itself.
  EXPECT_EQ(closure("p1", "p1", InhParent), (Rows{}));
  EXPECT_EQ(closure("", "p3", InhParent), (Rows{"p1,p3", "p2,p3"}));
}

// Parent links are stored as they come, so they may form a cycle; every walk
// still ends.
TEST_F(IsaMatch, CyclesOfLinksEnd) {
  declare({"p1", "p2", "p3"});
  access->insert(obj("p1"), obj("p2"), InhParent);
  access->insert(obj("p2"), obj("p3"), InhParent);
  access->insert(obj("p3"), obj("p1"), InhParent);
  // The row p1,p1 appears here because three links lead from p1 back to itself, not because the
  // kind is reflexive.
  EXPECT_EQ(closure("p1", "", InhParent), (Rows{"p1,p1", "p1,p2", "p1,p3"}));
  // A target that is never found forces the walk to exhaust the cycle. Without remembering visited
  // objects it would go round for ever.
  EXPECT_EQ(closure("p1", "nowhere", InhParent), (Rows{}));
  EXPECT_EQ(closure("", "p2", InhParent), (Rows{"p1,p2", "p2,p2", "p3,p2"}));
  // A subclass cycle stored behind the access layer's back (the cycle rule
  // would have merged it) ends as well.
  om->addIsaInfo(obj("k1"), obj("k2"), InhSubclass);
  om->addIsaInfo(obj("k2"), obj("k1"), InhSubclass);
  om->addIsaInfo(obj("x"), obj("k1"), InhMember);
  EXPECT_EQ(closure("x", "nowhere", InhMember), (Rows{}));
  // x is linked to k1 only and reaches k2 through k1 :: k2. The link back to k1 must not give x a
  // second time.
  EXPECT_EQ(closure("", "k2", InhMember), (Rows{"x,k2"}));
}

TEST_F(IsaMatch, DeepLatticesStayLinear) {
  // 30 levels of two classes each, every class below both of the level above.
  std::vector<std::string> previous = {"top"};
  // From bottom the number of paths doubles at each of 29 levels, about 537 million up to top. A
  // walk that followed each path instead of visiting each class once would not finish in
  // reasonable time.
  for (int level = 0; level < 30; ++level) {
    std::vector<std::string> current = {"l" + std::to_string(level) + "a", "l" + std::to_string(level) + "b"};
    for (const std::string& c : current)
      for (const std::string& up : previous) access->insert(obj(c), obj(up), InhSubclass);
    previous = current;
  }
  access->insert(obj("bottom"), obj(previous[0]), InhMember);
  EXPECT_EQ(closure("bottom", "top", InhMember), Rows{"bottom,top"});
  EXPECT_EQ(closure("bottom", "nowhere", InhMember), Rows{});
  EXPECT_EQ(closure("", "top", InhMember), Rows{"bottom,top"});
  // bottom is a member of l29a only. That class, the two classes on each of the 29 levels above it
  // and top make 1 + 58 + 1 = 60.
  EXPECT_EQ(closure("bottom", "", InhMember).size(), 60u);
}

TEST_F(IsaMatch, WrongKindsAndForeignPreviousIterators) {
  chain();
  ReportWatch reports;
  for (InheritanceType kind : {InhNone, static_cast<InheritanceType>(4)}) {
    for (bool closureMatch : {true, false}) {
      reports.clear();
      Iterator* previous = access->matchSpec(obj("o"), unbound, InhMember, nullptr);
      // The match takes over the previous iterator and releases it even when it refuses the kind.
      // The extra lock raises the count to 2, so the expected 1 afterwards is the test's own hold
      // and the iterator can still be examined.
      MemoryManager::lock(previous);
      Iterator* it = closureMatch ? access->match(obj("o"), unbound, kind, previous)
                                  : access->matchSpec(obj("o"), unbound, kind, previous);
      EXPECT_EQ(it, nullptr);
      EXPECT_TRUE(reports.saw(OMAccess::WrongInhType));
      EXPECT_EQ(previous->giveUseCount(), 1);
      MemoryManager::release(previous);
    }
  }
  // A direct iterator handed to the closure match: reported, released, and
  // a closure iterator answers.
  reports.clear();
  // After being passed on, directIt must not be used or released again, because the match has
  // already given it up.
  Iterator* directIt = access->matchSpec(obj("o"), unbound, InhMember, nullptr);
  Iterator* it = access->match(obj("o"), unbound, InhMember, directIt);
  EXPECT_TRUE(reports.saw(OMAccess::UnknownIterType));
  EXPECT_TRUE(it->isA("EnhIsaIter"));
  EXPECT_EQ(rows(it), (Rows{"o,a", "o,b", "o,c"}));
  // And the other way round.
  reports.clear();
  Iterator* closureIt = access->match(obj("o"), unbound, InhMember, nullptr);
  it = access->matchSpec(obj("o"), unbound, InhMember, closureIt);
  EXPECT_TRUE(reports.saw(OMAccess::UnknownIterType));
  EXPECT_TRUE(it->isA("IsaIterator"));
  EXPECT_EQ(rows(it), Rows{"o,a"});
}

TEST_F(IsaMatch, PreviousIteratorsOfTheRightKindAreReinitialised) {
  chain();
  ReportWatch reports;
  Iterator* it = access->match(obj("o"), unbound, InhMember, nullptr);
  // The iterator is reused because the bound side is the same. The returned pointer takes the
  // place of the old one, so there is still just one to release.
  Iterator* same = access->match(obj("p"), unbound, InhMember, it);
  EXPECT_EQ(same, it);
  // rows gives up the iterator it reads. The lock keeps it alive so that it can be passed on once
  // more below.
  EXPECT_EQ(rows(MemoryManager::lock(same)), (Rows{"p,a", "p,b", "p,c"}));
  // Another binding pattern: a new iterator of the right kind.
  Iterator* other = access->match(unbound, obj("c"), InhMember, same);
  EXPECT_EQ(rows(other), (Rows{"o,c", "p,c"}));
  EXPECT_TRUE(reports.quiet());

  Iterator* d = access->matchSpec(obj("o"), unbound, InhMember, nullptr);
  Iterator* d2 = access->matchSpec(obj("p"), unbound, InhMember, d);
  EXPECT_EQ(d2, d);
  EXPECT_EQ(rows(d2), (Rows{"p,a", "p,c"}));
}

TEST_F(IsaMatch, KindsUsedForAnotherBindingPatternReportInvalidInit) {
  chain();
  ReportWatch reports;
  // This kind searches from a bound left side, which is free here. The match functions choose the
  // kind by the pattern, so the mismatch arises only when the iterator is made by hand.
  auto* left = new EnhLeftIsaIter(unbound, obj("c"), InhMember, access);
  EXPECT_EQ(left->first(), 0);
  EXPECT_TRUE(reports.saw(EnhIsaIter::InvalidInit));
  EXPECT_EQ(left->next(), 0);
  MemoryManager::release(left);
  reports.clear();
  auto* spec = new LeftSpecIsaIter(unbound, obj("c"), InhMember, om);
  EXPECT_EQ(spec->first(), 0);
  EXPECT_TRUE(reports.saw(IsaIterator::InvalidInit));
  MemoryManager::release(spec);
  // Reinitialised with another binding pattern: the kind stays.
  reports.clear();
  // The pattern fits at first; reinitialize then swaps the bound side but cannot change the class
  // of the object. That is why match makes a new iterator when the pattern changes.
  auto* right = new EnhRightIsaIter(unbound, obj("c"), InhMember, access);
  right->reinitialize(obj("o"), unbound, InhMember, access);
  EXPECT_EQ(right->first(), 0);
  EXPECT_TRUE(reports.saw(EnhIsaIter::InvalidInit));
  MemoryManager::release(right);
}

TEST_F(IsaMatch, ColumnsOutsideARowAreReported) {
  chain();
  ReportWatch reports;
  Iterator* it = access->match(obj("o"), unbound, InhMember, nullptr);
  // The iterator must stand on a row first, so that the report below is due to column 3 of a row
  // of width 2 and not to a missing row.
  ASSERT_EQ(it->first(), 1);
  EXPECT_EQ(it->atColumn(3), unbound);
  EXPECT_TRUE(reports.saw(EnhIsaIter::InvalidUse));
  // Once the rows have run out there is no current row, and even the valid column 1 gives unbound
  // and a report. The width stays 2 regardless.
  while (it->next()) {
  }
  reports.clear();
  EXPECT_EQ(it->atColumn(1), unbound);
  EXPECT_TRUE(reports.saw(EnhIsaIter::InvalidUse));
  EXPECT_EQ(it->width(), 2);
  MemoryManager::release(it);

  reports.clear();
  // Here first() has not been called, so the iterator is not yet on a row although a matching link
  // exists.
  Iterator* d = access->matchSpec(obj("o"), obj("a"), InhMember, nullptr);
  EXPECT_EQ(d->atColumn(1), unbound);
  EXPECT_TRUE(reports.saw(MatchIterator::InvalidUse));
  MemoryManager::release(d);
}

TEST_F(IsaMatch, ClosureIteratorsHoldTheAccessLayer) {
  const int before = access->giveUseCount();
  Iterator* it = access->match(unbound, unbound, InhSubclass, nullptr);
  // The number of holds is left open; what matters is that the access layer cannot go away under a
  // live iterator and that the release returns them all.
  EXPECT_GT(access->giveUseCount(), before);
  MemoryManager::release(it);
  EXPECT_EQ(access->giveUseCount(), before);
}

}  // namespace tarno
