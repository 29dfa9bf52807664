// Identifiers: order, numbers, printing, predefined keys; key counters.
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/vocabulary/InternalName.h"
#include "objectbase/NameHandler.h"
#include "ValueTestSupport.h"
#include "platform/Containers.h"
#include "runtime/MemoryManager.h"

namespace tarno {
namespace {

using T = InternalName;

// Pins down how an InternalName behaves when it is compared, built from a float, converted to text
// or read as a number, and how NameHandler hands out keys. Most tests loop over a table of cases
// and pass a description, key or value along, so that a failure tells which row broke. Tests that
// expect or rule out error reports put a ReportWatch in place before the calls it observes. The
// helper takes its name by value, so marking the copy leaves the caller's name plain.
T annotated(T name) {
  name.makeAnnotatedLiteral();
  return name;
}

TEST(InternalName, OrderIsKeyThenTypeThenArityThenFlag) {
  struct Case {
    const char* what;
    T a, b;
    int expected;
  };
  // Each row makes one field decide while the more significant ones are equal or overruled: key 4
  // precedes key 5 although the types differ as well. Arity keeps only 8 bits, so 257 becomes 257
  // - 256 = 1 and equals arity 1.
  std::vector<Case> cases = {
      {"default equals UndefinedObject", T(), T::UndefinedObject, 0},
      {"UndefinedObject before UndefinedSet", T::UndefinedObject, T::UndefinedSet, -1},
      {"integer 5 before object 5", T(5, T::IntegerValue, 0), T(5, T::Object, 0), -1},
      {"object 5 after integer 5", T(5, T::Object, 0), T(5, T::IntegerValue, 0), 1},
      {"key is signed", T(-1, T::Object, 0), T(0, T::IntegerValue, 0), -1},
      {"key decides before type", T(4, T::SetFrameName, 0), T(5, T::PredicateSym, 0), -1},
      {"arity is signed", T(7, T::Object, -1), T(7, T::Object, 0), -1},
      {"arity truncated to 8 bits", T(7, T::Object, 257), T(7, T::Object, 1), 0},
      {"plain before annotated", T(9, T::StringValue, 0), annotated(T(9, T::StringValue, 0)), -1},
      {"annotated after plain", annotated(T(9, T::StringValue, 0)), T(9, T::StringValue, 0), 1},
  };
  for (const Case& c : cases) {
    // The result must be exactly -1, 0 or 1; the sign alone is not enough.
    EXPECT_EQ(c.a.comp(c.b), c.expected) << c.what;
    EXPECT_EQ(compare(c.a, c.b), c.expected) << c.what;
    EXPECT_EQ(c.a == c.b, c.expected == 0) << c.what;
    EXPECT_EQ(c.a != c.b, c.expected != 0) << c.what;
    // The order key is a second route to the same ranking. It is reduced to -1, 0 or 1 here so
    // that one expected value serves both, and ties must be ties in both.
    const int byKey = c.a.orderKey() < c.b.orderKey() ? -1 : c.a.orderKey() > c.b.orderKey() ? 1 : 0;
    EXPECT_EQ(byKey, c.expected) << c.what << " (order key)";
  }
}

TEST(InternalName, DictionaryIteratesInIdentifierOrder) {
  // Keys go in unsorted, and key 5 occurs with two types, which makes two separate entries. The
  // numeric key decides first, so o5 precedes o101, which sorting by text would reverse.
  leda_dictionary<T, int> d;
  d.insert(T(103, T::Object, 0), 1);
  d.insert(T(5, T::Object, 0), 2);
  d.insert(T(101, T::Object, 0), 3);
  d.insert(T(5, T::IntegerValue, 0), 4);
  std::vector<std::string> seen;
  for (auto it : d.items()) seen.push_back(d.key(it).asString());
  EXPECT_EQ(seen, (std::vector<std::string>{"i5", "o5", "o101", "o103"}));
}

TEST(InternalName, NumbersFromFloats) {
  struct Case {
    float value;
    T::InternalType requested;
    unsigned type;
    int key;
  };
  // A whole number becomes an IntegerValue even if FloatValue was requested, and -0.0 becomes
  // plain 0. Other values keep their bit pattern as key: 2.5 is 0x40200000, which is 1075838976.
  // Both 2147483648 and -2147483648 are expected to stay floats.
  std::vector<Case> cases = {
      {3.0f, T::FloatValue, T::IntegerValue, 3},
      {3.0f, T::IntegerValue, T::IntegerValue, 3},
      {-7.0f, T::FloatValue, T::IntegerValue, -7},
      {-0.0f, T::FloatValue, T::IntegerValue, 0},
      {2.5f, T::FloatValue, T::FloatValue, 1075838976},
      {2.5f, T::IntegerValue, T::FloatValue, 1075838976},
      {1.5f, T::FloatValue, T::FloatValue, 1069547520},
      {2147483648.0f, T::FloatValue, T::FloatValue, 0x4f000000},
      {-2147483648.0f, T::IntegerValue, T::FloatValue, static_cast<int>(0xcf000000u)},
  };
  for (const Case& c : cases) {
    T n(c.value, c.requested, 0);
    EXPECT_EQ(n.getType(), c.type) << c.value;
    EXPECT_EQ(n.getKey(), c.key) << c.value;
    EXPECT_EQ(n.getArity(), 0);
  }
  // NaN compares unequal even to itself, so it is checked with isnan apart from the table.
  T nan(std::numeric_limits<float>::quiet_NaN(), T::FloatValue, 0);
  EXPECT_EQ(nan.getType(), static_cast<unsigned>(T::FloatValue));
  EXPECT_TRUE(std::isnan(nan.asNumber()));
}

TEST(InternalName, AsNumberOnlyForNumbers) {
  // The value asNumber returns for a name that is not a number. The comparison below is exact,
  // which works because the fractions in the table are exactly representable as floats.
  const float noNumber = -47.474747f;
  struct Case {
    T name;
    float expected;
  };
  std::vector<Case> cases = {
      {T(7, T::IntegerValue, 0), 7.0f},
      {T(2.5f, T::FloatValue, 0), 2.5f},
      {T(-1.25f, T::FloatValue, 0), -1.25f},
      {T(101, T::Object, 0), noNumber},
      {T(101, T::StringValue, 0), noNumber},
      {T(3, T::PredicateSym, 2), noNumber},
      {T(1, T::SetFrameName, 1), noNumber},
      {T(1, T::ParamFrameName, 3), noNumber},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name.asNumber(), c.expected) << c.name.asString();
}

TEST(InternalName, KindPredicates) {
  // The type codes are written as plain numbers, so renumbering the enumeration fails here even if
  // the predicates still use the right enumerators.
  for (int code = 0; code <= 10; ++code) {
    T n(1, static_cast<T::InternalType>(code), 0);
    EXPECT_EQ(n.representsObject(), code == 2 || code == 3 || code == 4 || code == 8) << code;
    EXPECT_EQ(n.isVar(), code == 5 || code == 6) << code;
  }
  T n(1, T::StringValue, 0);
  EXPECT_EQ(n.isAnnotatedLiteral(), 0);
  n.makeAnnotatedLiteral();
  EXPECT_EQ(n.isAnnotatedLiteral(), 1);
}

TEST(InternalName, TextIsTagFollowedByKey) {
  ReportWatch watch;
  struct Case {
    T name;
    const char* text;
  };
  // The text shows neither arity nor annotation: a predicate symbol 4 of arity 2 is just pr4. A
  // float prints its key, not its value, and the key is a signed int, so -1.5 (0xbfc00000) gives
  // -1077936128.
  std::vector<Case> cases = {
      {T(), "o0"},
      {T::UndefinedSet, "s0"},
      {T(101, T::Object, 0), "o101"},
      {T(7, T::IntegerValue, 0), "i7"},
      {T(-3, T::IntegerValue, 0), "i-3"},
      {T(1.5f, T::FloatValue, 0), "#1069547520"},
      {T(-1.5f, T::FloatValue, 0), "#-1077936128"},
      {T(4, T::PredicateSym, 2), "pr4"},
      {T(4, T::FunctionSym, 2), "f4"},
      {T(102, T::StringValue, 0), "z102"},
      {T(9, T::Variable, 0), "v9"},
      {T(9, T::DontCareVariable, 0), "dcv9"},
      {T(9, T::BuiltInSym, 2), "b9"},
      {T(2, T::ParamFrameName, 3), "p2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.name.asString(), c.text);
    std::ostringstream out;
    out << c.name;
    EXPECT_EQ(out.str(), c.text);
  }
  // Each type in the table has a tag of its own, so no UnknownType report may have appeared.
  EXPECT_TRUE(watch.quiet());
}

TEST(InternalName, UnknownTypeIsReportedAndTaggedWithQuestionMark) {
  ReportWatch watch;
  EXPECT_EQ(T::toString(static_cast<T::InternalType>(11)), "?");
  EXPECT_TRUE(watch.saw(T::UnknownType));
  EXPECT_EQ(watch.lastOrigin(), 5);
  EXPECT_EQ(watch.lastNumber(), 5);
  // Forgets the first report; otherwise the last check would pass even if the stream operator
  // reported nothing.
  watch.clear();
  std::ostringstream out;
  out << T(42, static_cast<T::InternalType>(200), 0);
  EXPECT_EQ(out.str(), "?42");
  EXPECT_TRUE(watch.saw(T::UnknownType));
}

TEST(InternalName, StreamInputAndContainerHooksDoNothing) {
  T n(5, T::IntegerValue, 0);
  std::istringstream in("o77");
  in >> n;
  Read(n, in);
  EXPECT_EQ(n, T(5, T::IntegerValue, 0));
  EXPECT_EQ(in.str(), "o77");
  // Unlike operator<<, the Print hook writes nothing at all.
  std::ostringstream out;
  Print(n, out);
  EXPECT_EQ(out.str(), "");
}

TEST(InternalName, PredefinedIdentifiersHaveFixedKeys) {
  struct Case {
    const T& name;
    int key;
    int arity;
  };
  // The keys run without gaps from 10 to 46, below 101, where a NameHandler starts its object
  // keys, so a generated object key cannot match one of these.
  std::vector<Case> cases = {
      {T::get, 10, 0},           {T::url, 11, 0},
      {T::nilsym, 12, 0},        {T::parse, 13, 0},
      {T::parseUnary, 14, 1},    {T::parseBinary, 15, 2},
      {T::parseTernary, 16, 3},  {T::parseQuaternary, 17, 5},
      {T::references, 18, 0},    {T::ordering, 19, 0},
      {T::xml, 20, 0},           {T::sgml, 21, 0},
      {T::prolog, 22, 0},        {T::dtd, 23, 0},
      {T::SGMLtag, 24, 0},       {T::SGMLnode, 25, 0},
      {T::SGMLattr, 26, 0},      {T::SGMLsubelem, 27, 0},
      {T::SGMLelemcontents, 28, 0}, {T::SGMLcard, 29, 0},
      {T::SGMLattrtype, 30, 0},  {T::StringType, 31, 0},
      {T::NumericType, 32, 0},   {T::LiteralType, 33, 0},
      {T::ObjectType, 34, 0},    {T::funcDataSym, 35, 0},
      {T::setDataSym, 36, 0},    {T::funcSignatureSym, 37, 0},
      {T::setSignatureSym, 38, 0}, {T::funcInheritSym, 39, 0},
      {T::setInheritSym, 40, 0}, {T::attrDataSym, 41, 0},
      {T::attrInheritSym, 42, 0}, {T::attrSignatureSym, 43, 0},
      {T::selfSym, 44, 0},       {T::rootSym, 45, 0},
      {T::textMethod, 46, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.name.getKey(), c.key);
    EXPECT_EQ(c.name.getType(), static_cast<unsigned>(T::Object)) << c.key;
    EXPECT_EQ(c.name.getArity(), c.arity) << c.key;
    EXPECT_EQ(c.name.isAnnotatedLiteral(), 0) << c.key;
  }
  // Both undefined names have key 0 and differ by type and arity, so they are not equal to each
  // other.
  EXPECT_EQ(T::UndefinedSet, T(0, T::SetFrameName, 1));
  EXPECT_EQ(T::UndefinedObject, T(0, T::Object, 0));
}

TEST(NameHandler, CountersStartAfterReservedKeysAndRestartOnReset) {
  NameHandler* keys = new NameHandler;
  // Object, set and parameter keys are counted separately: after two set keys the first parameter
  // key is still 1. Sets start at 1 because key 0 belongs to UndefinedSet.
  EXPECT_EQ(keys->giveObjectKey(), 101);
  EXPECT_EQ(keys->giveObjectKey(), 102);
  EXPECT_EQ(keys->giveSetKey(), 1);
  EXPECT_EQ(keys->giveSetKey(), 2);
  EXPECT_EQ(keys->giveParameterKey(), 1);
  keys->reset();
  EXPECT_EQ(keys->giveObjectKey(), 101);
  EXPECT_EQ(keys->giveSetKey(), 1);
  EXPECT_EQ(keys->giveParameterKey(), 1);
  MemoryManager::release(keys);
}

// Each object base owns its counters: a second one, or clearing one, leaves
// the keys of the other alone.
TEST(NameHandler, CountersBelongToOneObjectBase) {
  NameHandler* first = new NameHandler;
  // Moves the first handler's object and set counters on by one, so that a shared counter would
  // show up as 102 in the second handler.
  first->giveObjectKey();
  first->giveSetKey();
  NameHandler* second = new NameHandler;
  EXPECT_EQ(second->giveObjectKey(), 101);
  EXPECT_EQ(first->giveObjectKey(), 102);
  second->reset();
  // If the reset of the second handler reached this one, the answer would be 1 again, not 2.
  EXPECT_EQ(first->giveSetKey(), 2);
  EXPECT_EQ(first->giveParameterKey(), 1);
  MemoryManager::release(first);
  MemoryManager::release(second);
}

}  // namespace
}  // namespace tarno
