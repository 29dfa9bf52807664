// Inserts into the object base and their answers, with delta recording off
// and on.
#include <sstream>

#include "objectbase/delta.h"
#include "objectbase/ObjectBaseTestSupport.h"
#include "runtime/FLSysOStream.h"
#include "runtime/OutputChannel.h"
#include "support/ChannelCapture.h"

namespace tarno {

using ObjectBaseInsert = StoreTest;

// Checks each kind of insert by its integer answer and then by reading the store back through
// frames, set iterators and lookup tables. In most tests a local table of rows runs in order
// against one store, so a row's expected answer depends on the rows before it, and moving a row
// changes the outcome. The first half works without recording. The second half fills a delta
// record in a fixture, hands it to the store with enableDeltaPreds, and compares the rows that the
// inserts leave in the delta predicates.
TEST_F(ObjectBaseInsert, ObjectsOfSymbolsAndFunctionTerms) {
  InternalName paul, again;
  EXPECT_EQ(om->addObject(sym("paul"), paul), 1);
  EXPECT_EQ(om->addObject(sym("paul"), again), 0);
  EXPECT_EQ(again, paul);
  // The repeated insert used up no number: paul holds 101 and the string made next gets 102, so
  // objects and strings also draw from one counter.
  EXPECT_EQ(paul, InternalName(101, InternalName::Object, 0));
  InternalName s;
  EXPECT_EQ(om->addObject(sym("\"hi\"", 0, InternalName::StringValue), s), 1);
  EXPECT_EQ(s, InternalName(102, InternalName::StringValue, 0));

  InternalName a = obj("a"), b = obj("b"), fa, fa2, fb;
  FSymbol f = sym("f", 1);
  EXPECT_EQ(om->addObject(f, &a, 1, fa), 1);
  EXPECT_EQ(om->addObject(f, &a, 1, fa2), 0);
  EXPECT_EQ(fa2, fa);
  // The arity counts one more than the arguments, so f(a) has arity 2. The parameter frame of the
  // one-argument functor below follows the same count.
  EXPECT_EQ(fa.getArity(), 2);
  EXPECT_EQ(fa.getType(), static_cast<unsigned>(InternalName::Object));
  EXPECT_EQ(om->addObject(f, &b, 1, fb), 1);
  EXPECT_NE(fb, fa);
  // The functor names its parameter frame, which maps the arguments back.
  InternalName params;
  ASSERT_EQ(om->mapToInternalName(f, params), 1);
  EXPECT_EQ(params.getType(), static_cast<unsigned>(InternalName::ParamFrameName));
  EXPECT_EQ(params.getArity(), 2);

  // A functor bound to an identifier that names no parameter frame names no
  // terms: nothing is created.
  FSymbol bound = sym("self", 1);
  // The binding has to exist before the insert below, because that insert must meet a functor that
  // already stands for something other than a parameter frame.
  om->initializeObject(bound, InternalName::selfSym);
  // The 9 is a marker: if the refused insert wrote to its output argument, the comparison after it
  // would show the change.
  InternalName untouched = integer(9);
  EXPECT_EQ(om->addObject(bound, &a, 1, untouched), 0);
  EXPECT_EQ(untouched, integer(9));
}

// Tuples are compared by position, so (a, b) and (b, a) are two facts. A tuple whose length
// differs from the predicate's arity is refused with 0, the same answer a known tuple gets.
TEST_F(ObjectBaseInsert, PredicateTuples) {
  InternalName a = obj("a"), b = obj("b");
  InternalName ab[] = {a, b}, ba[] = {b, a}, abc[] = {a, b, a};
  FSymbol p = pred("p", 2), rains = pred("rains", 0);
  struct Step {
    const char* what;
    FSymbol predicate;
    InternalName* args;
    int n;
    int answer;
  } steps[] = {
      {"new tuple", p, ab, 2, 1},     {"same tuple", p, ab, 2, 0},      {"other tuple", p, ba, 2, 1},
      {"wrong arity", p, abc, 3, 0},  {"new 0-ary fact", rains, nullptr, 0, 1},
      {"known 0-ary fact", rains, nullptr, 0, 0},
  };
  // The 0-ary rows pass a null argument pointer with a count of 0. The first makes the fact true
  // and the second finds it known.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(om->addPredicate(s.predicate, s.args, s.n), s.answer);
  }
  // Of the four inserts for p only (a, b) and (b, a) were stored; the repeat and the
  // three-argument tuple left no row.
  EXPECT_EQ(om->getPredicateFrame(p)->size(), 2);
  EXPECT_EQ(om->isPredicate(rains), 1);
}

// Each isa fact is kept in two directions: in the frame of o, which lists what o belongs to, and
// in a table per kind that leads from the upper name back to o.
TEST_F(ObjectBaseInsert, IsaFactsAndTheirInverseTables) {
  InternalName o = obj("o"), c = obj("c"), d = obj("d");
  struct Case {
    InheritanceType kind;
    // Held by reference, because the cases are built before the first insert and the lookups in
    // the loop must see what was added since.
    const MainMemOM::RelationTable& table;
  } cases[] = {
      {InhMember, om->giveClassToObjTable()},
      {InhSubclass, om->giveSuperClassToClassTable()},
      {InhParent, om->giveParentToChildTable()},
  };
  // The same pairs go in under all three kinds. A first answer of 1 each time shows that o and c
  // related by one kind do not count as known for another.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    EXPECT_EQ(om->addIsaInfo(o, c, k.kind), 1);
    EXPECT_EQ(om->addIsaInfo(o, c, k.kind), 0);
    EXPECT_EQ(om->addIsaInfo(o, d, k.kind), 1);
    NameSet* const* members = k.table.lookup(c);
    // The lookup yields a pointer to the stored set pointer, and it must be checked before the
    // double dereference below.
    ASSERT_TRUE(members);
    EXPECT_TRUE((*members)->member(o));
  }
  ObjectFrame* frame = om->getObjectFrame(o);
  ASSERT_NE(frame, nullptr);
  // The forward direction: one set per kind hangs off the object's frame, and the repeated insert
  // of c has left no second entry in it.
  EXPECT_EQ(column1(om->getSetIterator(frame->getClassInfo(), nullptr)), (std::vector<InternalName>{c, d}));
  EXPECT_EQ(column1(om->getSetIterator(frame->getSuperClassInfo(), nullptr)), (std::vector<InternalName>{c, d}));
  EXPECT_EQ(column1(om->getSetIterator(frame->getParentInfo(), nullptr)), (std::vector<InternalName>{c, d}));

  // An unknown kind stores nothing, though the object's frame is made.
  InternalName e = obj("e");
  // The value 4 is cast in because it matches none of the three kinds used above. The answer is 0
  // even though a frame appears, so 0 does not mean that nothing at all was touched.
  EXPECT_EQ(om->addIsaInfo(e, c, static_cast<InheritanceType>(4)), 0);
  EXPECT_NE(om->getObjectFrame(e), nullptr);
  EXPECT_EQ(om->getObjectFrame(e)->getClassInfo(), InternalName::UndefinedSet);
}

// Single values, sets of values and values with arguments, one insert after
// another on one host; each row says what the insert must answer.
TEST_F(ObjectBaseInsert, MethodFactsAnswerWhetherTheyChangedTheStore) {
  // The rows share host o and method m, so they differ only in arrow kind, arguments and value.
  // Facts with different kinds or arguments must not collide, which is why a counts as new again
  // under MtSet.
  InternalName o = obj("o"), m = obj("m"), a = obj("a"), b = obj("b"), c = obj("c"), d = obj("d");
  InternalName y1999 = integer(1999), y2000 = integer(2000);
  struct Step {
    const char* what;
    MethodType type;
    std::vector<InternalName> args;
    InternalName value;
    int answer;
  } steps[] = {
      {"first single value", MtFunc, {}, a, 1},
      {"same single value", MtFunc, {}, a, 0},
      {"second single value declares an equality", MtFunc, {}, b, 1},
      {"same equality again", MtFunc, {}, b, 0},
      {"first set element", MtSet, {}, a, 1},
      {"same set element", MtSet, {}, a, 0},
      {"second set element", MtSet, {}, b, 1},
      {"signature", MtSetSig, {}, obj("person"), 1},
      {"value with an argument", MtFunc, {y1999}, c, 1},
      {"same value with that argument", MtFunc, {y1999}, c, 0},
      {"value with another argument", MtFunc, {y2000}, b, 1},
      {"second value with an argument", MtFunc, {y1999}, d, 1},
      {"values already declared equal", MtFunc, {y1999}, d, 0},
      {"set element with an argument", MtSetInherit, {y1999}, a, 1},
      {"same set element with that argument", MtSetInherit, {y1999}, a, 0},
      {"set element with another argument", MtSetInherit, {y2000}, a, 1},
  };
  // The loop variable is not const because data() on a const vector would give a pointer to const
  // arguments.
  for (Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(om->addProperty(o, m, s.args.data(), static_cast<int>(s.args.size()), s.type, s.value), s.answer);
  }
  // Equating two plain objects is accepted without a report, unlike the numbers and strings in the
  // next test.
  EXPECT_TRUE(reports.quiet());
  // The equalities are only recorded: the stored values stay until merging.
  InternalName result;
  // Although b was inserted after a and answered 1, the lookup still gives a. Likewise c, not d,
  // comes back for 1999.
  EXPECT_EQ(om->giveResult(o, m, nullptr, 0, MtFunc, result), 1);
  EXPECT_EQ(result, a);
  EXPECT_EQ(om->giveResult(o, m, &y1999, 1, MtFunc, result), 1);
  EXPECT_EQ(result, c);
  EXPECT_EQ(om->giveResult(o, m, &y2000, 1, MtFunc, result), 1);
  EXPECT_EQ(result, b);
  InternalName y1998 = integer(1998);
  // Arguments must match exactly: 1998 was never inserted, so the values for 1999 and 2000 do not
  // answer for it.
  EXPECT_EQ(om->giveResult(o, m, &y1998, 1, MtFunc, result), 0);
  const MainMemOM::NameMap& pending = om->givePendingEqualTable();
  // Two entries, a to b and c to d. The b stored for 2000 adds none, since it is the first value
  // for that argument.
  ASSERT_EQ(pending.size(), 2);
  EXPECT_EQ(pending.inf(pending.lookup(a)), b);
  EXPECT_EQ(pending.inf(pending.lookup(c)), d);

  // The method table knows which hosts use which key.
  EXPECT_EQ(column1(om->isImplementedBy(m, MtFunc, 1, nullptr)), std::vector<InternalName>{o});
  EXPECT_EQ(column1(om->isImplementedBy(m, MtSetSig, 0, nullptr)), std::vector<InternalName>{o});
  // And which arrow kinds some host has used.
  for (MethodType type : {MtFunc, MtSet, MtSetSig, MtSetInherit}) EXPECT_EQ(om->holdsMethodsOfType(type), 1) << type;
  // These are the kinds no row above has used. Storing a value under one kind must not mark a
  // related kind, such as MtSetSig marking MtFuncSig.
  for (MethodType type : {MtAttr, MtFuncInherit, MtAttrInherit, MtFuncSig})
    EXPECT_EQ(om->holdsMethodsOfType(type), 0) << type;
  InternalName setName;
  // With arity 0 the method entry leads straight to the name of its value set. With arguments it
  // leads to a parameter frame first, as the test of whole sets shows.
  om->getObjectFrame(o)->belongsTo(m, MtSet, 0, setName);
  EXPECT_EQ(column1(om->getSetIterator(setName, nullptr)), (std::vector<InternalName>{a, b}));
}

// Two different numbers or strings as single values are refused: the insert
// answers 0 so that evaluation still reaches its fixpoint.
TEST_F(ObjectBaseInsert, RefusedEqualityAnswersZero) {
  InternalName o = obj("o"), m = obj("m"), n = obj("n");
  struct Case {
    const char* what;
    InternalName first, second;
    const char* message;
  } cases[] = {
      {"integers", integer(5), integer(7), "Number 5 is equated to 7. This would lead to an inconsistent OM. \n"
                                           "Equality is not applied."},
      {"strings", str("x"), str("y"), "String \"x\" is equated to \"y\". This would lead to an inconsistent OM. \n"
                                      "Equality is not applied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that the id, number and message checked below belong to this pair
    // and not to the one before.
    reports.clear();
    // Numbers go under m and strings under n. With a shared method the string x would meet the
    // stored 5 and no longer be a first value, so its insert could not be expected to answer 1 as
    // a plain addition.
    InternalName method = c.first.getType() == InternalName::IntegerValue ? m : n;
    EXPECT_EQ(om->addProperty(o, method, nullptr, 0, MtFunc, c.first), 1);
    EXPECT_EQ(om->addProperty(o, method, nullptr, 0, MtFunc, c.second), 0);
    EXPECT_EQ(reports.lastId(), "Invalid Equality");
    EXPECT_EQ(reports.lastNumber(), 10);
    EXPECT_EQ(CentralErrorHandler.Actual().giveMessage(), c.message);
  }
  // A refused pair must not wait in the table either, or a later merge would still find it.
  EXPECT_TRUE(om->givePendingEqualTable().empty());
}

// Inserting a whole set answers 1 as soon as one element is new. For the argument 1, {b} is stored
// first, so {a, b} still answers 1 because of a, while a second {b} answers 0.
TEST_F(ObjectBaseInsert, SetsOfValues) {
  InternalName o = obj("o"), m = obj("m"), a = obj("a"), b = obj("b"), arg = integer(1);
  set<InternalName> ab, bOnly, empty;
  ab.insert(a);
  ab.insert(b);
  bOnly.insert(b);
  struct Step {
    const char* what;
    std::vector<InternalName> args;
    set<InternalName>* values;
    int answer;
  } steps[] = {
      {"new method", {}, &ab, 1},          {"nothing new", {}, &bOnly, 0},  {"empty set", {}, &empty, 0},
      {"new argument", {arg}, &bOnly, 1},  {"known argument", {arg}, &bOnly, 0},
      {"more for that argument", {arg}, &ab, 1},
  };
  for (Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(om->addProperty(o, m, s.args.data(), static_cast<int>(s.args.size()), MtAttr, *s.values), s.answer);
  }
  InternalName params, setName;
  // Two steps lead to the values when there are arguments: belongsTo gives the parameter frame's
  // name, then appears finds the set belonging to this argument. ASSERT is used because each step
  // needs the name from the one before.
  ASSERT_EQ(om->getObjectFrame(o)->belongsTo(m, MtAttr, 1, params), 1);
  ASSERT_EQ(om->getParameterFrame(params)->appears(&arg, 1, setName), 1);
  // Here b was stored before a, yet a is expected first, so the list does not follow the order of
  // insertion.
  EXPECT_EQ(column1(om->getSetIterator(setName, nullptr)), (std::vector<InternalName>{a, b}));
  // A method entry made with an empty set exists and is empty.
  InternalName e = obj("e");
  // The answer tells whether elements were added, not whether an entry was made: this call answers
  // 0 and still leaves an entry that belongsTo finds.
  EXPECT_EQ(om->addProperty(e, m, nullptr, 0, MtSet, empty), 0);
  ASSERT_EQ(om->getObjectFrame(e)->belongsTo(m, MtSet, 0, setName), 1);
  EXPECT_TRUE(column1(om->getSetIterator(setName, nullptr)).empty());
}

// The kind must suit the call: a path and a single result need a single-valued kind, a whole set
// needs a set-valued one, and numbers outside the kinds are refused everywhere they are tried.
TEST_F(ObjectBaseInsert, WrongMethodTypesAreRefused) {
  InternalName o = obj("o"), m = obj("m"), v = obj("v"), r;
  set<InternalName> values;
  values.insert(v);
  struct Case {
    const char* what;
    // The lambdas capture the locals by reference and run only in the loop below, after the
    // reports have been cleared for their case.
    std::function<int()> insert;
  } cases[] = {
      {"one value, type 9", [&] { return om->addProperty(o, m, nullptr, 0, static_cast<MethodType>(9), v); }},
      {"one value, negative type", [&] { return om->addProperty(o, m, nullptr, 0, static_cast<MethodType>(-1), v); }},
      {"set, single-valued type 0", [&] { return om->addProperty(o, m, nullptr, 0, MtFunc, values); }},
      {"set, single-valued type 3", [&] { return om->addProperty(o, m, nullptr, 0, MtFuncInherit, values); }},
      {"path, set-valued type", [&] { return om->addPath(o, m, nullptr, 0, MtSet, r); }},
      {"result, set-valued type", [&] { return om->giveResult(o, m, nullptr, 0, MtSet, r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports.clear();
    EXPECT_EQ(c.insert(), 0);
    EXPECT_TRUE(reports.saw(MainMemOM::WrongMetType));
  }
  // The kind is checked before anything is built, so o has no frame even after six tries. An
  // unknown isa kind behaves differently and does leave a frame.
  EXPECT_EQ(om->getObjectFrame(o), nullptr);
}

// When a host has no value for a method, addPath makes a new object to stand for that value and
// answers 1. Asking again returns the same object with 0.
TEST_F(ObjectBaseInsert, PathsMakeOnePathObjectPerApplication) {
  InternalName paul = obj("paul"), father = obj("father"), salary = obj("salary"), y = integer(1999);
  InternalName r1, r2, s1, s2;
  EXPECT_EQ(om->addPath(paul, father, nullptr, 0, MtFunc, r1), 1);
  // A path object carries arity -1, which sets it apart from function terms, whose arity is their
  // argument count plus one.
  EXPECT_EQ(r1.getArity(), -1);
  EXPECT_EQ(r1.getType(), static_cast<unsigned>(InternalName::Object));
  EXPECT_EQ(om->addPath(paul, father, nullptr, 0, MtFunc, r2), 0);
  EXPECT_EQ(r2, r1);
  // The path mapper leads from the path object back to the host it was applied to.
  EXPECT_EQ(om->givePathMapper().inf(om->givePathMapper().lookup(r1)), paul);
  EXPECT_EQ(om->addPath(paul, salary, &y, 1, MtFuncInherit, s1), 1);
  EXPECT_EQ(om->addPath(paul, salary, &y, 1, MtFuncInherit, s2), 0);
  EXPECT_EQ(s2, s1);
  InternalName y2 = integer(2000), s3;
  // Arguments are part of the path, so the salary for 2000 gets an object of its own and not the
  // one made for 1999.
  EXPECT_EQ(om->addPath(paul, salary, &y2, 1, MtFuncInherit, s3), 1);
  EXPECT_NE(s3, s1);
  // An explicit value is found by the path and by giveResult.
  InternalName mother = obj("mother"), mary = obj("mary"), found;
  om->addProperty(paul, mother, nullptr, 0, MtFunc, mary);
  // Since mary is already the value, no path object is made: the answer is 0 and the output is
  // mary.
  EXPECT_EQ(om->addPath(paul, mother, nullptr, 0, MtFunc, found), 0);
  EXPECT_EQ(found, mary);
  // A path object is stored as the method's value, so an ordinary lookup finds it as well.
  EXPECT_EQ(om->giveResult(paul, salary, &y, 1, MtFuncInherit, found), 1);
  EXPECT_EQ(found, s1);
  EXPECT_EQ(om->giveResult(obj("nobody"), mother, nullptr, 0, MtFunc, found), 0);
}

// ---------------------------------------------------------------------------
// Delta recording

class ObjectBaseDelta : public StoreTest {
 protected:
  // Registers which facts are recorded and where. A method delta is keyed by arrow kind and
  // argument count, and its width is the arguments plus three columns for method, host and value:
  // 3 for none, 5 for two. Kinds and arities left out here have no delta, which the tests rely on.
  ObjectBaseDelta() {
    // Deliberately below the two-argument delta registered further down, so that a test can insert
    // a row wider than this value suggests and still expect it in delta_0^2.
    record.maxArity = 0;
    record.methodDeltas[MtFunc].insert(0, pred("delta_0^0", 3));
    record.methodDeltas[MtSet].insert(0, pred("delta_1^0", 3));
    record.methodDeltas[MtFunc].insert(2, pred("delta_0^2", 5));
    // The empty-set deltas are held by pointer, so the table has to be created before the functor
    // can be entered. Their rows have only two columns, method and host.
    record.emptySetDeltas[MtSet] = new delta::ArityTable;
    record.emptySetDeltas[MtSet]->insert(0, pred("delta_emptyset_1^0", 2));
    record.predDeltas.insert(pred("p", 1), pred("delta_p", 1));
    record.predDeltas.insert(pred("z", 0), pred("delta_z", 0));
    record.isaDelta = pred("delta_isa", 2);
    record.subclDelta = pred("delta_subcl", 2);
    record.isaFlag = 1;
    record.subclFlag = 1;
    // Off by default; the test for new objects turns it on before it enables recording.
    record.newObjFlag = 0;
  }
  // The rows of a delta predicate, each as a vector.
  std::vector<std::vector<InternalName>> rows(const std::string& name, int arity) {
    // A missing frame and an empty one both give an empty result, so a test that cares about the
    // difference must ask isPredicate.
    std::vector<std::vector<InternalName>> out;
    PredicateFrame* frame = om->getPredicateFrame(pred(name, arity));
    if (!frame) return out;
    Iterator* it = frame->getIterator(nullptr);
    for (int more = it->first(); more; more = it->next()) {
      out.emplace_back();
      // Iterator columns count from 1, so a predicate of arity 3 is read at 1, 2 and 3.
      for (int i = 1; i <= arity; ++i) out.back().push_back(it->atColumn(i));
    }
    // The iterator goes back to the memory manager, not to delete. The early return above comes
    // before one is obtained, so nothing is left unreleased there.
    MemoryManager::release(it);
    return out;
  }
  // Passed to enableDeltaPreds by address, so it is a member that lasts as long as the test and
  // not a local of some helper.
  delta record;
};

// Enabling creates the frames of the delta predicates that have columns and empties those left
// from the round before. The main store keeps its facts across rounds.
TEST_F(ObjectBaseDelta, EnablingPreparesEmptyDeltaPredicates) {
  InternalName a = obj("a");
  ASSERT_EQ(om->enableDeltaPreds(&record), 1);
  om->addPredicate(pred("p", 1), &a, 1);
  ASSERT_EQ(rows("delta_p", 1).size(), 1u);
  // A new iteration starts from empty delta predicates again.
  ASSERT_EQ(om->enableDeltaPreds(&record), 1);
  // Only the first element names std::pair; the list's element type is deduced from it, and the
  // bare braces after it are converted to that type.
  for (auto [name, arity] : {std::pair{"delta_0^0", 3}, {"delta_1^0", 3}, {"delta_0^2", 5},
                             {"delta_emptyset_1^0", 2}, {"delta_p", 1}, {"delta_isa", 2}, {"delta_subcl", 2}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(om->isPredicate(pred(name, arity)), 1);
    // Existing and empty are checked separately: the frame must be there, and the row that delta_p
    // received above must be gone.
    EXPECT_EQ(om->predIsEmpty(pred(name, arity)), 1);
  }
  // A 0-ary delta predicate is true while its frame exists: only a new z makes it.
  EXPECT_EQ(om->isPredicate(pred("delta_z", 0)), 0);
  // The first z makes delta_z exist. After the next enabling delta_z is gone, but z itself is
  // still known, so inserting it again answers 0 and does not bring delta_z back.
  EXPECT_EQ(om->addPredicate(pred("z", 0), nullptr, 0), 1);
  EXPECT_EQ(om->isPredicate(pred("delta_z", 0)), 1);
  EXPECT_EQ(om->addPredicate(pred("z", 0), nullptr, 0), 0);
  ASSERT_EQ(om->enableDeltaPreds(&record), 1);
  EXPECT_EQ(om->isPredicate(pred("delta_z", 0)), 0);
  EXPECT_EQ(om->addPredicate(pred("z", 0), nullptr, 0), 0);
  EXPECT_EQ(om->isPredicate(pred("delta_z", 0)), 0);
  EXPECT_TRUE(om->isRecording());
  om->disableDeltaPreds();
  EXPECT_FALSE(om->isRecording());
  // Recording off: the ordinary answers again.
  EXPECT_EQ(om->addPredicate(pred("q", 1), &a, 1), 1);
}

// Every insert answers whether it changed the store, recorded or not.
TEST_F(ObjectBaseDelta, InsertsAnswerWhetherTheyChangedTheStore) {
  InternalName o = obj("o"), c = obj("c"), m = obj("m"), v = obj("v"), w = obj("w"), a = obj("a"), b = obj("b");
  // The objects are made before this call, so only the steps below can leave rows in the deltas.
  ASSERT_EQ(om->enableDeltaPreds(&record), 1);
  InternalName args2[] = {a, b};
  struct Step {
    const char* what;
    // Wrapping each insert in a function lets calls of different shapes share one table. They run
    // in row order in the loop, not while the table is built.
    std::function<int()> insert;
    int answer;
  } steps[] = {
      {"new object without the new-object flag", [&] { InternalName x; return om->addObject(sym("fresh"), x); }, 1},
      {"predicate with a delta", [&] { return om->addPredicate(pred("p", 1), &a, 1); }, 1},
      {"same predicate tuple", [&] { return om->addPredicate(pred("p", 1), &a, 1); }, 0},
      {"predicate without a delta", [&] { return om->addPredicate(pred("q", 1), &a, 1); }, 1},
      {"membership", [&] { return om->addIsaInfo(o, c, InhMember); }, 1},
      {"known membership", [&] { return om->addIsaInfo(o, c, InhMember); }, 0},
      {"subclass", [&] { return om->addIsaInfo(c, v, InhSubclass); }, 1},
      {"parent link", [&] { return om->addIsaInfo(o, v, InhParent); }, 1},
      {"single value with a fact delta", [&] { return om->addProperty(o, m, nullptr, 0, MtFunc, v); }, 1},
      {"same single value", [&] { return om->addProperty(o, m, nullptr, 0, MtFunc, v); }, 0},
      {"second single value", [&] { return om->addProperty(o, m, nullptr, 0, MtFunc, w); }, 1},
      {"set element", [&] { return om->addProperty(o, m, nullptr, 0, MtSet, v); }, 1},
      {"inheritable value without a fact delta", [&] { return om->addProperty(o, m, nullptr, 0, MtFuncInherit, v); },
       1},
      {"signature", [&] { return om->addProperty(o, m, nullptr, 0, MtFuncSig, v); }, 1},
      {"same signature", [&] { return om->addProperty(o, m, nullptr, 0, MtFuncSig, v); }, 0},
      {"row wider than the largest arity", [&] { return om->addProperty(o, m, args2, 2, MtFunc, v); }, 1},
      {"path with a fact delta", [&] { InternalName r; return om->addPath(c, m, nullptr, 0, MtFunc, r); }, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.insert(), s.answer);
  }
  using Rows = std::vector<std::vector<InternalName>>;
  EXPECT_EQ(rows("delta_p", 1), (Rows{{a}}));
  // The parent link from o to v appears neither here nor in delta_subcl. The object fresh is
  // absent from delta_subcl too, because the new-object flag is off.
  EXPECT_EQ(rows("delta_isa", 2), (Rows{{o, c}}));
  EXPECT_EQ(rows("delta_subcl", 2), (Rows{{c, v}}));
  // A row starts with the method, then the host, then the arguments in order, and ends with the
  // value.
  EXPECT_EQ(rows("delta_0^2", 5), (Rows{{m, o, a, b, v}}));
  EXPECT_EQ(rows("delta_1^0", 3), (Rows{{m, o, v}}));
  // A new set-valued method entry is recorded as a method key.
  EXPECT_EQ(rows("delta_emptyset_1^0", 2), (Rows{{m, o}}));
  Rows functional = rows("delta_0^0", 3);
  // Three inserts without arguments answered 1 under MtFunc, namely v, w and the path, yet only
  // two rows are expected. Just the first is compared in full; the path's object is local to its
  // lambda and cannot be named here.
  ASSERT_EQ(functional.size(), 2u);
  EXPECT_EQ(functional[0], (std::vector<InternalName>{m, o, v}));
  // The facts without a delta predicate are stored all the same.
  EXPECT_EQ(om->isPredicate(pred("q", 1)), 1);
  InternalName stored;
  EXPECT_EQ(om->giveResult(o, m, nullptr, 0, MtFuncInherit, stored), 1);
}

// With the flag set, a new object is recorded in delta_subcl as a pair with itself. The second
// insert of fresh is known and adds no row.
TEST_F(ObjectBaseDelta, NewObjectsAndSetsWithTheFlagsSet) {
  record.newObjFlag = 1;
  InternalName x, again, a = obj("a"), fa;
  ASSERT_EQ(om->enableDeltaPreds(&record), 1);
  using Rows = std::vector<std::vector<InternalName>>;
  EXPECT_EQ(om->addObject(sym("fresh"), x), 1);
  EXPECT_EQ(om->addObject(sym("fresh"), again), 0);
  EXPECT_EQ(om->addObject(sym("f", 1), &a, 1, fa), 1);
  // obj("a") was made before recording started, so only the two new objects count.
  EXPECT_EQ(rows("delta_subcl", 2), (Rows{{x, x}, {fa, fa}}));

  // Making these objects while recording adds pairs of its own, so delta_subcl had to be compared
  // before this point.
  InternalName o = obj("o"), m = obj("m"), v = obj("v"), w = obj("w");
  set<InternalName> vw, vOnly;
  vw.insert(v);
  vw.insert(w);
  vOnly.insert(v);
  EXPECT_EQ(om->addProperty(o, m, nullptr, 0, MtSet, vOnly), 1);
  EXPECT_EQ(om->addProperty(o, m, nullptr, 0, MtSet, vOnly), 0);
  EXPECT_EQ(om->addProperty(o, m, nullptr, 0, MtSet, vw), 1);
  // A set-valued kind without a fact delta: stored, and a change.
  EXPECT_EQ(om->addProperty(o, m, nullptr, 0, MtSetInherit, vw), 1);
  EXPECT_EQ(om->addProperty(o, m, nullptr, 0, MtSetInherit, vw), 0);
  // Only elements that are new get a row: inserting {v, w} after {v} records w alone. The method
  // key below is likewise recorded once, when the entry is made, and not again for later elements.
  EXPECT_EQ(rows("delta_1^0", 3), (Rows{{m, o, v}, {m, o, w}}));
  EXPECT_EQ(rows("delta_emptyset_1^0", 2), (Rows{{m, o}}));
}

}  // namespace tarno

namespace tarno {

// The listing of delta predicates appears only while recording; with no dump
// formatter installed the frames themselves print nothing.
TEST_F(ObjectBaseDelta, ShowDeltasOnlyWhileRecording) {
  // The capture must be in place before the first call, since that call is expected to write
  // nothing at all.
  ChannelCapture text(debugChannel);
  om->showDeltas();
  EXPECT_EQ(text.text(), "");
  om->enableDeltaPreds(&record);
  // The fixture registers eight delta predicates, but delta_z has no arguments and gets no frame
  // until a new z is inserted, which leaves seven to list.
  om->showDeltas();
  // The header, then one line end after each of the seven delta frames.
  EXPECT_EQ(text.text(), "Delta predicate frames:\n\n" + std::string(7, '\n'));
}

}  // namespace tarno
