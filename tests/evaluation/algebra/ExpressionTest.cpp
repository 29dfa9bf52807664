// Expression trees: the order of computation, the current relation, the
// join short-cut, projections, the listing; the evaluator's commands.
#include <gtest/gtest.h>

#include <functional>

#include "evaluation/algebra/AlgebraTestSupport.h"
#include "evaluation/algebra/AlgebraicEval.h"
#include "evaluation/algebra/AlgebraicExpr.h"
#include "evaluation/algebra/Operand2.h"
#include "evaluation/algebra/Operator.h"
#include "support/ChannelCapture.h"

namespace tarno {
namespace {

// An operator that records its inputs and answers what its maker makes.
class Scripted : public Operator {
 public:
  // Inside the initializer the argument `make` is the parameter, which hides the member of the
  // same name. The nodes in these tests differ in the operator's name, not its class, so the name
  // is what selects special treatment such as that of merge or pi.
  Scripted(std::string name, std::function<Operand*()> make) : Operator(std::move(name), 1), make(std::move(make)) {}
  Operand* compute(leda_list<Operand*>& inputs, OMAccess*) override {
    ++calls;
    // Only the latest call's inputs are kept, whereas calls adds up over the operator's life.
    seen.clear();
    for (Operand* input : inputs) seen.push_back(input);
    return make();
  }
  int representsHost(FSymbol&, int& column) const override {
    column = 0;
    return 0;
  }
  void display() const override {}

  int calls = 0;
  // Borrowed pointers without a reference of their own. The relations may be gone once the tree
  // has been computed, so compare the addresses but do not dereference them.
  std::vector<Operand*> seen;

 private:
  // Runs once per compute; its result belongs to whoever called compute.
  std::function<Operand*()> make;
};

// Owns one reference to each scripted operator, so calls and seen can still be read after a node
// is released. The nodes themselves belong to the test, which releases them.
struct Tree {
  // A node over a scripted operator; the tree keeps the operator alive.
  AlgebraicExpr* node(const std::string& name, std::function<Operand*()> make, int keepCurrent = 0) {
    auto* op = new Scripted(name, std::move(make));
    auto* expr = new AlgebraicExpr(op, keepCurrent, 0);
    // The index follows the order of node() calls, not the position in the tree: the first node
    // made is operators[0] even when it ends up as a child.
    operators.push_back(op);
    return expr;
  }
  ~Tree() {
    for (Scripted* op : operators) MemoryManager::release(op);
  }
  std::vector<Scripted*> operators;
};

Operand* oneRow() { return relation({1}, {{undef(), {num(1)}}}); }
// A relation without rows, which is not the same as a null result.
Operand* none() { return relation({1}, {}); }

TEST(AlgebraicExprTest, MergeStopsAtAnEmptySideAndLeavesAnEmptyOperand2Current) {
  Tree t;
  AlgebraicExpr* top = t.node("merge", oneRow);
  AlgebraicExpr* first = t.node("pred", none);
  AlgebraicExpr* second = t.node("pred", oneRow);
  top->linkSubExpr(first);
  top->linkSubExpr(second);
  // Linking leaves the child with a reference held by its parent, so the test can give up its own
  // here and later release only top.
  MemoryManager::release(first);
  MemoryManager::release(second);
  Operand* current = nullptr;
  auto result = held(top->compute(nullptr, current));
  EXPECT_TRUE(result->isA("Operand2"));
  EXPECT_TRUE(result->empty());
  EXPECT_EQ(current, result.get());
  // Neither the merge itself nor its second input ran: the empty first input already decides the
  // join, and the empty Operand2 comes from the node, not from an operator.
  EXPECT_EQ(t.operators[0]->calls, 0);
  EXPECT_EQ(t.operators[2]->calls, 0);
  MemoryManager::release(top);
}

TEST(AlgebraicExprTest, ProjectionsTakeTheCurrentRelation) {
  Tree t;
  AlgebraicExpr* pi = t.node("pi", oneRow);
  Operand* current = nullptr;
  auto fromNull = held(pi->compute(nullptr, current));
  // The projection gets one input even when there is no current relation, and that input is null.
  // The size is asserted first because the next line indexes the vector.
  ASSERT_EQ(t.operators[0]->seen.size(), 1u);
  EXPECT_EQ(t.operators[0]->seen[0], nullptr);

  // Under a node, the projection reads what its left neighbour made.
  AlgebraicExpr* top = t.node("minus", oneRow);
  AlgebraicExpr* left = t.node("pred", oneRow);
  top->linkSubExpr(left);
  top->linkSubExpr(pi);
  MemoryManager::release(left);
  MemoryManager::release(pi);
  // Clears what the first run left behind, so the projection's input can only come from its left
  // neighbour in this run.
  current = nullptr;
  auto result = held(top->compute(nullptr, current));
  ASSERT_EQ(t.operators[1]->seen.size(), 2u);
  // operators[0] is pi and operators[1] is top: the relation pred made reaches both, as the
  // projection's input and as the first input of minus.
  EXPECT_EQ(t.operators[0]->seen[0], t.operators[1]->seen[0]);
  EXPECT_EQ(current, result.get());
  MemoryManager::release(top);
}

TEST(AlgebraicExprTest, KeepCurrentRestoresTheCallersRelation) {
  Tree t;
  // A nonzero keepCurrent makes the node put back the relation that was current when it was
  // entered; with the default 0, current ends up at the node's result.
  AlgebraicExpr* kept = t.node("minus", oneRow, 3);
  AlgebraicExpr* inner = t.node("pred", oneRow);
  kept->linkSubExpr(inner);
  MemoryManager::release(inner);
  auto outer = held(oneRow());
  Operand* current = outer.get();
  auto result = held(kept->compute(nullptr, current));
  EXPECT_EQ(current, outer.get());
  // Rules out the trivial case in which current is unchanged only because the node returned the
  // outer relation.
  EXPECT_NE(result.get(), outer.get());
  MemoryManager::release(kept);
}

TEST(AlgebraicExprTest, NullSubResultsReachOtherOperators) {
  Tree t;
  AlgebraicExpr* top = t.node("minus", oneRow);
  // Fails with null instead of an empty relation. The minus node still runs its operator and hands
  // the null on, where a merge would stop at an empty side.
  AlgebraicExpr* failing = t.node("pred", [] { return static_cast<Operand*>(nullptr); });
  top->linkSubExpr(failing);
  MemoryManager::release(failing);
  Operand* current = nullptr;
  auto result = held(top->compute(nullptr, current));
  ASSERT_EQ(t.operators[0]->seen.size(), 1u);
  EXPECT_EQ(t.operators[0]->seen[0], nullptr);
  MemoryManager::release(top);
}

TEST(AlgebraicExprTest, DisplayWritesTheOperatorTerm) {
  Tree t;
  AlgebraicExpr* top = t.node("merge", oneRow);
  AlgebraicExpr* prop = t.node("prop", oneRow);
  AlgebraicExpr* pred = t.node("pred", oneRow);
  top->linkSubExpr(prop);
  top->linkSubExpr(pred);
  ChannelCapture debug(debugChannel);
  top->display(debugChannel);
  pred->display(debugChannel);
  // Scripted::display writes nothing, so the names are written by the nodes. A node without
  // children gets no parentheses, as the last pred shows.
  EXPECT_EQ(debug.text(), "merge(prop,pred)pred");
  MemoryManager::release(prop);
  MemoryManager::release(pred);
  MemoryManager::release(top);
}

TEST(AlgebraicEvalTest, EvaluatesAndSwitchesTheTrace) {
  AlgebraicEval eval(nullptr);
  EXPECT_EQ(eval.evaluate(nullptr, nullptr), nullptr);
  FLSysObject* answer = eval.methodCall("debugOn", nullptr);
  EXPECT_EQ(answer, &eval);
  // A command answers the evaluator itself together with a reference for the caller; releasing it
  // keeps the count of this stack object balanced.
  MemoryManager::release(answer);
  // The flag is static and shared by all operators, so the test must leave it at 0 for those that
  // follow.
  EXPECT_EQ(Operator::debugFlag, 1);
  EXPECT_EQ(eval.giveDebugFlag(), 1);
  answer = eval.methodCall("debugOff", nullptr);
  MemoryManager::release(answer);
  EXPECT_EQ(Operator::debugFlag, 0);

  ChannelCapture debug(debugChannel);
  eval.print(debugChannel);
  EXPECT_EQ(debug.text(), "anAlgebraicEval");
  EXPECT_TRUE(eval.isA("AlgebraicEval"));
  EXPECT_TRUE(eval.isA("FLSysObject"));
}

TEST(AlgebraicEvalTest, CommandsTakeNoArguments) {
  AlgebraicEval eval(nullptr);
  AlgebraicEval other(nullptr);
  ArgList one;
  one.append(&other);
  ErrorChannelCapture errors(2);
  ChannelCapture help(helpChannel);
  EXPECT_EQ(eval.methodCall("debugOn", &one), nullptr);
  EXPECT_NE(errors.text(), "");
  EXPECT_EQ(Operator::debugFlag, 0);
  errors.clear();
  // Given an argument, help refuses silently, while debugOn refuses with an error message; both
  // answer null, so there is nothing to release.
  EXPECT_EQ(eval.methodCall("help", &one), nullptr);
  EXPECT_EQ(errors.text(), "");
  EXPECT_EQ(help.text(), "");
}

TEST(AlgebraicEvalTest, Help) {
  AlgebraicEval eval(nullptr);
  ChannelCapture help(helpChannel);
  FLSysObject* answer = eval.methodCall("help", nullptr);
  MemoryManager::release(answer);
  EXPECT_EQ(help.text(),
            "\n                    Online help for class AlgebraicEval\n\n\n"
            "You can apply the following member functions to an instance of \n"
            "class AlgebraicEval via F-Logic shell : \n\n"
            "    - help\n"
            "    - isOk\n"
            "          returns  0 (object is corrupted)  or  1\n"
            "    - isA@(string)\n"
            "          string : classname\n"
            "          returns  1 (object belongs to class)  or  0\n"
            "    - print@(OutputChannel)\n"
            "          OutputChannel : e.g. answerChannel\n"
            "    - display@(OutputChannel)\n"
            "          OutputChannel : e.g. answerChannel\n"
            "    - debugOn\n"
            "    - debugOff\n\n\n");
}

}  // namespace
}  // namespace tarno
