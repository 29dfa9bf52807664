// Storing facts through the access layer: the answers of each insert, the
// subclass-cycle rule, equalities, numbers, arithmetic paths and the trace.
#include <climits>
#include <functional>

#include "access/AccessTestSupport.h"
#include "access/Trigger.h"
#include "runtime/FLSysString.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

using testing::Capture;
using testing::HandlerState;
using testing::shownError;

}  // namespace

// Tests here put a Capture on debugChannel, run inserts through the access layer and compare the
// captured text with joined entry() strings. The number and order of the trace entries therefore
// count as much as their wording.
class Insert : public AccessTest {
 protected:
  // Switches tracing on (with "all" when asked) through the command.
  void trace(bool all) {
    // The word is created even when it is not appended, so the single release at the end balances
    // the new on both paths.
    ArgList args;
    FLSysString* word = new FLSysString("all");
    if (all) args.append(word);
    access->debugOn(&args);
    MemoryManager::release(word);
  }
  // The trace entry of one inserted text.
  static std::string entry(const std::string& fact) { return "\ninsert :   " + fact + "\n"; }
};

// An insert answers 1 for a new fact and 0 for one already stored. Plain tracing skips the 0
// answers, so the three inserts of the first part leave two entries.
TEST_F(Insert, MethodFactsAnswerWhetherTheyAreNewAndAreTraced) {
  HandlerState handler;
  Capture debug(debugChannel);
  trace(false);
  EXPECT_EQ(access->insertProp(obj("peter"), obj("age"), nullptr, 0, MtFunc, integer(30)), 1);
  EXPECT_EQ(access->insertProp(obj("peter"), obj("age"), nullptr, 0, MtFunc, integer(30)), 0);
  InternalName args[2] = {integer(1), str("x y")};
  // Arguments stand in @(...) between the method and the arrow, numbers bare and strings quoted.
  // The inheritable kind shows only in its arrow, *-> instead of ->.
  EXPECT_EQ(access->insertProp(obj("p"), obj("m"), args, 2, MtFuncInherit, obj("v")), 1);
  EXPECT_EQ(debug.text(), entry("peter[age->30]") + entry("p[m@(1,\"x y\")*->v]"));

  // With "all" an insert that stored nothing is traced too.
  debug.clear();
  // The fact has been stored since the start of the test, so this insert answers 0. Without "all"
  // the capture would stay empty.
  trace(true);
  access->insertProp(obj("peter"), obj("age"), nullptr, 0, MtFunc, integer(30));
  EXPECT_EQ(debug.text(), entry("peter[age->30]"));

  // Off: nothing; "all" alone without tracing traces nothing either.
  debug.clear();
  // The value 31 differs from the stored 30, so the silence comes from debugOff and not from the
  // fact being a duplicate.
  access->debugOff();
  access->insertProp(obj("peter"), obj("age"), nullptr, 0, MtFunc, integer(31));
  EXPECT_EQ(debug.text(), "");
}

TEST_F(Insert, TraceArrowsOfEveryKind) {
  HandlerState handler;
  Capture debug(debugChannel);
  trace(false);
  // Indexed by the numeric MethodType, so the strings must stand in enum order and reach as far as
  // MtAttrSig. A kind added in the middle of the enum would shift the arrows after it.
  const char* arrows[] = {"->", "->>", "@->>", "*->", "*->>", "@*->>", "=>", "=>>", "@=>>"};
  for (int type = MtFunc; type <= MtAttrSig; ++type) {
    debug.clear();
    // The kind's number is part of the method name, so no insert repeats an earlier fact. A
    // repeated one would answer 0 and leave no entry to compare.
    access->insertProp(obj("h"), obj("m" + std::to_string(type)), nullptr, 0, static_cast<MethodType>(type),
                       obj("v"));
    EXPECT_EQ(debug.text(), entry("h[m" + std::to_string(type) + arrows[type] + "v]"));
  }
}

// A set is answered and traced as a whole. With {a} stored, inserting {a,b,c} answers 1 because b
// and c are new, and the trace lists a again along with them. Inserting {a,b,c} once more adds
// nothing, so it answers 0 and stays silent.
TEST_F(Insert, SetValuedFactsTraceEveryMember) {
  HandlerState handler;
  Capture debug(debugChannel);
  trace(false);
  set<InternalName> first;
  first.insert(obj("a"));
  EXPECT_EQ(access->insertProp(obj("h"), obj("kids"), nullptr, 0, MtSet, first), 1);
  debug.clear();
  set<InternalName> three;
  for (const char* name : {"a", "b", "c"}) three.insert(obj(name));
  EXPECT_EQ(access->insertProp(obj("h"), obj("kids"), nullptr, 0, MtSet, three), 1);
  EXPECT_EQ(debug.text(), entry("h[kids->>a]") + entry("h[kids->>b]") + entry("h[kids->>c]"));
  debug.clear();
  EXPECT_EQ(access->insertProp(obj("h"), obj("kids"), nullptr, 0, MtSet, three), 0);
  EXPECT_EQ(debug.text(), "");
}

// insertPath looks for the value of a method on its host. A stored value comes back in result with
// answer 0; where there is none, a new object is made, handed out in result and answered with 1.
TEST_F(Insert, PathsGiveTheStoredOrANewObject) {
  HandlerState handler;
  Capture debug(debugChannel);
  fact("peter", "father", "john");
  // Tracing needs "all" here because the first path finds a stored value and answers 0, which
  // plain tracing would leave out.
  trace(true);
  InternalName result;
  EXPECT_EQ(access->insertPath(obj("peter"), obj("father"), nullptr, 0, MtFunc, result), 0);
  EXPECT_EQ(result, obj("john"));
  // A path entry puts the result straight after the path with no separator: "peter.father"
  // followed by "john" reads peter.fatherjohn.
  EXPECT_EQ(debug.text(), entry("peter.fatherjohn"));
  debug.clear();
  EXPECT_EQ(access->insertPath(obj("peter"), obj("mother"), nullptr, 0, MtFunc, result), 1);
  EXPECT_NE(result, unbound);
  // The name of a newly made object is not fixed by the test, so its text is taken from result
  // itself.
  EXPECT_EQ(debug.text(), entry("peter.mother" + text(result)));
  debug.clear();
  // The inheritable set kind joins host and method with !! instead of a dot, and the argument list
  // follows the method, before the result.
  InternalName arg = integer(2);
  access->insertPath(obj("a"), obj("b"), &arg, 1, MtSetInherit, result);
  EXPECT_EQ(debug.text(), entry("a!!b@(2)" + text(result)));
}

// Arithmetic paths compute as rule bodies do.
TEST_F(Insert, ArithmeticPaths) {
  // One row is the computation a op b. A computed value answers 0, since nothing is stored for it;
  // a refused one answers -1, leaves the integer 0 in result and writes its message to the error
  // channel.
  struct Case {
    MethodType op;
    InternalName a, b;
    int answer;
    InternalName result;
    std::string errors;
  };
  // This message serves operands that are not numbers, such as the string "1", and also a product
  // too large for a float, such as 3e38 * 3e38.
  const std::string wrongArgs = shownError(
      "got invalid arguments for arithmetic expression while object insertion, \n therefore object insertion is "
      "aborted");
  const std::string byZero =
      shownError("The second argument of operator / was 0,\ntherefore object insertion is aborted");
  // Integer division truncates toward zero, so -7 by 2 gives -3 and not -4. MtDivide gives 3.5 for
  // 7 and 2, but whole results become integers: 6 by 2 gives 3, and 1.5 + 1.5 gives 3 as well.
  // Integer results outside the int range turn into reals instead of wrapping: INT_MAX + 1, and
  // INT_MIN by -1, both give 2147483648.0.
  const std::vector<Case> cases = {
      {MtTimes, integer(6), integer(7), 0, integer(42), ""},
      {MtPlus, integer(2), integer(-5), 0, integer(-3), ""},
      {MtMinus, integer(2), integer(5), 0, integer(-3), ""},
      {MtIntDiv, integer(7), integer(2), 0, integer(3), ""},
      {MtIntDiv, integer(-7), integer(2), 0, integer(-3), ""},
      {MtDivide, integer(7), integer(2), 0, real(3.5f), ""},
      {MtDivide, integer(6), integer(2), 0, integer(3), ""},
      {MtPlus, real(1.5f), real(1.5f), 0, integer(3), ""},
      {MtPlus, integer(INT_MAX), integer(1), 0, real(2147483648.0f), ""},
      {MtIntDiv, integer(INT_MIN), integer(-1), 0, real(2147483648.0f), ""},
      {MtTimes, integer(65536), integer(65536), 0, real(4294967296.0f), ""},
      {MtIntDiv, integer(7), integer(0), -1, integer(0), byZero},
      {MtDivide, real(1.0f), integer(0), -1, integer(0), byZero},
      {MtPlus, str("1"), integer(2), -1, integer(0), wrongArgs},
      {MtPlus, obj("a"), integer(2), -1, integer(0), wrongArgs},
      {MtTimes, real(3e38f), real(3e38f), -1, integer(0), wrongArgs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(c.a) + " " + std::to_string(c.op) + " " + text(c.b));
    // Handler state and capture are made anew for each row, so a message from one computation
    // cannot show up in the comparison of the next.
    HandlerState handler;
    Capture errors(errorChannel);
    // No row expects this object, so a call that left result untouched would be noticed. It
    // matters most for the refused rows, which must overwrite it with 0.
    InternalName result = obj("before");
    EXPECT_EQ(access->insertPath(c.a, c.b, nullptr, 0, c.op, result), c.answer);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(errors.text(), c.errors);
  }
}

// A successful computation answers 0 and so counts as an insert that stored nothing, which plain
// tracing skips. The failing one answers -1 and is traced without "all".
TEST_F(Insert, ArithmeticIsTracedOnlyWithAllUnlessItFailed) {
  HandlerState handler;
  Capture debug(debugChannel), errors(errorChannel);
  trace(false);
  InternalName result;
  access->insertPath(integer(6), integer(7), nullptr, 0, MtTimes, result);
  EXPECT_EQ(debug.text(), "");
  access->insertPath(integer(6), integer(0), nullptr, 0, MtIntDiv, result);
  EXPECT_EQ(debug.text(), entry("6???00"));
}

// The kind decides the infix of the entry, and the repeated membership leaves none, so four
// inserts give three entries. At the end peter : person :: being is stored, and being : peter
// closes a loop through a membership; it is still accepted with 1.
TEST_F(Insert, IsaFactsAndTheirTrace) {
  HandlerState handler;
  Capture debug(debugChannel);
  trace(false);
  EXPECT_EQ(access->insert(obj("peter"), obj("person"), InhMember), 1);
  EXPECT_EQ(access->insert(obj("peter"), obj("person"), InhMember), 0);
  EXPECT_EQ(access->insert(obj("person"), obj("being"), InhSubclass), 1);
  EXPECT_EQ(access->insert(obj("leaf"), obj("tree"), InhParent), 1);
  EXPECT_EQ(debug.text(), entry("peter:person") + entry("person::being") + entry("leaf child tree"));
  // A membership never looks for cycles.
  EXPECT_EQ(access->insert(obj("being"), obj("peter"), InhMember), 1);
}

TEST_F(Insert, SubclassCyclesMakeTheirClassesOneObject) {
  // x :: x stores nothing.
  EXPECT_EQ(access->insert(obj("x"), obj("x"), InhSubclass), 0);
  // Only the direct match can show that no link was stored. The closure match would give x,x
  // anyway, because subclassing is reflexive there.
  EXPECT_EQ(rows(access->matchSpec(obj("x"), unbound, InhSubclass, nullptr)), std::vector<std::string>{});

  // a :: b :: c, then c :: a: the three become one, the smallest survives.
  const InternalName a = obj("a"), b = obj("b"), c = obj("c"), d = obj("d");
  // The cycle consists of the classes that lie both above a and below c. Above a are a, b and c;
  // below c are a, b, c and d. The shared ones are a, b and c, which is why d must keep its own
  // name.
  EXPECT_EQ(access->insert(a, b, InhSubclass), 1);
  EXPECT_EQ(access->insert(b, c, InhSubclass), 1);
  EXPECT_EQ(access->insert(d, c, InhSubclass), 1);
  EXPECT_EQ(access->insert(c, a, InhSubclass), 1);
  // The closing insert answered 1, yet no link from c to a is stored. Its effect is the equality
  // of the classes.
  EXPECT_EQ(rows(access->matchSpec(c, a, InhSubclass, nullptr)), std::vector<std::string>{});
  access->makeEqual();
  InternalName survivor;
  // The variable c still holds the old internal name. The merge shows only when the symbol is
  // looked up again and now gives a.
  ASSERT_TRUE(om->mapToInternalName(sym("c"), survivor));
  EXPECT_EQ(survivor, a);
  ASSERT_TRUE(om->mapToInternalName(sym("b"), survivor));
  EXPECT_EQ(survivor, a);
  // d was below the cycle, not on it.
  ASSERT_TRUE(om->mapToInternalName(sym("d"), survivor));
  EXPECT_EQ(survivor, d);
  // Inserting the cycle again changes nothing.
  EXPECT_EQ(access->insert(a, a, InhSubclass), 0);
}

// This is the shortest cycle, with no class between its ends. Both ends must themselves be among
// the merged classes for it to work.
TEST_F(Insert, TwoClassesInBothDirectionsBecomeOne) {
  const InternalName a = obj("a"), b = obj("b");
  EXPECT_EQ(access->insert(a, b, InhSubclass), 1);
  EXPECT_EQ(access->insert(b, a, InhSubclass), 1);
  access->makeEqual();
  InternalName survivor;
  ASSERT_TRUE(om->mapToInternalName(sym("b"), survivor));
  EXPECT_EQ(survivor, a);
}

TEST_F(Insert, PredicatesAndTheBuiltInEquality) {
  HandlerState handler;
  Capture debug(debugChannel), errors(errorChannel);
  trace(false);
  InternalName args[2] = {obj("a"), integer(3)};
  EXPECT_EQ(access->insert(pred("p", 2), args, 2), 1);
  EXPECT_EQ(access->insert(pred("p", 2), args, 2), 0);
  // A predicate without arguments takes a null array with length 0, and its trace is the bare name
  // without brackets.
  EXPECT_EQ(access->insert(pred("q", 0), nullptr, 0), 1);
  EXPECT_FALSE(access->predIsEmpty(pred("p", 2)));
  EXPECT_EQ(debug.text(), entry("p(a,3)") + entry("q"));

  // "=" equates its sides; refused equalities answer 0; other built-ins
  // store nothing and are traced only with "all".
  debug.clear();
  InternalName same[2] = {obj("x"), obj("y")};
  EXPECT_EQ(access->insert(builtIn("=", 2), same, 2), 1);
  // Two different numbers cannot become one object, so the equality is refused with 0 and leaves
  // no entry in the plain trace.
  InternalName numbers[2] = {integer(1), integer(2)};
  EXPECT_EQ(access->insert(builtIn("=", 2), numbers, 2), 0);
  EXPECT_EQ(access->insert(builtIn("<", 2), numbers, 2), 0);
  EXPECT_EQ(debug.text(), entry("=(x,y)"));
  debug.clear();
  trace(true);
  EXPECT_EQ(access->insert(builtIn("<", 2), numbers, 2), 0);
  EXPECT_EQ(debug.text(), entry("<(1,2)"));
  // Still empty after two inserts into it: a built-in other than "=" keeps no facts.
  EXPECT_EQ(access->predIsEmpty(builtIn("<", 2)), 1);
}

TEST_F(Insert, ObjectsOfSymbolsTermsAndNumbers) {
  HandlerState handler;
  Capture debug(debugChannel);
  trace(false);
  InternalName result;
  EXPECT_EQ(access->insert(sym("anna"), nullptr, 0, result), 1);
  EXPECT_EQ(result, obj("anna"));
  InternalName args[2] = {integer(1), obj("anna")};
  EXPECT_EQ(access->insert(sym("f", 2), args, 2, result), 1);
  InternalName again;
  // The answer goes into a second variable, so the comparison below proves that the lookup
  // delivered the stored term and not a leftover value.
  EXPECT_EQ(access->insert(sym("f", 2), args, 2, again), 0);
  EXPECT_EQ(again, result);
  EXPECT_EQ(debug.text(), entry("anna") + entry("f(1,anna)"));

  // A number symbol is the number itself; with arguments nothing happens.
  debug.clear();
  // A number needs no entry in the object base, so it answers 0 and is not traced, though result
  // is set to 5.
  EXPECT_EQ(access->insert(FSymbol(5, InternalName::IntegerValue, 0), nullptr, 0, result), 0);
  EXPECT_EQ(result, integer(5));
  const InternalName before = result;
  // With arguments result must stay at 5 and not become 9: the call leaves the caller's variable
  // alone.
  EXPECT_EQ(access->insert(FSymbol(9, InternalName::IntegerValue, 0), args, 2, result), 0);
  EXPECT_EQ(result, before);
  EXPECT_EQ(debug.text(), "");
}

}  // namespace tarno

namespace tarno {

// The access layer's own calls go through its virtual operations, so that
// the document layer's access layers take part with their overrides.
class CountingAccess : public OMAccess {
 public:
  using OMAccess::OMAccess;
  // Declaring this overload hides the other match overloads of OMAccess for calls made through a
  // CountingAccess, and the same holds for insertProp and makeEqual below. Calls from inside
  // OMAccess still reach the overrides by virtual dispatch.
  Iterator* match(const InternalName& object, const InternalName& cls, InheritanceType kind,
                  Iterator* previous) override {
    ++closureMatches;
    return OMAccess::match(object, cls, kind, previous);
  }
  int insertProp(const InternalName& host, const InternalName& method, InternalName* args, int n, MethodType type,
                 const InternalName& value) override {
    ++inserts;
    return OMAccess::insertProp(host, method, args, n, type, value);
  }
  int makeEqual(const InternalName& a, const InternalName& b, int& changed) override {
    ++equalities;
    return OMAccess::makeEqual(a, b, changed);
  }
  // Records one trigger as a collecting search does.
  void collect(const Trigger& trigger) {
    // The list is made on the first recorded trigger, so collect needs no preparation.
    if (!triggerList) triggerList = new leda_list<Trigger>();
    triggerList->append(trigger);
  }
  int closureMatches = 0, inserts = 0, equalities = 0;
};

TEST_F(Insert, OwnCallsAreVirtual) {
  auto* counting = new CountingAccess(om);
  counting->insert(obj("a"), obj("b"), InhSubclass);
  // The one closure match is the cycle test, which finds nothing in an empty hierarchy.
  EXPECT_EQ(counting->closureMatches, 1);
  counting->insert(obj("b"), obj("a"), InhSubclass);
  EXPECT_EQ(counting->closureMatches, 4);  // the cycle test and the two sets of equalizePath
  // Two classes on the cycle need a single equality to become one.
  EXPECT_EQ(counting->equalities, 1);

  // Recorded triggers are inserted through insertProp, each with its own
  // copy of the arguments, and counted as successes.
  auto* args = new InternalName[1]{integer(1)};
  Trigger trigger(obj("o"), obj("m"), args, 1, MtFunc, integer(5));
  counting->collect(trigger);
  counting->collect(trigger);
  counting->insertTriggerList();
  // The counter counts calls, so the second trigger is included although it states the same fact
  // as the first.
  EXPECT_EQ(counting->inserts, 2);
  EXPECT_EQ(counting->clearSuccess(), 1);
  counting->insertTriggerList();  // the list is gone: nothing more
  EXPECT_EQ(counting->inserts, 2);
  MemoryManager::release(counting);
}

TEST(AccessRecords, TextsOfTheStaticRecords) {
  struct Case {
    // Held by reference, so the checks read the static record itself and not a copy of it.
    const Error& record;
    int number;
    const char* id;
    const char* message;
    const char* place;
  };
  // The texts are compared exactly, spelling and trailing blanks included. The last two records
  // share number 22 and the same id, so only the message tells them apart.
  const Case cases[] = {
      {OMAccess::WrongMetType, 20, "WrongMetType", "Wrong MethodType used, NULL pointer returnd as result ",
       "OMAccess::match "},
      {OMAccess::WrongInhType, 21, "WrongInhType", "Wrong InheritanceType used, NULL pointer returnd as result ",
       "OMAccess::match "},
      {OMAccess::DivisionByZero, 111, "Division by zero",
       "The second argument of operator / was 0. Unable to compute an answer", "OMAccess::Arithmetic"},
      {OMAccess::UnknownIterType, 22, "UnknownIterType",
       "Got pointer of  unknown iterator type to reinitialise, given pointer is deleted and new pointer of known "
       "type is created",
       "OMAccess::match "},
      {OMAccess::AxisWithArgs, 22, "UnknownIterType",
       "Arguments are not allowed when Axis is used, Unable to compute an Answer", "OMAccess::match "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.record.giveOrigin(), 6);
    EXPECT_EQ(c.record.giveNumber(), c.number);
    EXPECT_EQ(c.record.Seriousness(), Error::RealError);
    EXPECT_EQ(c.record.giveId(), c.id);
    EXPECT_EQ(c.record.giveMessage(), c.message);
    EXPECT_EQ(c.record.givePlace(), c.place);
    EXPECT_EQ(c.record.giveHint(), "");
  }
}

// A position left undefined by a step that was refused (a path the object
// base does not make, reported there) names no object: nothing is stored.
TEST_F(Insert, FactsAboutNoObjectAreNotStored) {
  const InternalName a = obj("a"), m = obj("m");
  InternalName none[1] = {unbound};
  set<InternalName> withNone;
  // One undefined member refuses the whole set. The valid member a is not stored either, as the
  // empty MtSet match further down shows.
  withNone.insert(a);
  withNone.insert(unbound);
  set<InternalName> plain;
  plain.insert(a);
  InternalName result = unbound;
  struct Case {
    const char* what;
    // Wrapping the calls lets different overloads share one table. Each runs only when the loop
    // calls it, and the two that hand out an object write to the same result by reference.
    std::function<int()> insert;
  };
  const std::vector<Case> cases = {
      {"host", [&] { return access->insertProp(unbound, m, nullptr, 0, MtFunc, a); }},
      {"method", [&] { return access->insertProp(a, unbound, nullptr, 0, MtFunc, a); }},
      {"argument", [&] { return access->insertProp(a, m, none, 1, MtFunc, a); }},
      {"value", [&] { return access->insertProp(a, m, nullptr, 0, MtFunc, unbound); }},
      {"host of a set", [&] { return access->insertProp(unbound, m, nullptr, 0, MtSet, plain); }},
      {"member of a set", [&] { return access->insertProp(a, m, nullptr, 0, MtSet, withNone); }},
      {"host of a path", [&] { return access->insertPath(unbound, m, nullptr, 0, MtFunc, result); }},
      {"object of a class", [&] { return access->insert(unbound, a, InhMember); }},
      {"class", [&] { return access->insert(a, unbound, InhSubclass); }},
      {"predicate argument", [&] { return access->insert(pred("p", 1), none, 1); }},
      {"function term argument", [&] { return access->insert(sym("f", 1), none, 1, result); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.insert(), 0);
  }
  // Neither the refused path nor the refused term put an object into result.
  EXPECT_EQ(result, unbound);
  // In a match unbound means a free position, while in an insert it names nothing. Three free
  // positions cover host, method and value, so the search would find any fact without arguments.
  InternalName anyFact[3] = {unbound, unbound, unbound};
  EXPECT_EQ(rows(access->match(MtFunc, anyFact, 3, nullptr)), std::vector<std::string>{});
  EXPECT_EQ(rows(access->match(MtSet, anyFact, 3, nullptr)), std::vector<std::string>{});
  EXPECT_EQ(rows(access->match(unbound, unbound, InhMember, nullptr)), std::vector<std::string>{});
  EXPECT_EQ(rows(access->match(unbound, unbound, InhSubclass, nullptr)), std::vector<std::string>{});
  EXPECT_EQ(rows(access->match(pred("p", 1), none, 1, nullptr)), std::vector<std::string>{});
  // The same facts about objects are stored.
  EXPECT_EQ(access->insertProp(a, m, nullptr, 0, MtFunc, a), 1);
  // The single row comes from the insert just above, so the refusals were due to the undefined
  // positions and not to the objects used.
  EXPECT_EQ(rows(access->match(MtFunc, anyFact, 3, nullptr)), std::vector<std::string>{"a,m,a"});
}

}  // namespace tarno
