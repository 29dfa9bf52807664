// Method atoms over the stored facts: which iterator each binding pattern
// gets, the rows of each (4 columns of the pattern), the reuse of a previous
// iterator, and the errors of unusable patterns.
#include "access/AccessTestSupport.h"
#include "access/iterators/CommonRefIter.h"
#include "access/iterators/EmptyIterator.h"
#include "access/iterators/LeftRefIter.h"
#include "access/iterators/RightRefIter.h"
#include "objectbase/Frame.h"
#include "objectbase/ValueTestSupport.h"

namespace tarno {

namespace {

using Rows = std::vector<std::string>;

}  // namespace

// Runs the patterns against one small store whose methods take zero, one and two arguments, so the
// width of a pattern alone can already rule facts out.
class MethodMatch : public AccessTest {
 protected:
  MethodMatch() {
    // peter[age->30; kids->>{anna, bob}; phone@(home)->1; phone@(work)->2;
    //       salary@(2020, jan)->10; salary@(2020, feb)->11; salary@(2021, jan)->12]
    // anna[age->5]; bob[age->7; kids->>{}]; carl[friend->>{anna}]
    fact("peter", "age", {}, integer(30));
    // The two members are inserted as one set value, so kids has a single set as its result and
    // not two separate facts.
    set<InternalName> kids;
    kids.insert(obj("anna"));
    kids.insert(obj("bob"));
    access->insertProp(obj("peter"), obj("kids"), nullptr, 0, MtSet, kids);
    fact("peter", "phone", {obj("home")}, integer(1));
    fact("peter", "phone", {obj("work")}, integer(2));
    fact("peter", "salary", {integer(2020), obj("jan")}, integer(10));
    fact("peter", "salary", {integer(2020), obj("feb")}, integer(11));
    fact("peter", "salary", {integer(2021), obj("jan")}, integer(12));
    fact("anna", "age", {}, integer(5));
    fact("bob", "age", {}, integer(7));
    fact("carl", "friend", "anna", MtSet);
    // Repeats the age fact under another arrow. A query for MtFunc must not return it as a second
    // row, and a query for MtFuncInherit must find it alone.
    fact("peter", "age", {}, integer(30), MtFuncInherit);
  }
  // The rows of the stored facts for host[method@(args) arrow result].
  Rows ask(MethodType type, std::vector<InternalName> pattern) {
    // With no previous iterator passed in, each call starts from a fresh one. The pattern is taken
    // by value because matchBasic wants a pointer it may write through.
    return rows(access->matchBasic(type, pattern.data(), static_cast<int>(pattern.size()), nullptr));
  }
  // The printed name of a stored set depends on the store, so the expected row reads it from the
  // frame instead of spelling it out.
  std::string setOf(const std::string& host, const std::string& method) {
    InternalName value;
    om->getObjectFrame(obj(host))->belongsTo(obj(method), MtSet, 0, value);
    return text(value);
  }
};

// Each binding pattern's rows, in the object base's order.
TEST_F(MethodMatch, RowsByBindingPattern) {
  const InternalName peter = obj("peter"), age = obj("age"), kids = obj("kids"), phone = obj("phone"),
                     salary = obj("salary");
  // A pattern holds the host, the method, the arguments and the result, in that order, so a method
  // with n arguments needs n + 2 entries besides the result's own place being the last of them
  // plus one: width n + 3.
  struct Case {
    const char* what;
    MethodType type;
    std::vector<InternalName> pattern;
    Rows expected;
  };
  // Width selects the arity even when the method is free: {peter, unbound, unbound} finds age but
  // not phone, and with one more entry it finds phone but not salary. For a set-valued method a
  // free result gives the set as one value, while a bound result asks whether it is a member.
  const std::vector<Case> cases = {
      {"host and method bound", MtFunc, {peter, age, unbound}, {"peter,age,30"}},
      {"bound result that holds", MtFunc, {peter, age, integer(30)}, {"peter,age,30"}},
      {"bound result that does not", MtFunc, {peter, age, integer(31)}, {}},
      {"set value: the set itself", MtSet, {peter, kids, unbound}, {"peter,kids," + setOf("peter", "kids")}},
      {"set value: a member", MtSet, {peter, kids, obj("bob")}, {"peter,kids,bob"}},
      {"set value: no member", MtSet, {peter, kids, obj("carl")}, {}},
      {"host bound, method free", MtFunc, {peter, unbound, unbound}, {"peter,age,30"}},
      {"another arrow is never seen", MtFuncInherit, {peter, unbound, unbound}, {"peter,age,30"}},
      {"host bound, method free, result bound", MtFunc, {peter, unbound, integer(31)}, {}},
      {"one argument free", MtFunc, {peter, phone, unbound, unbound}, {"peter,phone,home,1", "peter,phone,work,2"}},
      {"one argument bound", MtFunc, {peter, phone, obj("work"), unbound}, {"peter,phone,work,2"}},
      {"argument bound, absent", MtFunc, {peter, phone, obj("mobile"), unbound}, {}},
      {"argument and result bound", MtFunc, {peter, phone, obj("home"), integer(2)}, {}},
      {"first of two arguments bound",
       MtFunc,
       {peter, salary, integer(2020), unbound, unbound},
       {"peter,salary,2020,jan,10", "peter,salary,2020,feb,11"}},
      {"second of two arguments bound",
       MtFunc,
       {peter, salary, unbound, obj("jan"), unbound},
       {"peter,salary,2020,jan,10", "peter,salary,2021,jan,12"}},
      {"both arguments bound", MtFunc, {peter, salary, integer(2021), obj("jan"), unbound}, {"peter,salary,2021,jan,12"}},
      {"method free with arguments",
       MtFunc,
       {peter, unbound, unbound, unbound},
       {"peter,phone,home,1", "peter,phone,work,2"}},
      {"method free, arguments bound", MtFunc, {peter, unbound, obj("home"), unbound}, {"peter,phone,home,1"}},
      {"everything free but the arguments",
       MtFunc,
       {unbound, unbound, integer(2021), obj("jan"), unbound},
       {"peter,salary,2021,jan,12"}},
      {"host free, method bound", MtFunc, {unbound, age, unbound}, {"peter,age,30", "anna,age,5", "bob,age,7"}},
      {"host free, result bound", MtFunc, {unbound, age, integer(5)}, {"anna,age,5"}},
      {"host free, set member bound", MtSet, {unbound, obj("friend"), obj("anna")}, {"carl,friend,anna"}},
      {"host free with arguments", MtFunc, {unbound, phone, obj("home"), unbound}, {"peter,phone,home,1"}},
      {"host and method free",
       MtFunc,
       {unbound, unbound, unbound},
       {"peter,age,30", "anna,age,5", "bob,age,7"}},
      {"host and method free, result bound", MtFunc, {unbound, unbound, integer(7)}, {"bob,age,7"}},
      {"host and method free, with arguments",
       MtFunc,
       {unbound, unbound, unbound, obj("jan"), unbound},
       {"peter,salary,2020,jan,10", "peter,salary,2021,jan,12"}},
      {"unknown host", MtFunc, {obj("nobody"), age, unbound}, {}},
      {"unknown method", MtFunc, {unbound, obj("nothing"), unbound}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ask(c.type, c.pattern), c.expected);
  }
}

TEST_F(MethodMatch, TheIteratorClassFollowsTheBindingOfHostAndMethod) {
  // Position 0 is the host and position 1 the method. The choice of class depends on these two and
  // not on the result, which stays free in all four patterns.
  InternalName bound[3] = {obj("peter"), obj("age"), unbound};
  InternalName hostFree[3] = {unbound, obj("age"), unbound};
  InternalName bothFree[3] = {unbound, unbound, unbound};
  InternalName methodFree[3] = {obj("peter"), unbound, unbound};
  struct Case {
    InternalName* pattern;
    const char* className;
  };
  for (const Case& c : {Case{bound, "LeftRefIter"}, Case{methodFree, "LeftRefIter"}, Case{hostFree, "RightRefIter"},
                        Case{bothFree, "CommonRefIter"}}) {
    // The main entry gives the same class: no search runs and no signature
    // step applies to data atoms.
    for (Iterator* it : {access->matchBasic(MtFunc, c.pattern, 3, nullptr), access->match(MtFunc, c.pattern, 3, nullptr)}) {
      ASSERT_NE(it, nullptr);
      EXPECT_TRUE(it->isA(c.className));
      // isA compares with the concrete class here; the shared name RefIter is not answered to.
      EXPECT_FALSE(it->isA("RefIter"));
      EXPECT_EQ(it->width(), 3);
      MemoryManager::release(it);
    }
  }
}

// A previous iterator comes back only when it is of the class the new
// pattern needs; otherwise it is released and a new one made.
TEST_F(MethodMatch, PreviousIteratorsAreReusedOnlyWhenOfTheRightClass) {
  InternalName left[3] = {obj("anna"), obj("age"), unbound};
  InternalName right[3] = {unbound, obj("age"), integer(7)};
  Iterator* first = access->matchBasic(MtFunc, left, 3, nullptr);
  InternalName other[3] = {obj("bob"), obj("age"), unbound};
  // Passing first hands it over to matchBasic. The same pointer comes back, and the row for bob
  // instead of anna proves that it took on the new pattern.
  Iterator* again = access->matchBasic(MtFunc, other, 3, first);
  EXPECT_EQ(again, first);
  // rows() gives back the reference it receives, so an extra one is taken to keep the iterator
  // alive for the next step.
  EXPECT_EQ(rows(MemoryManager::lock(again)), Rows{"bob,age,7"});

  // A LeftRefIter handed in for a free host is released, not misused.
  ReportWatch reports;
  Iterator* swapped = access->matchBasic(MtFunc, right, 3, again);
  EXPECT_TRUE(swapped->isA("RightRefIter"));
  // Had the old LeftRefIter been reused with a free host, it would have reported InvalidHost when
  // started, so silence matters here as much as the class does.
  EXPECT_TRUE(reports.quiet());
  EXPECT_EQ(rows(swapped), Rows{"bob,age,7"});

  // The main entry always answers a fresh iterator.
  Iterator* old = access->matchBasic(MtFunc, left, 3, nullptr);
  const int before = old->giveUseCount();
  // The additional reference lets the test look at the iterator after match has released one.
  // Starting from 1, the count goes to 2 here and back to 1, which is the value of before.
  MemoryManager::lock(old);
  Iterator* fresh = access->match(MtFunc, left, 3, old);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(old->giveUseCount(), before);
  MemoryManager::release(old);
  MemoryManager::release(fresh);

  // Reinitialised with a pattern of another width, it serves the new width.
  InternalName narrow[3] = {obj("peter"), obj("age"), unbound};
  InternalName wide[4] = {obj("peter"), obj("phone"), obj("home"), unbound};
  Iterator* it = access->matchBasic(MtFunc, narrow, 3, nullptr);
  // The same variable goes in and comes out, because the old pointer must not be used once it has
  // been handed over.
  it = access->matchBasic(MtFunc, wide, 4, it);
  EXPECT_EQ(it->width(), 4);
  EXPECT_EQ(rows(it), Rows{"peter,phone,home,1"});
}

TEST_F(MethodMatch, ReinitialisingForAnotherBindingPatternReportsAtFirst) {
  ReportWatch reports;
  InternalName hostFree[3] = {unbound, obj("age"), unbound};
  // Building the iterator with an unsuitable pattern is quiet; the report comes from first(),
  // which then answers 0 as if there were no rows.
  auto* left = new LeftRefIter(hostFree, 3, MtFunc, om);
  EXPECT_EQ(left->first(), 0);
  EXPECT_TRUE(reports.saw(LeftRefIter::InvalidHost));
  InternalName methodFree[3] = {unbound, unbound, unbound};
  auto* right = new RightRefIter(methodFree, 3, MtFunc, om);
  // Cleared so that the check below can't be met by the report of the left iterator.
  reports.clear();
  EXPECT_EQ(right->first(), 0);
  EXPECT_TRUE(reports.saw(RightRefIter::InvalidMet));
  MemoryManager::release(left);
  MemoryManager::release(right);
}

TEST_F(MethodMatch, ColumnsOutsideARowAreReported) {
  ReportWatch reports;
  InternalName pattern[3] = {obj("peter"), obj("age"), unbound};
  Iterator* it = access->matchBasic(MtFunc, pattern, 3, nullptr);
  // Before first() there is no current row, so even a valid column number gives the undefined
  // object and a report.
  EXPECT_EQ(it->atColumn(1), unbound);
  EXPECT_TRUE(reports.saw(MatchIterator::InvalidUse));
  ASSERT_EQ(it->first(), 1);
  reports.clear();
  // Columns count from 1, so column 3 of this three-wide row is the result, 30. Both 0 and 4 lie
  // outside it.
  EXPECT_EQ(it->atColumn(3), integer(30));
  EXPECT_TRUE(reports.quiet());
  EXPECT_EQ(it->atColumn(4), unbound);
  EXPECT_TRUE(reports.saw(MatchIterator::InvalidUse));
  reports.clear();
  EXPECT_EQ(it->atColumn(0), unbound);
  EXPECT_TRUE(reports.saw(MatchIterator::InvalidUse));
  EXPECT_EQ(it->next(), 0);
  // Calling next() again after the end is allowed and keeps answering 0.
  EXPECT_EQ(it->next(), 0);
  MemoryManager::release(it);
}

TEST_F(MethodMatch, WrongTypesAndNarrowPatternsAnswerNull) {
  ReportWatch reports;
  InternalName pattern[3] = {obj("peter"), obj("age"), unbound};
  // Two named kinds that are no method arrows, and one number beyond each end of the enumeration.
  for (MethodType type : {MtAny, MtPredicate, static_cast<MethodType>(9), static_cast<MethodType>(-1)}) {
    reports.clear();
    Iterator* previous = access->matchBasic(MtFunc, pattern, 3, nullptr);
    // match uses up one reference even when it fails. The one taken here raises the count from 1
    // to 2, so that after the call the object still exists and shows 1.
    MemoryManager::lock(previous);
    EXPECT_EQ(access->match(type, pattern, 3, previous), nullptr);
    EXPECT_TRUE(reports.saw(OMAccess::WrongMetType));
    // The previous iterator was released on the error path too.
    EXPECT_EQ(previous->giveUseCount(), 1);
    MemoryManager::release(previous);
  }
  // A host, a method and a result are needed at the least, so the smallest usable width is 3.
  for (int width : {0, 1, 2}) {
    reports.clear();
    EXPECT_EQ(access->matchBasic(MtFunc, pattern, width, nullptr), nullptr);
    EXPECT_TRUE(reports.saw(OMAccess::WrongMetType));
  }
  reports.clear();
  EXPECT_EQ(access->matchBasic(MtFunc, nullptr, 3, nullptr), nullptr);
  EXPECT_TRUE(reports.saw(OMAccess::WrongMetType));
  // Arithmetic needs three positions too, and reports nothing when it has none.
  reports.clear();
  // The two-entry arithmetic pattern also gets a null answer but no report, so a caller can't rely
  // on a report whenever the answer is null.
  EXPECT_EQ(access->matchBasic(MtPlus, pattern, 2, nullptr), nullptr);
  EXPECT_TRUE(reports.quiet());
}

TEST_F(MethodMatch, EmptyHostsAndObjectBases) {
  // A store of its own is needed, because the fixture has already filled om.
  auto* emptyOm = new MainMemOM();
  auto* emptyAccess = new OMAccess(emptyOm);
  InternalName pattern[3] = {unbound, unbound, unbound};
  EXPECT_EQ(rows(emptyAccess->matchBasic(MtFunc, pattern, 3, nullptr)), Rows{});
  // The access object works on the store, so it is released first.
  MemoryManager::release(emptyAccess);
  MemoryManager::release(emptyOm);
  // An object without facts of the arrow.
  EXPECT_EQ(ask(MtSetSig, {obj("peter"), unbound, unbound}), Rows{});
}

TEST_F(MethodMatch, IteratorsStayValidWhileFactsAreInserted) {
  // The trigger search inserts while it walks: new holders of the method
  // and new facts of the hosts being read.
  InternalName pattern[3] = {unbound, obj("age"), unbound};
  // The iterator is live during all the insertions below, so the walk must cope with growth in the
  // list of holders as well as in the frame it is reading.
  Iterator* it = access->matchBasic(MtFunc, pattern, 3, nullptr);
  Rows seen;
  int n = 0;
  for (int more = it->first(); more; more = it->next()) {
    seen.push_back(row(it));
    // The limit makes the loop end. New holders are reached by the same walk, so adding one on
    // every step would extend it forever. new0 is added at peter and new1 at anna, and both turn
    // up after bob.
    if (n < 2) {
      fact("new" + std::to_string(n), "age", {}, integer(100 + n));
      ++n;
    }
    // Changes the frame of the current host. The method differs from the one asked for, so no rows
    // are added to the walk.
    fact(text(it->atColumn(1)), "height", {}, integer(n));
  }
  MemoryManager::release(it);
  EXPECT_EQ(seen, (Rows{"peter,age,30", "anna,age,5", "bob,age,7", "new0,age,100", "new1,age,101"}));
}

TEST(EmptyIteratorTest, HasNoRowsAndAnswersOnlyToItsName) {
  // Any column can be asked for without a current row, and the undefined object is the answer.
  auto* it = new EmptyIterator();
  EXPECT_EQ(it->giveUseCount(), 1);
  EXPECT_EQ(it->first(), 0);
  EXPECT_EQ(it->next(), 0);
  EXPECT_EQ(it->width(), 0);
  for (int column : {-1, 0, 1, 5}) EXPECT_EQ(it->atColumn(column), InternalName::UndefinedObject);
  EXPECT_TRUE(it->isA("EmptyIterator"));
  EXPECT_FALSE(it->isA("Iterator"));
  MemoryManager::release(it);
}

}  // namespace tarno

namespace tarno {

// An object base whose index of method holders names an object that has no
// frame (as a store being merged may): the walk skips it.
class HidingOM : public MainMemOM {
 public:
  // Hides the frame but leaves the rest of the store untouched, so the index still names the
  // object as a holder of the method.
  ObjectFrame* getObjectFrame(const InternalName& x) override {
    return x == hidden ? nullptr : MainMemOM::getObjectFrame(x);
  }
  InternalName hidden;
};

TEST(RightRefIterTest, AHolderWithoutFrameIsSkipped) {
  auto* om = new HidingOM();
  auto* access = new OMAccess(om);
  InternalName age, hosts[3];
  om->addObject(om->getSymTab()->getFSymbol("age", InternalName::FunctionSym, 0), age);
  for (int i = 0; i < 3; ++i) {
    om->addObject(om->getSymTab()->getFSymbol("h" + std::to_string(i), InternalName::FunctionSym, 0), hosts[i]);
    // Host number i gets the value i, so the result column alone tells which holders the walk has
    // visited.
    access->insertProp(hosts[i], age, nullptr, 0, MtFunc, InternalName(i, InternalName::IntegerValue, 0));
  }
  // Hides the first, the middle and the last holder in turn, which covers skipping at the start,
  // between two rows and at the end. With hidden = 1 the walk must give 0 and 2.
  for (int hidden = 0; hidden < 3; ++hidden) {
    om->hidden = hosts[hidden];
    InternalName pattern[3] = {InternalName::UndefinedObject, age, InternalName::UndefinedObject};
    Iterator* it = access->matchBasic(MtFunc, pattern, 3, nullptr);
    std::vector<int> seen;
    for (int more = it->first(); more; more = it->next()) seen.push_back(it->atColumn(3).getKey());
    MemoryManager::release(it);
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i)
      if (i != hidden) expected.push_back(i);
    EXPECT_EQ(seen, expected) << "hidden " << hidden;
  }
  MemoryManager::release(access);
  MemoryManager::release(om);
}

// Atoms along a navigation axis over plain facts, which name no elements and
// link no parents: only the self axis and the text function find rows.
TEST_F(MethodMatch, AxesOverPlainFacts) {
  const InternalName peter = obj("peter"), age = obj("age"), self = obj("self"), kids = obj("kids");
  // The symbol for the text function has to be set up as an object of this store before a fact can
  // use it as its method.
  om->initializeObject(FSymbol::textMethod, InternalName::textMethod);
  access->insertProp(peter, InternalName::textMethod, nullptr, 0, MtSet, str("words"));
  struct Case {
    const char* what;
    MethodType type;
    Axis axis;
    std::vector<InternalName> pattern;
    Rows expected;
  };
  // On the self axis host and result stand for the same object, so a bound one fills in the other,
  // two different ones give no row, and two free ones give none either. The signature and
  // inheritable atoms are looked up as stored facts instead, and no fact named self exists.
  const std::vector<Case> cases = {
      {"no axis", MtFunc, NoAxis, {peter, age, unbound}, {"peter,age,30"}},
      {"child", MtFunc, ChildAxis, {peter, age, unbound}, {}},
      {"child, set member", MtSet, ChildAxis, {peter, kids, obj("bob")}, {}},
      {"descendant", MtFunc, DescendantAxis, {unbound, age, integer(5)}, {}},
      {"ancestor", MtSet, AncestorAxis, {obj("anna"), kids, unbound}, {}},
      {"parent", MtFunc, ParentAxis, {peter, age, unbound}, {}},
      {"parent, host free", MtSet, ParentAxis, {unbound, kids, unbound}, {}},
      {"sibling", MtSet, SiblingAxis, {obj("anna"), kids, unbound}, {}},
      {"attribute", MtFunc, AttributeAxis, {peter, age, unbound}, {}},
      {"the text function", MtFunc, FuncApplAxis, {peter, InternalName::textMethod, str("words")},
       {"peter,text(),\"words\""}},
      {"self, result free", MtFunc, SelfAxis, {peter, self, unbound}, {"peter,self,peter"}},
      {"self, result the host", MtSet, SelfAxis, {peter, self, peter}, {"peter,self,peter"}},
      {"self, result another object", MtFunc, SelfAxis, {peter, self, obj("anna")}, {}},
      {"self, host and result free", MtFunc, SelfAxis, {unbound, self, unbound}, {}},
      {"self, host free: the result", MtFunc, SelfAxis, {unbound, self, peter}, {"peter,self,peter"}},
      {"a signature atom ignores the axis", MtSetSig, SelfAxis, {peter, self, unbound}, {}},
      {"an inheritable set atom ignores the axis", MtSetInherit, SelfAxis, {peter, self, unbound}, {}},
      {"an axis out of range", MtFunc, static_cast<Axis>(9), {peter, age, unbound}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportWatch reports;
    // A previous iterator is taken over on every path.
    Iterator* previous = access->matchBasic(MtFunc, const_cast<InternalName*>(c.pattern.data()), 3, nullptr);
    std::vector<InternalName> pattern = c.pattern;
    Rows found = rows(access->match(c.type, c.axis, pattern.data(), static_cast<int>(pattern.size()), previous));
    EXPECT_EQ(found, c.expected);
    // Finding no rows is a normal result on each of these axes, even for the number out of range,
    // and must not be reported as an error.
    EXPECT_TRUE(reports.quiet());
  }
}

TEST_F(MethodMatch, AxisAtomsWithArgumentsAreRefused) {
  ReportWatch reports;
  InternalName pattern[4] = {obj("peter"), obj("phone"), obj("home"), unbound};
  // Navigation relates just a host and a result, so an atom with the argument home in between is
  // refused with an error of its own.
  EXPECT_EQ(access->match(MtFunc, ChildAxis, pattern, 4, nullptr), nullptr);
  EXPECT_TRUE(reports.saw(OMAccess::AxisWithArgs));
  // Without an axis the same atom is an ordinary one.
  EXPECT_EQ(rows(access->match(MtFunc, NoAxis, pattern, 4, nullptr)), Rows{"peter,phone,home,1"});
  reports.clear();
  // A pattern that is too narrow gets the general report also when an axis is given, not the one
  // about arguments.
  EXPECT_EQ(access->match(MtFunc, ChildAxis, pattern, 2, nullptr), nullptr);
  EXPECT_TRUE(reports.saw(OMAccess::WrongMetType));
}

}  // namespace tarno
