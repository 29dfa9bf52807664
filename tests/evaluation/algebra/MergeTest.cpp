// The join: its four strategies, the test without result columns, broken
// inputs, and its listing.
#include <gtest/gtest.h>

#include "evaluation/algebra/AlgebraTestSupport.h"
#include "evaluation/algebra/Merge.h"
#include "evaluation/algebra/Operand2.h"
#include "runtime/Flags.h"
#include "support/ChannelCapture.h"

namespace tarno {
namespace {

// A join of two inputs keyed by positions 1 and 2.
Merge* merge(leda_list<int*> operandVariables, leda_list<int*> joins, leda_list<FSymbol> pattern) {
  Conditions c;
  // Each record is {input, column, result position}, with inputs and result positions counted from
  // 0 and columns from 1. {1, 2, 2} puts column 2 of the second input into the third result
  // column.
  c.operandVariables = operandVariables;
  // Each record is {input, column, input, column}, counted the same way: {0, 2, 1, 1} equates
  // column 2 of the first input with column 1 of the second.
  c.joins = joins;
  c.keyPositions = ints({1, 2});
  c.pattern = pattern;
  c.piFlags = ints({0, 0});
  return new Merge("merge", 2, 2, c.variableEqualities, c.atomEqualities, c.joins, c.matchVariables,
                   c.operandVariables, c.constantPositions, c.constants, c.keyPositions, c.pattern, c.dontCare,
                   c.keyOnly, 4, c.bindings, c.piFlags);
}

std::vector<std::string> joined(Merge* op, Operand* left, Operand* right) {
  leda_list<Operand*> inputs;
  inputs.append(left);
  inputs.append(right);
  auto result = held(op->compute(inputs, nullptr));
  // Operator and inputs are released before the rows are read, so the result may not lean on
  // either of them. Callers hand over all three and must not use them afterwards.
  MemoryManager::release(op);
  MemoryManager::release(left);
  MemoryManager::release(right);
  return contents(*result);
}

TEST(MergeTest, JoinsOnASharedVariable) {
  // (Y, X) join (X, Z) into (Y, X, Z).
  auto rows = joined(merge(records({{0, 1, 0}, {0, 2, 1}, {1, 2, 2}}), records({{0, 2, 1, 1}}), vars({2, 1, 3})),
                     relation({2, 1}, {{obj(1), {obj(10), num(1)}}, {obj(2), {obj(11), num(2)}}}),
                     relation({1, 3}, {{obj(5), {num(1), obj(12)}}, {obj(6), {num(3), obj(13)}}}));
  // Only X = 1 occurs on both sides; 2 and 3 find no partner. The hosts o1 and o5 are not carried
  // over: result rows are filed under UndefinedObject.
  EXPECT_EQ(rows, (std::vector<std::string>{"o0: o10 i1 o12"}));
}

TEST(MergeTest, TwoSharedVariablesAllMustAgree) {
  // (X, Y) join (Y, X) on both; (1,2) meets (2,1), (1,3) meets (3,9) on Y only.
  auto rows =
      joined(merge(records({{0, 1, 0}, {0, 2, 1}}), records({{0, 1, 1, 2}, {0, 2, 1, 1}}), vars({1, 2})),
             relation({1, 2}, {{undef(), {num(1), num(2)}}, {undef(), {num(1), num(3)}}}),
             relation({2, 1}, {{undef(), {num(2), num(1)}}, {undef(), {num(3), num(9)}}, {obj(4), {num(2), num(1)}}}));
  // The right row (2, 1) is filed under two keys and matches (1, 2) twice, yet the result holds
  // the row once.
  EXPECT_EQ(rows, (std::vector<std::string>{"o0: i1 i2"}));
}

TEST(MergeTest, OnlyOneInputCarriesResultVariables) {
  // The left input has no columns and one empty row, so it contributes no value and merely lets
  // the join succeed. The 5 under o1 and o2 comes out once.
  auto rows = joined(merge(records({{1, 1, 0}}), records({}), vars({3})),
                     relation({}, {{obj(1), {}}}),
                     relation({3}, {{obj(1), {num(5)}}, {obj(2), {num(5)}}, {obj(2), {num(6)}}}));
  EXPECT_EQ(rows, (std::vector<std::string>{"o0: i5", "o0: i6"}));
}

TEST(MergeTest, CrossProductWithoutSharedVariables) {
  auto rows = joined(merge(records({{0, 1, 0}, {1, 1, 1}}), records({}), vars({1, 2})),
                     relation({1}, {{obj(1), {num(1)}}, {obj(2), {num(2)}}}),
                     relation({2}, {{obj(3), {num(7)}}, {obj(4), {num(8)}}}));
  // No join condition, so each left row meets each right row: 2 x 2 = 4 rows.
  EXPECT_EQ(rows, (std::vector<std::string>{"o0: i1 i7", "o0: i1 i8", "o0: i2 i7", "o0: i2 i8"}));
}

TEST(MergeTest, EmptyPatternTestsSideConditions) {
  struct Case {
    std::vector<std::pair<InternalName, Row>> right;
    std::vector<std::string> expected;
  };
  // Without result columns the answer is a single row of width 0, shown as "o0:", or no row. Right
  // value 2 meets the left 2; 5 meets nothing.
  Case cases[] = {{{{undef(), {num(2)}}}, {"o0:"}}, {{{undef(), {num(5)}}}, {}}};
  for (const Case& c : cases) {
    auto rows = joined(merge(records({}), records({{0, 1, 1, 1}}), vars({})),
                       relation({1}, {{undef(), {num(1)}}, {undef(), {num(2)}}}), relation({1}, c.right));
    EXPECT_EQ(rows, c.expected);
  }
  // With neither result columns nor conditions, one row on each side is enough for the answer to
  // be true.
  auto rows = joined(merge(records({}), records({}), vars({})), relation({1}, {{undef(), {num(1)}}}),
                     relation({2}, {{undef(), {num(2)}}}));
  EXPECT_EQ(rows, (std::vector<std::string>{"o0:"}));
}

TEST(MergeTest, EmptyPatternTestsJoinsOfContextInputs) {
  // r(a) :- p(X,Y), q(X,Y): true only when some pair agrees on both.
  struct Case {
    std::vector<std::pair<InternalName, Row>> q;
    std::vector<std::string> expected;
  };
  // In the first case (1,2) agrees with (1,3) on X and with (2,2) on Y, but never with one row on
  // both, so testing the columns separately would wrongly succeed. In the second, (2,4) occurs on
  // both sides.
  Case cases[] = {{{{undef(), {num(1), num(3)}}, {undef(), {num(2), num(2)}}}, {}},
                  {{{undef(), {num(1), num(3)}}, {undef(), {num(2), num(4)}}}, {"o0:"}}};
  for (const Case& c : cases) {
    auto rows = joined(merge(records({}), records({{0, 1, 1, 1}, {0, 2, 1, 2}}), vars({})),
                       relation({1, 2}, {{undef(), {num(1), num(2)}}, {undef(), {num(2), num(4)}}}),
                       relation({1, 2}, c.q));
    EXPECT_EQ(rows, c.expected);
  }
}

TEST(MergeTest, MissingOrBrokenInputsGiveTheEmptyResult) {
  Merge* op = merge(records({{0, 1, 0}}), records({}), vars({1}));
  leda_list<Operand*> inputs;
  // A null input and, below, a list with too few inputs both give an empty relation, not null, so
  // the results can be dereferenced.
  inputs.append(nullptr);
  inputs.append(relation({1}, {{undef(), {num(1)}}}));
  auto result = held(op->compute(inputs, nullptr));
  EXPECT_TRUE(result->empty());
  leda_list<Operand*> one;
  one.append(inputs.back());
  auto alone = held(op->compute(one, nullptr));
  EXPECT_TRUE(alone->empty());
  // A column the input does not have.
  Merge* wide = merge(records({{0, 3, 0}}), records({}), vars({1}));
  leda_list<Operand*> pair;
  // The same relation serves as both inputs. It has one column, so the record asking for column 3
  // cannot be met.
  pair.append(inputs.back());
  pair.append(inputs.back());
  auto broken = held(wide->compute(pair, nullptr));
  EXPECT_TRUE(broken->empty());
  // All the lists above borrow this one relation, so it is released once, after the last compute.
  MemoryManager::release(inputs.back());
  MemoryManager::release(op);
  MemoryManager::release(wide);
}

TEST(MergeTest, CancelStopsWithTheEmptyResult) {
  std::vector<std::pair<InternalName, Row>> left, right;
  for (int i = 0; i < 300; ++i) left.push_back({undef(), {num(i)}});
  for (int i = 0; i < 300; ++i) right.push_back({undef(), {num(i + 1000)}});
  // Set before the join starts. Uncancelled, it would yield 300 x 300 = 90000 rows, so an empty
  // result can only come from the flag, and it shows that no partial rows are handed out.
  BreakFlag = 1;
  auto rows = joined(merge(records({{0, 1, 0}, {1, 1, 1}}), records({}), vars({1, 2})), relation({1}, left),
                     relation({2}, right));
  // The join reads the flag but does not clear it. The test resets this global itself, or later
  // joins would be cancelled too.
  EXPECT_EQ(BreakFlag, 1);
  BreakFlag = 0;
  EXPECT_TRUE(rows.empty());
}

TEST(MergeTest, Listing) {
  ChannelCapture debug(debugChannel);
  Operator::debugOn();
  auto rows = joined(merge(records({{0, 1, 0}, {0, 2, 1}}), records({{0, 2, 1, 1}}), vars({1, 2})),
                     relation({1, 2}, {{undef(), {num(1), num(2)}}}), relation({2}, {{undef(), {num(2)}}}));
  Operator::debugOff();
  EXPECT_EQ(rows, (std::vector<std::string>{"o0: i1 i2"}));
  // The nested Sort lists the second input as its own op#1: that side is filed under its join
  // value, hence the key i2 above its row. Rows under UndefinedObject are headed "true".
  EXPECT_EQ(debug.text(),
            "\nMerge(op#1op#2)\n"
            "given var :  op#1,con#1,0 | op#1,con#2,1 | \n"
            "eq join :  op#1,con#2,op#2,con#1 | \n"
            "contents of op#1\ntrue\n   v1/i1  v2/i2  \n\n\n\n"
            "contents of op#2\ntrue\n   v2/i2  \n\n\n\n"
            "\nSort(v2,op#1) \ncontents of op#1\ntrue\n   v2/i2  \n\n\n\n"
            "RESULT : \ni2\n   v2/i2  \n\n\n"
            "RESULT : \ntrue\n   v1/i1  v2/i2  \n\n\n");
}

}  // namespace
}  // namespace tarno
