// The difference: agreeing rows removed, existence tests, unbound right
// variables, broken inputs and the listing.
#include <gtest/gtest.h>

#include "evaluation/algebra/AlgebraTestSupport.h"
#include "evaluation/algebra/Minus.h"
#include "support/ChannelCapture.h"

namespace tarno {
namespace {

// Checks the difference operator by running it on literal relations and comparing the rows that
// remain. The helper takes over the operator and both inputs, releases them after computing and
// returns a result the caller must release; a null left side is left out of the list, so the
// operator then sees the right input alone. The cases cover matching by variable, projection, the
// plain existence test when the right side has no variables, and null inputs. Cases that need a
// null inside the input list call the operator directly.
Operand* subtract(Minus* op, Operand* left, Operand* right) {
  leda_list<Operand*> inputs;
  if (left) inputs.append(left);
  inputs.append(right);
  Operand* result = op->compute(inputs, nullptr);
  MemoryManager::release(op);
  MemoryManager::release(left);
  MemoryManager::release(right);
  return result;
}

TEST(MinusTest, DropsLeftRowsThatAgreeOnTheRightVariables) {
  struct Case {
    std::initializer_list<int> right;
    std::vector<std::pair<InternalName, Row>> rightRows;
    std::vector<std::string> expected;
  };
  // Rows are matched by variable, not by column position: under the pattern (2, 1) the right row
  // (o10, 1) removes the left row (1, o10). Keys play no part in matching, and even with nothing
  // to subtract the rows move from o5 and o6 to o0.
  Case cases[] = {
      {{1}, {{undef(), {num(1)}}}, {"o0: i2 o11"}},
      // Agreeing on X only is not enough.
      {{1, 2}, {{undef(), {num(1), obj(11)}}}, {"o0: i1 o10", "o0: i2 o11"}},
      {{2, 1}, {{obj(3), {obj(10), num(1)}}, {obj(4), {obj(11), num(2)}}}, {}},
      {{1}, {}, {"o0: i1 o10", "o0: i2 o11"}},
  };
  for (const Case& c : cases) {
    // The three variable lists are the patterns of the left input, the right input and the result,
    // in that order.
    auto result = held(subtract(new Minus("minus", vars({1, 2}), vars(c.right), vars({1, 2}), 2, 0),
                                relation({1, 2}, {{obj(5), {num(1), obj(10)}}, {obj(6), {num(2), obj(11)}}}),
                                relation(c.right, c.rightRows)));
    EXPECT_EQ(contents(*result), c.expected);
  }
}

TEST(MinusTest, ProjectsOntoTheResultPatternUnderOneKey) {
  auto result = held(subtract(new Minus("minus", vars({1, 2}), vars({2}), vars({2}), 2, 0),
                              relation({1, 2}, {{obj(5), {num(1), obj(10)}}, {obj(6), {num(2), obj(10)}},
                                                {obj(6), {num(3), obj(12)}}}),
                              relation({2}, {{undef(), {obj(12)}}})));
  // (3, o12) is removed; (1, o10) and (2, o10) both survive and become the same row once column 1
  // is dropped, so one row remains.
  EXPECT_EQ(contents(*result), (std::vector<std::string>{"o0: o10"}));
  // An empty result pattern turns the difference into a yes or no: both left rows survive and
  // collapse into one row of width 0.
  auto truth = held(subtract(new Minus("minus", vars({1}), vars({1}), vars({}), 2, 0),
                             relation({1}, {{undef(), {num(1)}}, {undef(), {num(2)}}}),
                             relation({1}, {{undef(), {num(9)}}})));
  EXPECT_EQ(contents(*truth), (std::vector<std::string>{"o0:"}));
}

TEST(MinusTest, UnboundRightVariablesAreReportedOncePerCause) {
  ErrorChannelCapture errors(2);
  Minus* op = new Minus("minus", vars({1}), vars({2, 3}), vars({1}), 2, 0);
  const std::string shown = "\n*** ERROR : " + Minus::NoBinding.giveMessage() + "\n\n";
  // The messages are written by the constructor, before any input is seen.
  EXPECT_EQ(errors.text(), shown + shown + shown);
  auto result = held(subtract(op, relation({1}, {{undef(), {num(1)}}}), relation({2, 3}, {})));
  // The left row would survive an empty right side if the variables were bound; an operator with
  // unbound ones gives no rows.
  EXPECT_TRUE(result->empty());
}

TEST(MinusTest, ExistenceTestWithoutRightVariables) {
  // The left input itself comes back when its pattern is the result pattern.
  Operand* left = relation({1}, {{obj(3), {num(1)}}});
  // A second reference keeps left valid for the checks after subtract() has released the one it
  // was given.
  MemoryManager::lock(left);
  Operand* same = subtract(new Minus("minus", vars({1}), vars({}), vars({1}), 2, 0), left, relation({}, {}));
  EXPECT_EQ(same, left);
  // One reference is the test's own and the other came with the result: returning the input itself
  // must add a reference, or the two releases below would be one too many.
  EXPECT_EQ(left->giveUseCount(), 2);
  MemoryManager::release(same);
  MemoryManager::release(left);

  // Another pattern: the rows in the result's layout, under their own keys.
  auto projected = held(subtract(new Minus("minus", vars({1, 2}), vars({}), vars({2}), 2, 0),
                                 relation({1, 2}, {{obj(3), {num(1), num(7)}}}), relation({}, {})));
  // The key o3 stays here, whereas a difference with right variables files its rows under o0.
  EXPECT_EQ(contents(*projected), (std::vector<std::string>{"o3: i7"}));

  // One row of width 0 on the right is enough to refute every left row.
  auto refuted = held(subtract(new Minus("minus", vars({1}), vars({}), vars({1}), 2, 0),
                               relation({1}, {{obj(3), {num(1)}}}), relation({}, {{undef(), {}}})));
  EXPECT_TRUE(refuted->empty());

  // Without a left input the result depends on the right alone: no row there gives the single
  // empty row, one row there gives nothing.
  auto alone = held(subtract(new Minus("minus", vars({}), vars({}), vars({}), 2, 0), nullptr, relation({}, {})));
  EXPECT_EQ(contents(*alone), (std::vector<std::string>{"o0:"}));
  auto aloneRefuted =
      held(subtract(new Minus("minus", vars({}), vars({}), vars({}), 2, 0), nullptr, relation({}, {{undef(), {}}})));
  EXPECT_TRUE(aloneRefuted->empty());
}

TEST(MinusTest, AlwaysEmptyAndNullInputs) {
  // Same inputs as the lone existence test that succeeds above; only the last constructor
  // argument, 1 instead of 0, makes the result empty.
  auto never = held(subtract(new Minus("minus", vars({}), vars({}), vars({}), 2, 1), nullptr, relation({}, {})));
  EXPECT_TRUE(never->empty());
  Minus* op = new Minus("minus", vars({1}), vars({1}), vars({1}), 2, 0);
  for (int nullSide = 0; nullSide < 2; ++nullSide) {
    Operand* given = relation({1}, {{undef(), {num(1)}}});
    leda_list<Operand*> inputs;
    // The list is filled by hand because subtract() would drop a null left side instead of passing
    // it on. Null on either side yields an empty relation, not a null result.
    inputs.append(nullSide == 0 ? nullptr : given);
    inputs.append(nullSide == 0 ? given : nullptr);
    auto result = held(op->compute(inputs, nullptr));
    EXPECT_TRUE(result->empty());
    MemoryManager::release(given);
  }
  // One operator serves both rounds, so it is released only after the loop.
  MemoryManager::release(op);
}

TEST(MinusTest, Listing) {
  ChannelCapture debug(debugChannel);
  Operator::debugOn();
  auto result = held(subtract(new Minus("minus", vars({1}), vars({1}), vars({1}), 2, 0),
                              relation({1}, {{undef(), {num(1)}}, {undef(), {num(2)}}}),
                              relation({1}, {{undef(), {num(2)}}})));
  // Tracing ends before the comparison, so the shared flag is reset even when the texts differ.
  Operator::debugOff();
  EXPECT_EQ(debug.text(),
            "\nMinus( op#1,op#2)\n\n"
            "contents of op#1\ntrue\n   v1/i1  \n   v1/i2  \n\n\n\n"
            "contents of op#2\ntrue\n   v1/i2  \n\n\n\n"
            "RESULT : \ntrue\n   v1/i1  \n\n\n");
}

}  // namespace
}  // namespace tarno
