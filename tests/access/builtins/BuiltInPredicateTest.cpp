// The built-in predicates answered by the access layer over an in-memory
// object base: the dispatcher, "=", "equiv", the type tests, comparisons,
// conversions between strings, numbers and objects, arithmetic atoms and
// the identifiers of rule constants.
#include "access/builtins/BuiltInTestSupport.h"
#include "access/iterators/DummyIterator.h"

namespace tarno {
namespace {

// Most tests here are tables: each argument text becomes an identifier, the atom goes through
// matchBuiltIn or Arithmetic, and the iterator is drained into rows of text to compare. An empty
// row list means an iterator without answers, while "null" means that no iterator came back. The
// central error handler holds the last report, so it is reset before each table case and its id is
// compared afterwards. The constant is the id reported for atoms whose free arguments would leave
// an infinite answer set.
const char* const notSafe = "Answer not safe";

// A predicate is found by its exact name together with its arity, so "Strlen" and "=" with three
// arguments are refused like the unknown "foo". A refusal is a null iterator plus a warning.
TEST_F(BuiltInTest, DispatchRefusesUnknownNamesAndArities) {
  struct Refused {
    std::string name;
    int arity;
  };
  const Refused refused[] = {{"foo", 2}, {"match", 3}, {"match", 5}, {"pmatch", 7}, {"describe", 3},
                             {"=", 3},   {"perl", 3},  {"integer", 2}, {"strcat", 2}, {"Strlen", 2}};
  for (const Refused& r : refused) {
    resetReports();
    std::vector<InternalName> args(static_cast<std::size_t>(r.arity), unbound);
    EXPECT_EQ(call(r.name, args), nullptr) << r.name;
    EXPECT_EQ(lastId(), "UnknownBuiltIn") << r.name;
    EXPECT_EQ(lastMessage(), "Unknown built in predicate " + r.name + " with arity " + std::to_string(r.arity));
    EXPECT_EQ(CentralErrorHandler.Actual().Seriousness(), Error::Warning);
  }
  resetReports();
  InternalName args[2] = {integer(1), integer(1)};
  // A symbol without a text fails earlier than an unknown name, and so has its own report id.
  EXPECT_EQ(access->matchBuiltIn(FSymbol(99999, InternalName::BuiltInSym, 2), args, 2, nullptr), nullptr);
  EXPECT_EQ(lastId(), "UnknownPred");
  EXPECT_EQ(lastMessage(), "No lexical representation for builtin predicate");
}

// The same kind of string constant maps successfully in ConstantsOfRules; here there is no object
// base to hold it, so the answer is 0.
TEST_F(BuiltInTest, WithoutObjectBaseNothingIsAnswered) {
  OMAccess* bare = new OMAccess();
  InternalName args[2] = {integer(1), unbound};
  EXPECT_EQ(bare->matchBuiltIn(builtIn("=", 2), args, 2, nullptr), nullptr);
  InternalName out;
  EXPECT_EQ(bare->mapToInternalName(sym("\"s\"", 0, InternalName::StringValue), out), 0);
  MemoryManager::release(bare);
}

// The dispatcher takes over one reference to the previous iterator, whether it refuses the atom
// ("foo") or answers it ("="). The extra lock lifts the count to 2, so 1 must remain after the
// call and the object can still be inspected.
TEST_F(BuiltInTest, APreviousIteratorIsReleasedOnEveryPath) {
  for (const char* name : {"foo", "="}) {
    DummyIterator* previous = new DummyIterator(nullptr, 0, 0);
    MemoryManager::lock(previous);
    Iterator* answer = call(name, {integer(1), integer(1)}, previous);
    EXPECT_EQ(previous->giveUseCount(), 1) << name;
    EXPECT_NE(answer, previous);
    MemoryManager::release(previous);
    if (answer) MemoryManager::release(answer);
  }
}

// Numbers are equal by value across kinds, and each column keeps its own kind: 3 and #3.0 give the
// row "3,#3". The pair 16777217 and 16777216 would become equal if integers were narrowed to
// float. Two free sides give no rows and a report.
TEST_F(BuiltInTest, EqualityBindsAFreeSideAndComparesNumbersByValue) {
  check({
      {"=", {"X", "5"}, {"5,5"}},
      {"=", {"5", "X"}, {"5,5"}},
      {"=", {"a", "X"}, {"a,a"}},
      {"=", {"3", "#3.0"}, {"3,#3"}},
      {"=", {"#2.5", "#2.5"}, {"#2.5,#2.5"}},
      {"=", {"'a'", "'a'"}, {"'a','a'"}},
      {"=", {"3", "4"}, {}},
      {"=", {"a", "b"}, {}},
      {"=", {"'3'", "3"}, {}},
      {"=", {"16777217", "16777216"}, {}},
      {"=", {"X", "Y"}, {}, "Two"},
  });
  // The message survives from the last table row, because check resets before a case and not after
  // it.
  EXPECT_EQ(lastMessage(), "Got two UndefinedObject as argument");
}

// Unlike "=", this compares kind as well as value, so 3 and #3.0 differ, and a free side yields a
// null iterator instead of a binding.
TEST_F(BuiltInTest, EquivComparesIdentifiersAfterResolvingAnnotatedLiterals) {
  check({
      {"equiv", {"a", "a"}, {"a,a"}},
      {"equiv", {"3", "#3.0"}, {}},
      {"equiv", {"a", "b"}, {}},
      {"equiv", {"X", "5"}, {"null"}, notSafe},
      {"equiv", {"5", "X"}, {"null"}, notSafe},
  });
  EXPECT_EQ(lastMessage(), "Matching arguments describe an infinite set. Unable to compute the answer set.");
  EXPECT_EQ(CentralErrorHandler.Actual().giveNumber(), 110);

  // The node is marked before it is recorded, so the record is made for the marked identifier.
  // "equiv" and "string" then see the recorded text, while "=" compares the node itself and fails.
  InternalName node = obj("node");
  node.makeAnnotatedLiteral();
  documents->annotate(node, str("text"));
  EXPECT_EQ(answer(call("equiv", {node, str("text")})).size(), 1u);
  EXPECT_EQ(answer(call("=", {node, str("text")})), Rows{});
  EXPECT_EQ(answer(call("string", {node})).size(), 1u);
}

// The kind of the identifier decides, not its value: #3.0 is a float although whole. A free
// argument fails without a report.
TEST_F(BuiltInTest, TypeTests) {
  check({
      {"integer", {"3"}, {"3"}},
      {"integer", {"#2.5"}, {}},
      {"integer", {"X"}, {}},
      {"string", {"'s'"}, {"'s'"}},
      {"string", {"''"}, {"''"}},
      {"string", {"a"}, {}},
      {"float", {"#2.5"}, {"#2.5"}},
      {"float", {"#3.0"}, {"#3"}},
      {"float", {"2"}, {}},
      {"float", {"X"}, {}},
  });
}

// Strings and named objects fail silently, even 'a' < 'b'. A free argument also gives no rows, but
// is reported.
TEST_F(BuiltInTest, ComparisonsOrderNumbersOnly) {
  check({
      {"<", {"3", "#4.5"}, {"3,#4.5"}},
      {"<", {"#4.5", "3"}, {}},
      {">", {"16777217", "16777216"}, {"16777217,16777216"}},
      {"<=", {"3", "#3.0"}, {"3,#3"}},
      {">=", {"2", "3"}, {}},
      {">=", {"-1", "-2"}, {"-1,-2"}},
      {"<", {"'a'", "'b'"}, {}},
      {"<", {"a", "3"}, {}},
      {"<", {"X", "3"}, {}, notSafe},
      {">=", {"3", "X"}, {}, notSafe},
  });
}

// Both predicates follow one rule: the value picks the kind of the result, so string2integer turns
// '2.5' into a float and string2float turns '3' into an integer. 2147483648 is too large for an
// integer and becomes a float; 1e39 is too large for a float and fails. A bound second argument is
// compared by value. With a free first argument the number is written out as text.
TEST_F(BuiltInTest, StringsToNumbers) {
  check({
      {"string2integer", {"'42'", "X"}, {"'42',42"}},
      {"string2integer", {"'2.5'", "X"}, {"'2.5',#2.5"}},
      {"string2float", {"'3'", "X"}, {"'3',3"}},
      {"string2integer", {"'12abc'", "X"}, {"'12abc',12"}},
      {"string2integer", {"'#7'", "X"}, {"'#7',7"}},
      {"string2integer", {"' -5'", "X"}, {"' -5',-5"}},
      {"string2integer", {"'16777217'", "X"}, {"'16777217',16777217"}},
      {"string2integer", {"'2147483648'", "X"}, {"'2147483648',#2.1474836e+09"}},
      {"string2float", {"'1e3'", "X"}, {"'1e3',1000"}},
      {"string2integer", {"'abc'", "X"}, {}},
      {"string2integer", {"''", "X"}, {}},
      {"string2float", {"'inf'", "X"}, {}},
      {"string2float", {"'nan'", "X"}, {}},
      {"string2float", {"'information'", "X"}, {}},
      {"string2integer", {"'0x1A'", "X"}, {}},
      {"string2float", {"'1e39'", "X"}, {}},
      {"string2integer", {"'42'", "42"}, {"'42',42"}},
      {"string2integer", {"'5'", "#5.0"}, {"'5',#5"}},
      {"string2integer", {"'16777217'", "16777216"}, {}},
      {"string2integer", {"'42'", "a"}, {}},
      {"string2integer", {"42", "X"}, {"42,42"}},
      {"string2integer", {"X", "42"}, {"'42',42"}},
      {"string2float", {"X", "#2.5"}, {"'#2.5',#2.5"}},
      {"string2integer", {"X", "a"}, {}},
      {"string2integer", {"a", "X"}, {}},
      {"string2integer", {"X", "Y"}, {}},
  });
}

// Text becomes an object name in lower case with the blank as "_", while '3' and '#2.5' become
// numbers. A leading minus or blank, or an empty text, gives no row. The rows print double quotes
// as single ones, hence the doubled quotes around s.
TEST_F(BuiltInTest, StringsToObjects) {
  check({
      {"string2object", {"'Hello World'", "X"}, {"'Hello World',hello_world"}},
      {"string2object", {"'3'", "X"}, {"'3',3"}},
      {"string2object", {"'#2.5'", "X"}, {"'#2.5',#2.5"}},
      {"string2object", {"'-5'", "X"}, {}},
      {"string2object", {"' a'", "X"}, {}},
      {"string2object", {"''", "X"}, {}},
      {"string2object", {"'john'", "john"}, {"'john',john"}},
      {"string2object", {"'john'", "mary"}, {}},
      {"string2object", {"'7'", "7"}, {"'7',7"}},
      {"string2object", {"X", "john"}, {"'john',john"}},
      {"string2object", {"X", "'s'"}, {"''s'','s'"}},
      {"string2object", {"X", "Y"}, {}},
      {"string2object", {"a", "X"}, {}},
  });
  // A content in quotes names the string of that content.
  EXPECT_EQ(answer(call("string2object", {str("\"abc\""), unbound})), Rows{"''abc'','abc'"});
}

struct ArithmeticCase {
  MethodType op;
  std::vector<std::string> args;
  std::vector<std::string> rows;
  std::string report = "OK";
};

// The arguments read as a op b = c, and one free position is solved from the other two: 7 / X = 2
// gives 3.5. A written divisor of 0 is reported, but 7 / X = 0 and 0 * X = 0 just fail, having no
// single finite solution. Integer division cuts toward zero, so -7 by 2 gives -3.
TEST_F(BuiltInTest, ArithmeticAtoms) {
  const ArithmeticCase cases[] = {
      {MtMinus, {"5", "3", "X"}, {"5,3,2"}},
      {MtMinus, {"5", "X", "3"}, {"5,2,3"}},
      {MtMinus, {"X", "3", "2"}, {"5,3,2"}},
      {MtDivide, {"7", "X", "2"}, {"7,#3.5,2"}},
      {MtDivide, {"X", "2", "3"}, {"6,2,3"}},
      {MtDivide, {"7", "2", "X"}, {"7,2,#3.5"}},
      {MtIntDiv, {"7", "2", "X"}, {"7,2,3"}},
      {MtIntDiv, {"-7", "2", "X"}, {"-7,2,-3"}},
      {MtIntDiv, {"-2147483648", "-1", "X"}, {"-2147483648,-1,#2.1474836e+09"}},
      {MtPlus, {"#1.5", "#1.5", "X"}, {"#1.5,#1.5,3"}},
      {MtPlus, {"2147483647", "1", "X"}, {"2147483647,1,#2.1474836e+09"}},
      {MtPlus, {"16777216", "1", "16777217"}, {"16777216,1,16777217"}},
      {MtPlus, {"16777216", "1", "16777216"}, {}},
      {MtTimes, {"3", "4", "12"}, {"3,4,12"}},
      {MtTimes, {"X", "4", "10"}, {"#2.5,4,10"}},
      {MtPlus, {"a", "1", "X"}, {}},
      {MtPlus, {"X", "Y", "3"}, {}, notSafe},
      {MtPlus, {"X", "Y", "Z"}, {}, notSafe},
      {MtDivide, {"4", "0", "X"}, {}, "Division by zero"},
      {MtIntDiv, {"4", "0", "X"}, {}, "Division by zero"},
      {MtDivide, {"X", "0", "3"}, {}, "Division by zero"},
      {MtDivide, {"4", "0", "1"}, {}, "Division by zero"},
      {MtDivide, {"7", "X", "0"}, {}},
      {MtTimes, {"X", "0", "5"}, {}},
      {MtTimes, {"0", "X", "0"}, {}},
  };
  for (const ArithmeticCase& c : cases) {
    resetReports();
    std::vector<InternalName> args = values(c.args);
    EXPECT_EQ(answer(access->Arithmetic(args.data(), 3, c.op)), c.rows) << c.op << " " << c.args[0] << c.args[1];
    EXPECT_EQ(lastId(), c.report) << c.op << " " << c.args[0] << " " << c.args[1];
  }
  // The last case left no report, so the message checked next must come from the new division.
  EXPECT_EQ(CentralErrorHandler.Actual().giveId(), "OK");
  std::vector<InternalName> args = values({"4", "0", "X"});
  answer(access->Arithmetic(args.data(), 3, MtDivide));
  EXPECT_EQ(lastMessage(), "The second argument of operator / was 0. Unable to compute an answer");
  EXPECT_EQ(access->Arithmetic(args.data(), 2, MtPlus), nullptr);
  // "float" of a sum of floats that is whole fails: the sum is an integer.
  args = values({"#1.5", "#1.5", "X"});
  // The iterator is read by hand because the result is needed as an identifier, not as text.
  // Columns count from 1, so 3 is the result.
  Iterator* sum = access->Arithmetic(args.data(), 3, MtPlus);
  ASSERT_TRUE(sum->first());
  EXPECT_EQ(answer(call("float", {sum->atColumn(3)})), Rows{});
  MemoryManager::release(sum);
}

// Numbers carry their value in the symbol's key, a float as its bit pattern. An unseen string is
// accepted, but an unknown object name yields 0.
TEST_F(BuiltInTest, ConstantsOfRules) {
  InternalName out;
  EXPECT_EQ(access->mapToInternalName(FSymbol(42, InternalName::IntegerValue, 0), out), 1);
  EXPECT_EQ(out, integer(42));
  InternalName three = floating(3.0f);
  EXPECT_EQ(access->mapToInternalName(FSymbol(three.getKey(), InternalName::FloatValue, 0), out), 1);
  EXPECT_EQ(out, three);
  EXPECT_EQ(access->mapToInternalName(sym("\"new\"", 0, InternalName::StringValue), out), 1);
  EXPECT_EQ(out, str("new"));
  EXPECT_EQ(access->mapToInternalName(sym("nobody"), out), 0);
  InternalName john = obj("john");
  EXPECT_EQ(access->mapToInternalName(sym("john"), out), 1);
  EXPECT_EQ(out, john);
}

// The one-argument form overwrites its argument. A named object returns 0 and is copied to the
// output unchanged.
TEST_F(BuiltInTest, NumbersAsStrings) {
  InternalName x = integer(42), out;
  EXPECT_EQ(access->Literal2String(x, out), 1);
  EXPECT_EQ(out, str("42"));
  x = floating(2.5f);
  EXPECT_EQ(access->Literal2String(x), 1);
  EXPECT_EQ(x, str("#2.5"));
  x = floating(0.1f);
  EXPECT_EQ(access->Literal2String(x), 1);
  EXPECT_EQ(x, str("#0.1"));
  x = obj("a");
  EXPECT_EQ(access->Literal2String(x, out), 0);
  EXPECT_EQ(out, obj("a"));
}

}  // namespace
}  // namespace tarno
