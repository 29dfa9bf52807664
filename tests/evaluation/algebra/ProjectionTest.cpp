// Projection on one and on several variables, and re-keying.
#include <gtest/gtest.h>

#include "evaluation/algebra/AlgebraTestSupport.h"
#include "evaluation/algebra/MultiPi.h"
#include "evaluation/algebra/Pi.h"
#include "evaluation/algebra/Sort.h"
#include "support/ChannelCapture.h"

namespace tarno {
namespace {

// Rows (1, a), (2, a), (1, b) over (X, Y), the last also under a second key.
Operand* sample() {
  // X holds integers and Y holds objects, so a swapped column shows at once in the expected
  // strings as i against o.
  return relation({1, 2}, {{obj(1), {num(1), obj(20)}},
                           {obj(1), {num(2), obj(20)}},
                           {obj(1), {num(1), obj(21)}},
                           {obj(2), {num(1), obj(21)}}});
}

// Uses up both arguments: the operator and the input are released after compute, so callers pass
// fresh ones and own just the result. A null input leaves the operand list empty, which is how the
// tests reach the no-operand case.
Operand* run(Operator* op, Operand* input) {
  leda_list<Operand*> inputs;
  if (input) inputs.append(input);
  Operand* result = op->compute(inputs, nullptr);
  MemoryManager::release(op);
  MemoryManager::release(input);
  return result;
}

// The values of X come as 1, 2, 1, 1 and collapse to two. They become the keys of an Operand2,
// which has no rows, hence nothing after the colon in "i1:". An unknown variable and a missing
// operand both give an empty operand, not null.
TEST(ProjectionTest, PiGivesTheDistinctValues) {
  auto result = held(run(new Pi("pi", 1, var(1)), sample()));
  EXPECT_TRUE(result->isA("Operand2"));
  EXPECT_EQ(contents(*result), (std::vector<std::string>{"i1:", "i2:"}));
  EXPECT_TRUE(held(run(new Pi("pi", 1, var(9)), sample()))->empty());
  EXPECT_TRUE(held(run(new Pi("pi", 1, var(1)), nullptr))->empty());
}

// Asking for variables 2 and 1 puts Y in column 1, and the rows sort by it. Four filed rows give
// three, because (1, o21) stands under two keys and keys do not count here.
TEST(ProjectionTest, MultiPiGivesDistinctRowsWithoutKeys) {
  auto result = held(run(new MultiPi("multipi", 2, vars({2, 1})), sample()));
  EXPECT_TRUE(result->isA("TupleSetOperand"));
  EXPECT_EQ(result->size(), 3);
  Iterator* rows = result->getOperandIterator(nullptr);
  std::vector<std::string> seen;
  for (int more = rows->first(); more; more = rows->next())
    seen.push_back(rows->atColumn(1).asString() + " " + rows->atColumn(2).asString());
  MemoryManager::release(rows);
  EXPECT_EQ(seen, (std::vector<std::string>{"o20 i1", "o20 i2", "o21 i1"}));
}

// One operator computes twice, first on an input that has columns 1 and 3, then on one that lacks
// 3. Only the second result may be empty, so nothing worked out for the first input may carry
// over. The test calls compute itself because run would release the operator after one use.
TEST(ProjectionTest, MultiPiWithAMissingColumnIsEmptyEveryTime) {
  MultiPi* op = new MultiPi("multipi", 2, vars({1, 3}));
  Operand* full = relation({1, 3}, {{undef(), {num(1), num(2)}}});
  Operand* lacking = sample();
  for (Operand* input : {full, lacking}) {
    leda_list<Operand*> inputs(input);
    auto result = held(op->compute(inputs, nullptr));
    EXPECT_EQ(result->empty(), input == lacking);
  }
  MemoryManager::release(full);
  MemoryManager::release(lacking);
  MemoryManager::release(op);
}

// The value of variable 2 becomes the key, so the rows of o1 and o2 meet and (1, o21) is kept
// once.
TEST(ProjectionTest, SortReKeysByTheVariable) {
  leda_list<FSymbol> pattern = vars({1, 2});
  auto result = held(run(new Sort("sort", 1, var(2), pattern), sample()));
  EXPECT_EQ(contents(*result), (std::vector<std::string>{"o20: i1 o20", "o20: i2 o20", "o21: i1 o21"}));
  // Without an operand Sort answers null, unlike Pi, so this result is compared directly and not
  // wrapped in held.
  EXPECT_EQ(run(new Sort("sort", 1, var(2), pattern), nullptr), nullptr);
  EXPECT_TRUE(held(run(new Sort("sort", 1, var(7), pattern), sample()))->empty());
}

TEST(ProjectionTest, RepresentsHost) {
  FSymbol x = var(1), y = var(2);
  int column = 7;
  Pi pi("pi", 1, x);
  EXPECT_EQ(pi.representsHost(x, column), 1);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(pi.representsHost(y, column), 0);

  MultiPi multi("multipi", 2, vars({1, 2}));
  // The 7 is a marker: before a mapping is set, MultiPi says yes for y but leaves the column as it
  // was.
  column = 7;
  EXPECT_EQ(multi.representsHost(y, column), 1);
  EXPECT_EQ(column, 7);
  int records[2][3] = {{0, 0, 4}, {1, 0, 5}};
  leda_list<int*> mapping;
  mapping.append(records[0]);
  mapping.append(records[1]);
  // With a mapping the column is filled in: 2, the place of y in the variable list counted from 1,
  // and not one of the numbers in the records.
  multi.setMapping(mapping);
  EXPECT_EQ(multi.representsHost(y, column), 1);
  EXPECT_EQ(column, 2);
  FSymbol z = var(3);
  EXPECT_EQ(multi.representsHost(z, column), 0);
}

TEST(ProjectionTest, Listings) {
  ChannelCapture debug(debugChannel);
  // The debug switch is static and so shared by all operators; it is on just for the run, which
  // keeps the listing to that one computation.
  Operator::debugOn();
  auto pi = held(run(new Pi("pi", 1, var(1)), relation({1}, {{undef(), {num(4)}}})));
  Operator::debugOff();
  EXPECT_EQ(debug.text(),
            "\nPi(v1,op#1) \ncontents of op#1\ntrue\n   v1/i4  \n\n\n\n"
            "RESULT : \ni4\n\n\n");
  debug.clear();
  Operator::debugOn();
  auto multi = held(run(new MultiPi("multipi", 2, vars({1, 2})), relation({1, 2}, {{undef(), {num(4), num(5)}}})));
  Operator::debugOff();
  EXPECT_EQ(debug.text(),
            "\nMultiPi( v1, v2,op#1) \ncontents of op#1\ntrue\n   v1/i4  v2/i5  \n\n\n\n"
            "RESULT : \nv1/i4  v2/i5  \n");
}

}  // namespace
}  // namespace tarno
