// The six aggregates, their empty inputs, exact sums and the error line.
#include <gtest/gtest.h>

#include "evaluation/algebra/AlgebraTestSupport.h"
#include "evaluation/algebra/Aggregation.h"
#include "evaluation/algebra/Operand2.h"
#include "support/ChannelCapture.h"

namespace tarno {
namespace {

// Runs the aggregation operator on small relations built from literal rows and compares what it
// returns, as text, with the expected lines. Most cases go through one helper, which builds the
// operator, computes, releases the input and renders the result, so each call needs a freshly made
// relation. In a rendered line the aggregated value is the key before the colon and the group's
// values follow it. Cases about a missing aggregated variable or missing input call the operator
// directly. The trace flag is shared by all operators and is switched off again after each
// listing.
InternalName decimal(float value) { return InternalName(value, InternalName::FloatValue, 0); }

// Aggregates variable 1 of rows over (1, 2), grouped by `groups`.
std::vector<std::string> aggregate(const std::string& name, std::initializer_list<int> groups, Operand* input) {
  Aggregation op("aggregation", 1, name, var(1), vars(groups));
  leda_list<Operand*> inputs(input);
  auto result = held(op.compute(inputs, nullptr));
  // Gives back the caller's reference before the result is read, so the result has to stand
  // without its input.
  MemoryManager::release(input);
  return contents(*result);
}

using Lines = std::vector<std::string>;

TEST(AggregationTest, WithoutGroups) {
  struct Case {
    const char* name;
    Lines onValues;  // over 1, 2 and an object
    Lines onEmpty;
  };
  // The object o30 adds nothing to the sum but is counted: avg is 3 / 3 = 1, not 3 / 2 = 1.5. On
  // empty input sum and count still answer 0, while the others give no line at all.
  Case cases[] = {{"min", {"i1:"}, {}},          {"max", {"i2:"}, {}},      {"sum", {"i3:"}, {"i0:"}},
                  {"avg", {"i1:"}, {}},          {"count", {"i3:"}, {"i0:"}}, {"nest", {"o0:"}, {}}};
  for (const Case& c : cases) {
    Operand* values =
        relation({1, 2}, {{obj(1), {num(1), num(0)}}, {obj(1), {num(2), num(0)}}, {obj(2), {obj(30), num(0)}}});
    EXPECT_EQ(aggregate(c.name, {}, values), c.onValues) << c.name;
    EXPECT_EQ(aggregate(c.name, {}, relation({1, 2}, {})), c.onEmpty) << c.name;
    // A body cut short to an Operand2 without pattern counts as empty.
    EXPECT_EQ(aggregate(c.name, {}, new Operand2()), c.onEmpty) << c.name;
  }
}

TEST(AggregationTest, NumbersKeepTheirKindAndSumsAreExact) {
  struct Case {
    const char* name;
    std::vector<InternalName> values;
    InternalName expected;
  };
  // A float cannot tell 16777217 from 16777216, so these cases fail if integers pass through one.
  // A result turns into a float only when it must: 3 / 2 gives 1.5 but 6 / 2 stays the integer 3,
  // and 4000000000 exceeds a 32-bit int.
  Case cases[] = {
      {"avg", {num(1), num(2)}, decimal(1.5f)},
      {"avg", {num(2), num(4)}, num(3)},
      {"sum", {num(16777216), num(1)}, num(16777217)},
      {"max", {num(16777216), num(16777217)}, num(16777217)},
      {"min", {num(16777217), num(16777216)}, num(16777216)},
      {"sum", {decimal(0.5f), num(2)}, decimal(2.5f)},
      {"min", {decimal(2.5f), num(3)}, decimal(2.5f)},
      {"sum", {num(2000000000), num(2000000000)}, decimal(4e9f)},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<InternalName, Row>> rows;
    int i = 0;
    // The running number in column 2 keeps the rows distinct, so the two equal values 2000000000
    // cannot fall together as one row under the same key.
    for (const InternalName& value : c.values) rows.push_back({undef(), {value, num(i++)}});
    EXPECT_EQ(aggregate(c.name, {}, relation({1, 2}, rows)), Lines{c.expected.asString() + ":"}) << c.name;
  }
}

TEST(AggregationTest, GroupsAreFiledUnderTheirValues) {
  // Builds a new relation on each call, because aggregate() releases the one it is given.
  auto input = [] {
    return relation({1, 2}, {{obj(1), {num(1), obj(20)}},
                             {obj(1), {num(5), obj(20)}},
                             {obj(2), {num(1), obj(21)}},
                             {obj(3), {num(1), obj(21)}}});
  };
  EXPECT_EQ(aggregate("min", {2}, input()), (Lines{"i1: o20", "i1: o21"}));
  // The row (1, o21), filed under two keys (two hosts), counts twice.
  EXPECT_EQ(aggregate("count", {2}, input()), (Lines{"i2: o20", "i2: o21"}));
  // Lines come in key order, so o21 with 1 + 1 = 2 precedes o20 with 1 + 5 = 6.
  EXPECT_EQ(aggregate("sum", {2}, input()), (Lines{"i2: o21", "i6: o20"}));
  EXPECT_EQ(aggregate("nest", {2}, input()), (Lines{"o0: o20", "o0: o21"}));
  // A group variable the body lacks.
  EXPECT_EQ(aggregate("nest", {7}, input()), Lines{});
  // No line, not i0: a missing group variable is treated differently from an empty input without
  // groups.
  EXPECT_EQ(aggregate("count", {7}, input()), Lines{});
}

TEST(AggregationTest, EveryRowUnderEveryKeyCounts) {
  // (2, 0) under the hosts 1 and 2 and (2, 1) under 3: three rows.
  const std::pair<const char*, Lines> cases[] = {
      {"count", {"i3:"}}, {"sum", {"i6:"}}, {"avg", {"i2:"}}, {"max", {"i2:"}}};
  // Were the repeated row (2, 0) counted once, count would give 2 and sum 4; avg and max would be
  // 2 either way.
  for (const auto& [name, expected] : cases) {
    Operand* input =
        relation({1, 2}, {{obj(1), {num(2), num(0)}}, {obj(2), {num(2), num(0)}}, {obj(3), {num(2), num(1)}}});
    EXPECT_EQ(aggregate(name, {}, input), expected) << name;
  }
}

TEST(AggregationTest, NestNeedsNoAggregatedVariable) {
  Aggregation op("aggregation", 1, "nest", var(9), vars({2}));
  leda_list<Operand*> inputs(relation({1, 2}, {{undef(), {num(1), obj(20)}}}));
  auto result = held(op.compute(inputs, nullptr));
  MemoryManager::release(inputs.head());
  EXPECT_EQ(contents(*result), Lines{"o0: o20"});
  // Unlike nest, count needs its variable in the input; without it the result has no rows, not
  // even a count of 0.
  Aggregation counting("aggregation", 1, "count", var(9), vars({}));
  leda_list<Operand*> again(relation({1, 2}, {{undef(), {num(1), obj(20)}}}));
  auto none = held(counting.compute(again, nullptr));
  MemoryManager::release(again.head());
  EXPECT_TRUE(none->empty());
}

TEST(AggregationTest, UnknownAggregateAndMissingInput) {
  ChannelCapture errors(errorChannel);
  EXPECT_EQ(aggregate("median", {}, relation({1, 2}, {{undef(), {num(1), num(1)}}})), Lines{});
  EXPECT_EQ(errors.text(), "unknown aggregate operator\n");
  Aggregation op("aggregation", 1, "count", var(1), vars({}));
  leda_list<Operand*> none;
  EXPECT_EQ(op.compute(none, nullptr), nullptr);
  // A list holding one null pointer, as opposed to the list without elements above; both yield
  // null rather than an empty relation.
  leda_list<Operand*> null(nullptr);
  EXPECT_EQ(op.compute(null, nullptr), nullptr);
}

TEST(AggregationTest, Listing) {
  ChannelCapture debug(debugChannel);
  Operator::debugOn();
  EXPECT_EQ(aggregate("count", {}, relation({1, 2}, {{undef(), {num(1), num(1)}}})), Lines{"i1:"});
  Operator::debugOff();
  EXPECT_EQ(debug.text(),
            "\n{v1op#1} \ncontents of op#1\ntrue\n   v1/i1  v2/i1  \n\n\n\n"
            "RESULT : \ni1\n   \n\n\n");
  // Drops the first listing so that the next comparison sees only the grouped one.
  debug.clear();
  Operator::debugOn();
  aggregate("nest", {2}, relation({1, 2}, {}));
  Operator::debugOff();
  EXPECT_EQ(debug.text(), "\n{v1 [ v2] ; op#1} \ncontents of op#1\nOperand is empty\nRESULT : \nOperand is empty");
}

}  // namespace
}  // namespace tarno
