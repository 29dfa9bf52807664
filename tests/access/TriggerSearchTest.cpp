// The trigger search for inherited values: its states, the search for a bound
// and a free host in both modes, blocking by own values, set values, the
// tracing switches around a search, and classes linked in a cycle.
#include <sstream>

#include "access/AccessTestSupport.h"
#include "access/Trigger.h"
#include "access/iterators/EmptyIterator.h"
#include "support/ChannelCapture.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

using Rows = std::vector<std::string>;

// An access layer whose inserts and host searches are watched: the search
// must reach both through the virtual operations.
class WatchedAccess : public OMAccess {
 public:
  using OMAccess::OMAccess;
  using OMAccess::insertProp;

  // This counts the calls that store a single value. The using line above keeps the base class's
  // other overloads, such as the one for sets, visible beside this override.
  int insertProp(const InternalName& host, const InternalName& method, InternalName* args, int n, MethodType type,
                 const InternalName& value) override {
    ++inserts;
    return OMAccess::insertProp(host, method, args, n, type, value);
  }
  Iterator* simpleFindTrigger(MethodType type, InternalName* pattern, int width) override {
    // Types after MtAttr pass without being logged, so the list holds the hosts of data atoms and
    // not the lookups made for other kinds of atoms.
    if (type <= MtAttr) hosts.push_back(pattern[0]);
    return OMAccess::simpleFindTrigger(type, pattern, width);
  }
  // The value -1 means that there is no list, 0 that there is an empty one. The tests need the
  // difference to see whether a search is collecting or over.
  int recorded() const { return triggerList ? triggerList->length() : -1; }
  int searchRuns() const { return searching; }
  int collecting() const { return !insertAtOnce; }

  int inserts = 0;
  std::vector<InternalName> hosts;
};

}  // namespace

class TriggerSearch : public AccessTest {
 protected:
  // The watched layer sits on the same object manager as the fixture's own access, so the names
  // that obj() gives are valid in it.
  TriggerSearch() : watched(new WatchedAccess(om)) {}
  ~TriggerSearch() override { MemoryManager::release(watched); }

  void declare(std::initializer_list<const char*> names) {
    for (const char* name : names) obj(name);
  }
  void member(const std::string& o, const std::string& c) { watched->insert(obj(o), obj(c), InhMember); }
  void subclass(const std::string& d, const std::string& c) { watched->insert(obj(d), obj(c), InhSubclass); }
  // The value is stored at the class with the inheritable type, from where a search may pass it
  // on. The helper own() stores the plain type, which counts as a value the object has itself.
  void inheritable(const std::string& c, const std::string& m, InternalName v) {
    watched->insertProp(obj(c), obj(m), nullptr, 0, MtFuncInherit, v);
  }
  void own(const std::string& o, const std::string& m, InternalName v) {
    watched->insertProp(obj(o), obj(m), nullptr, 0, MtFunc, v);
  }
  InternalName at(const std::string& name) { return name.empty() ? unbound : obj(name); }
  // The rows the access layer answers for host[method arrow result].
  Rows ask(const std::string& host, const std::string& method, MethodType type = MtFunc,
           InternalName result = InternalName::UndefinedObject) {
    // The pattern has no arguments, so its width is 3. During a search match() may store inherited
    // facts before it answers, whereas matchBasic() in stored() reads what is there.
    InternalName pattern[] = {at(host), at(method), result};
    return rows(watched->match(type, pattern, 3, nullptr));
  }
  // The stored facts alone.
  Rows stored(const std::string& host, const std::string& method, MethodType type = MtFunc) {
    InternalName pattern[] = {at(host), at(method), unbound};
    return rows(watched->matchBasic(type, pattern, 3, nullptr));
  }

  // The members of the set values that the rows of `it` end with.
  Rows members(Iterator* it) {
    Rows out;
    // A missing iterator, or one without rows, gives an empty list, so a test can pass on whatever
    // the access layer returned.
    for (int more = it && it->first(); more; more = it->next()) {
      // Columns count from 1, so width() is the last column, the one that holds the set. Its
      // members come from a second iterator, which is released for each row.
      Iterator* values = watched->getSetIterator(it->atColumn(it->width()), nullptr);
      for (int m = values && values->first(); m; m = values->next()) out.push_back(text(values->atColumn(1)));
      MemoryManager::release(values);
    }
    MemoryManager::release(it);
    return out;
  }

  WatchedAccess* watched;
};

TEST_F(TriggerSearch, SearchStatesAndTheirControl) {
  // The first argument of startSearch chooses between collecting (1) and inserting at once (0),
  // the second switches tracing on. Starting and stopping return 1 if they changed the state and 0
  // if not, as here where no search runs.
  EXPECT_EQ(watched->stopSearch(), 0);
  ASSERT_EQ(watched->startSearch(1, 0), 1);
  EXPECT_TRUE(watched->collecting());
  EXPECT_EQ(watched->recorded(), 0);
  // A second start changes nothing: the running search keeps its list.
  EXPECT_EQ(watched->startSearch(0, 0), 0);
  EXPECT_TRUE(watched->collecting());
  EXPECT_EQ(watched->recorded(), 0);
  EXPECT_EQ(watched->stopSearch(), 1);
  EXPECT_FALSE(watched->collecting());
  EXPECT_EQ(watched->recorded(), -1);
  EXPECT_EQ(watched->searchRuns(), 0);

  // Without a list neither operation has anything to do.
  watched->killTriggerList();
  watched->insertTriggerList();
  EXPECT_EQ(watched->clearSuccess(), 0);
}

TEST_F(TriggerSearch, BoundHostInheritsFromItsClassUnlessItHasAValue) {
  declare({"c", "o", "p", "m"});
  inheritable("c", "m", integer(1));
  member("o", "c");
  member("p", "c");
  own("p", "m", integer(2));

  // Outside a search the stored facts answer.
  EXPECT_EQ(ask("o", "m"), Rows{});
  // In this mode the inherited fact is stored during the match, so the same call already answers
  // it.
  ASSERT_EQ(watched->startSearch(0, 0), 1);
  EXPECT_EQ(ask("o", "m"), Rows{"o,m,1"});
  EXPECT_EQ(watched->searchSuccessful(), 1);
  // Reading the count leaves it as it is, while clearSuccess returns it and sets it to 0. The
  // clearing is needed here: while a success stands, data atoms get no rows.
  EXPECT_EQ(watched->clearSuccess(), 1);
  EXPECT_EQ(watched->clearSuccess(), 0);
  // Any own value blocks, whether it differs or not.
  EXPECT_EQ(ask("p", "m"), Rows{"p,m,2"});
  // By now o holds the value as its own fact, so this is a plain lookup and the success count
  // stays at 0.
  EXPECT_EQ(ask("o", "m"), Rows{"o,m,1"});
  EXPECT_EQ(watched->searchSuccessful(), 0);
  watched->stopSearch();
  // The inherited value outlives the search, since it has been stored like any other fact.
  EXPECT_EQ(stored("o", "m"), Rows{"o,m,1"});
  EXPECT_EQ(stored("p", "m"), Rows{"p,m,2"});
}

TEST_F(TriggerSearch, AfterTheFirstSuccessDataAtomsHaveNoRows) {
  declare({"c", "o", "p", "m", "n"});
  inheritable("c", "m", integer(1));
  member("o", "c");
  // This value is p's own and needs no inheritance. It is used below to show that even stored data
  // facts are held back after a success.
  own("p", "n", integer(7));
  watched->insertProp(obj("c"), obj("m"), nullptr, 0, MtFuncSig, obj("c"));
  watched->startSearch(0, 0);
  EXPECT_EQ(ask("o", "m"), Rows{"o,m,1"});

  InternalName pattern[] = {obj("p"), obj("n"), unbound};
  Iterator* empty = watched->match(MtFunc, pattern, 3, nullptr);
  // The answer is an iterator without rows and not a null pointer, so a caller can walk it like
  // any other.
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isA(EmptyIterator::ClassName));
  EXPECT_EQ(empty->first(), 0);
  EXPECT_EQ(empty->width(), 0);
  MemoryManager::release(empty);
  // Signature and arithmetic atoms are answered as always.
  EXPECT_EQ(ask("c", "m", MtFuncSig), Rows{"c,m,c"});
  // The atom is 1 + 2 with the sum left free.
  InternalName sum[] = {integer(1), integer(2), unbound};
  EXPECT_EQ(rows(watched->match(MtPlus, sum, 3, nullptr)), Rows{"1,2,3"});
  watched->stopSearch();
}

TEST_F(TriggerSearch, ASubclassIsCompletedBeforeItsMembersInherit) {
  declare({"c", "d", "o", "m"});
  inheritable("c", "m", integer(1));
  subclass("d", "c");
  member("o", "d");
  watched->startSearch(0, 0);
  // The first success completes d and answers d's values.
  EXPECT_EQ(ask("o", "m"), Rows{"d,m,1"});
  EXPECT_EQ(stored("d", "m", MtFuncInherit), Rows{"d,m,1"});
  EXPECT_EQ(stored("o", "m"), Rows{});
  // Clearing the success starts that next round. Without it the second question would get no rows.
  EXPECT_EQ(watched->clearSuccess(), 1);
  EXPECT_EQ(ask("o", "m"), Rows{"o,m,1"});
  watched->stopSearch();
}

TEST_F(TriggerSearch, TwoUnrelatedClassesInBothModes) {
  declare({"c1", "c2", "o", "m", "v1", "v2"});
  watched->insertProp(obj("c1"), obj("m"), nullptr, 0, MtFuncInherit, obj("v1"));
  watched->insertProp(obj("c2"), obj("m"), nullptr, 0, MtFuncInherit, obj("v2"));
  member("o", "c1");
  member("o", "c2");

  // Collecting: both values are recorded and inserted together.
  watched->startSearch(1, 0);
  // While collecting nothing is stored, so there is no row to answer and no success to count yet.
  EXPECT_EQ(ask("o", "m"), Rows{});
  EXPECT_EQ(watched->recorded(), 2);
  EXPECT_EQ(watched->searchSuccessful(), 0);
  // Storing the example's facts has already raised the counter, so it is read right before
  // stopSearch, and the difference is what the end of the search inserted.
  const int before = watched->inserts;
  watched->stopSearch();
  EXPECT_EQ(watched->inserts - before, 2);
  // Successes are counted when the records are inserted, one for each, and not when they are
  // found.
  EXPECT_EQ(watched->clearSuccess(), 2);
}

TEST_F(TriggerSearch, TheFirstClassInIdentifierOrderWinsWhenInsertingAtOnce) {
  declare({"c1", "c2", "o", "m"});
  inheritable("c1", "m", integer(1));
  inheritable("c2", "m", integer(2));
  member("o", "c1");
  member("o", "c2");
  watched->startSearch(0, 0);
  EXPECT_EQ(ask("o", "m"), Rows{"o,m,1"});
  // Without this the next question would be empty because of the standing success, and the test
  // could not tell that from blocking.
  watched->clearSuccess();
  // The value now held blocks the other class.
  EXPECT_EQ(ask("o", "m"), Rows{"o,m,1"});
  EXPECT_EQ(watched->clearSuccess(), 0);
  watched->stopSearch();
}

TEST_F(TriggerSearch, OnlyTheMostSpecificClassesPassValues) {
  declare({"c", "d", "o", "m"});
  subclass("c", "d");
  member("o", "c");
  // The returned set belongs to the caller, so it is held in a unique_ptr. By way of c, o is a
  // member of d as well, but d is left out because c lies below it.
  std::unique_ptr<set<InternalName>> lowest(watched->findDirectSuperclasses(obj("o"), InhMember));
  ASSERT_NE(lowest, nullptr);
  EXPECT_EQ(lowest->size(), 1);
  EXPECT_TRUE(lowest->member(obj("c")));
  // The same holds one step up, where the classes directly above c are asked for with the subclass
  // relation.
  std::unique_ptr<set<InternalName>> above(watched->findDirectSuperclasses(obj("c"), InhSubclass));
  EXPECT_EQ(above->size(), 1);
  EXPECT_TRUE(above->member(obj("d")));
}

TEST_F(TriggerSearch, ASetValueGivesOneFactPerMemberAndOneSuccess) {
  declare({"c", "o", "p", "m"});
  set<InternalName> values;
  for (int v : {1, 2, 3}) values.insert(integer(v));
  watched->insertProp(obj("c"), obj("m"), nullptr, 0, MtSetInherit, values);
  member("o", "c");
  member("p", "c");

  watched->startSearch(0, 0);
  InternalName setAtom[] = {obj("o"), obj("m"), unbound};
  EXPECT_EQ(members(watched->match(MtSet, setAtom, 3, nullptr)), (Rows{"1", "2", "3"}));
  // The three members are stored together as one value when inserting at once, so they count as
  // one success.
  EXPECT_EQ(watched->clearSuccess(), 1);
  watched->stopSearch();

  watched->startSearch(1, 0);
  // The pattern asks for the member 2, but all three are recorded: a bound result does not pick
  // single members out of an inherited set. The rows are ignored because a collecting search has
  // none.
  ask("p", "m", MtSet, integer(2));
  EXPECT_EQ(watched->recorded(), 3);
  watched->stopSearch();
  // After collecting each member is a record of its own and counts by itself, 3 here against 1
  // above.
  EXPECT_EQ(watched->clearSuccess(), 3);
  InternalName stored[] = {obj("p"), obj("m"), unbound};
  EXPECT_EQ(members(watched->matchBasic(MtSet, stored, 3, nullptr)), (Rows{"1", "2", "3"}));
}

TEST_F(TriggerSearch, ABoundScalarResultSelectsTheClassWithThatValue) {
  declare({"c1", "c2", "o", "m"});
  inheritable("c1", "m", integer(5));
  inheritable("c2", "m", integer(6));
  member("o", "c1");
  member("o", "c2");
  watched->startSearch(0, 0);
  // With a free result c1 would win as the first class and give 5. The bound 6 passes over c1 and
  // takes the value from c2, which then becomes o's stored value.
  EXPECT_EQ(ask("o", "m", MtFunc, integer(6)), Rows{"o,m,6"});
  watched->stopSearch();
  EXPECT_EQ(stored("o", "m"), Rows{"o,m,6"});
}

TEST_F(TriggerSearch, ArgumentsTravelWithTheirOwnCopies) {
  declare({"c", "o", "m", "x", "y"});
  // The vector lives until the end of this statement, so the stored fact cannot go on using the
  // array it was given.
  watched->insertProp(obj("c"), obj("m"), std::vector<InternalName>{obj("x")}.data(), 1, MtFuncInherit, integer(1));
  watched->insertProp(obj("c"), obj("m"), std::vector<InternalName>{obj("y")}.data(), 1, MtFuncInherit, integer(2));
  member("o", "c");
  watched->startSearch(1, 0);
  InternalName pattern[] = {obj("o"), obj("m"), unbound, unbound};
  EXPECT_EQ(rows(watched->match(MtFunc, pattern, 4, nullptr)), Rows{});
  // The two records differ in their argument. If they shared one array, both would end up with the
  // same argument, and the rows below would not show x with 1 and y with 2.
  EXPECT_EQ(watched->recorded(), 2);
  watched->stopSearch();
  InternalName all[] = {obj("o"), obj("m"), unbound, unbound};
  EXPECT_EQ(rows(watched->matchBasic(MtFunc, all, 4, nullptr)), (Rows{"o,m,x,1", "o,m,y,2"}));

  // Records dropped with the access layer free their arrays as well.
  auto* dropped = new OMAccess(om);
  // This search is not stopped, so its records are still waiting when the layer is released.
  // Nothing is expected of the result; memory left behind would show under a leak checker.
  dropped->startSearch(1, 0);
  InternalName other[] = {obj("o"), obj("m"), unbound, unbound};
  watched->insertProp(obj("c"), obj("m"), std::vector<InternalName>{obj("o")}.data(), 1, MtFuncInherit, integer(3));
  MemoryManager::release(dropped->match(MtFunc, other, 4, nullptr));
  MemoryManager::release(dropped);
}

TEST_F(TriggerSearch, AFreeHostWithABoundMethodTriesTheCarriersMembersAndSubclassesOnce) {
  declare({"c", "d", "o", "q", "m", "n"});
  inheritable("c", "m", integer(1));
  subclass("d", "c");
  member("o", "d");
  // o belongs to c directly and also through d. It must still be tried once, as the list of hosts
  // below shows.
  member("o", "c");
  own("q", "n", integer(0));  // an object far from the carriers

  watched->startSearch(1, 0);
  EXPECT_EQ(ask("", "m"), Rows{});
  // Members of c (o), then c and its subclasses as hosts of the data atom.
  EXPECT_EQ(watched->hosts, (std::vector<InternalName>{obj("o"), obj("c"), obj("d")}));
  // o's lowest class d is completed first: d[m *-> 1] is recorded.
  EXPECT_EQ(watched->recorded(), 1);
  watched->stopSearch();
  EXPECT_EQ(stored("d", "m", MtFuncInherit), Rows{"d,m,1"});

  // The next search gives o the value d now carries.
  watched->hosts.clear();
  watched->startSearch(0, 0);
  // Inserting at once ends the walk with the first success, so o is the one host looked at and the
  // classes are not tried any more.
  EXPECT_EQ(ask("", "m"), Rows{"o,m,1"});
  EXPECT_EQ(watched->hosts, std::vector<InternalName>{obj("o")});
  watched->stopSearch();
}

TEST_F(TriggerSearch, AClassIsCompletedOncePerSearchForAnAtom) {
  declare({"c", "d", "o1", "o2", "m"});
  inheritable("c", "m", integer(1));
  subclass("d", "c");
  member("o1", "d");
  member("o2", "d");
  watched->startSearch(1, 0);
  EXPECT_EQ(ask("", "m"), Rows{});
  // d's value is recorded once, not once per member.
  EXPECT_EQ(watched->recorded(), 1);
  watched->stopSearch();
  EXPECT_EQ(watched->clearSuccess(), 1);
  watched->startSearch(1, 0);
  ask("", "m");
  // Now that d holds the value, each of its two members gets a record of its own.
  EXPECT_EQ(watched->recorded(), 2);
  watched->stopSearch();
  EXPECT_EQ(stored("", "m"), (Rows{"o1,m,1", "o2,m,1"}));
}

TEST_F(TriggerSearch, AFreeHostAndMethodWalkAllObjects) {
  declare({"c", "o", "p", "m"});
  inheritable("c", "m", integer(1));
  member("o", "c");
  member("p", "c");

  watched->startSearch(1, 0);
  EXPECT_EQ(ask("", ""), Rows{});
  EXPECT_EQ(watched->recorded(), 2);
  // The expected hosts are taken from the layer's own walk over all objects, so the test fixes the
  // order without naming the built-in objects that may be in it.
  std::vector<InternalName> objects;
  Iterator* all = watched->iterateOverAllObjects(nullptr);
  for (int more = all->first(); more; more = all->next()) objects.push_back(all->atColumn(1));
  MemoryManager::release(all);
  EXPECT_EQ(watched->hosts, objects);
  watched->stopSearch();
  EXPECT_EQ(watched->clearSuccess(), 2);

  // Inserting at once stops after the first host that inherited.
  watched->hosts.clear();
  // o and p hold m by now, which blocks it for them. A second inheritable method gives the search
  // something new to find.
  inheritable("c", "k", integer(2));
  watched->startSearch(0, 0);
  EXPECT_EQ(ask("", ""), Rows{"o,k,2"});
  // The last host tried is the one that inherited; p would have inherited k too but is not
  // reached.
  EXPECT_EQ(watched->hosts.back(), obj("o"));
  watched->stopSearch();
}

TEST_F(TriggerSearch, OnlyDataAtomsAreSearched) {
  declare({"c", "o", "m"});
  inheritable("c", "m", integer(1));
  member("o", "c");
  watched->startSearch(0, 0);
  InternalName pattern[] = {obj("o"), obj("m"), unbound};
  // The cast 9 stands for a number that is no method type. All four are turned down before any
  // host is looked at, which the empty list below confirms.
  for (MethodType type : {MtFuncSig, MtAny, MtPredicate, static_cast<MethodType>(9)}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(watched->matchInherit(type, pattern, 3, nullptr), nullptr);
  }
  EXPECT_EQ(watched->hosts, std::vector<InternalName>{});
  // A wrong type is reported once, by the stored-fact step.
  reports.clear();
  EXPECT_EQ(watched->match(static_cast<MethodType>(9), pattern, 3, nullptr), nullptr);
  EXPECT_TRUE(reports.saw(OMAccess::WrongMetType));
  watched->stopSearch();

  // These two are filled in by setCorrectTypes. They start with values of no use for inheritance,
  // so it shows that the refused call leaves them alone. The first one hides the fixture's method
  // of the same name from here on.
  MethodType inheritable = MtAny;
  InheritanceType kind = InhNone;
  watched->setCorrectTypes(MtSetSig, inheritable, kind);
  EXPECT_EQ(reports.lastId(), "IllegalMethodType");
  EXPECT_EQ(reports.lastNumber(), 107);
  EXPECT_EQ(inheritable, MtAny);
  EXPECT_EQ(kind, InhNone);
  // An object's value comes from a class it is a member of, under the matching inheritable type.
  // An inheritable value comes from a superclass and keeps its type. These are the two steps by
  // which a value first completes a subclass and then reaches its members.
  const std::vector<std::tuple<MethodType, MethodType, InheritanceType>> table = {
      {MtFunc, MtFuncInherit, InhMember},         {MtSet, MtSetInherit, InhMember},
      {MtAttr, MtAttrInherit, InhMember},         {MtFuncInherit, MtFuncInherit, InhSubclass},
      {MtSetInherit, MtSetInherit, InhSubclass},  {MtAttrInherit, MtAttrInherit, InhSubclass},
  };
  for (const auto& [type, expected, expectedKind] : table) {
    watched->setCorrectTypes(type, inheritable, kind);
    EXPECT_EQ(inheritable, expected);
    EXPECT_EQ(kind, expectedKind);
  }
}

TEST_F(TriggerSearch, ASearchKeepsTheUsersTracing) {
  declare({"c", "o", "p", "m"});
  inheritable("c", "m", integer(1));
  member("o", "c");
  member("p", "c");
  ChannelCapture debug(debugChannel);

  // "debugOn" before a search without trace: tracing stays on throughout.
  watched->debugOn(nullptr);
  // The user's switch is on and the search asks for no trace. Neither the start nor the end of the
  // search may turn the switch off.
  watched->startSearch(0, 0);
  EXPECT_EQ(watched->giveInsertTracing(), 1);
  watched->stopSearch();
  EXPECT_EQ(watched->giveInsertTracing(), 1);
  watched->debugOff();

  // A traced search switches tracing on for itself only.
  watched->startSearch(0, 1);
  EXPECT_EQ(watched->giveInsertTracing(), 1);
  EXPECT_EQ(watched->giveTraceAll(), 0);
  watched->stopSearch();
  EXPECT_EQ(watched->giveInsertTracing(), 0);

  // Collected facts are inserted, and traced, before tracing is given back.
  debug.clear();
  watched->startSearch(1, 1);
  ask("p", "m");
  // Recording alone traces nothing, since no fact has been inserted yet.
  EXPECT_EQ(debug.text(), "");
  // The order inside stopSearch matters: if it gave tracing back first, the insertions would
  // happen in silence and the text looked for below would be missing.
  watched->stopSearch();
  EXPECT_NE(debug.text().find("insert :"), std::string::npos);
  EXPECT_EQ(watched->giveInsertTracing(), 0);
}

TEST_F(TriggerSearch, ACycleOfClassLinksEndsTheCompletion) {
  declare({"a", "b", "o", "m"});
  // Links stored below the access layer, which would have merged them.
  om->addIsaInfo(obj("a"), obj("b"), InhSubclass);
  om->addIsaInfo(obj("b"), obj("a"), InhSubclass);
  om->addIsaInfo(obj("o"), obj("a"), InhMember);
  inheritable("b", "m", integer(1));
  watched->startSearch(1, 0);
  // A collecting search answers no rows in any case. What counts for both questions is that they
  // return at all.
  EXPECT_EQ(ask("o", "m"), Rows{});
  EXPECT_EQ(ask("", "m"), Rows{});
  watched->stopSearch();
  set<InternalName> cycle;
  cycle.insert(obj("a"));
  cycle.insert(obj("b"));
  std::unique_ptr<set<InternalName>> lowest(watched->getLowestClasses(&cycle));
  // A class is lowest if no other in the set lies below it. Here a lies below b and b below a, so
  // neither qualifies, and callers must expect an empty set even for a set that has members.
  EXPECT_TRUE(lowest->empty());
}

}  // namespace tarno
