// Naive evaluation: rounds to the fixpoint with their statistics, single
// rounds with "tp", queries, cancellation, abandoned rounds, the debug
// switches, and the memory an evaluation leaves behind.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <thread>

#include "evaluation/EngineTestSupport.h"
#include "evaluation/NaiveEval.h"
#include "evaluation/algebra/Operand.h"
#include "runtime/Flags.h"
#include "runtime/MemoryBound.h"
#include "runtime/StatisticHandler.h"
#include "support/ShellCall.h"

namespace tarno {
namespace {

using testing::Capture;
using testing::HandlerState;
using testing::shownError;

// Managed objects alive now: every block on a used list of the memory manager.
long liveObjects() {
  long count = 0;
  for (int size = 0; size <= MemoryManager::biggestObjectSize; ++size)
    for (MMOListItem* item = MemoryManager::memory[size]; item; item = item->next) ++count;
  return count;
}

struct NaiveEngine : testing::Engine {
  NaiveEngine() { CentralStatistic.clear(); }
  ~NaiveEngine() override {
    MemoryManager::release(evaluator);
    CentralStatistic.clear();
    BreakFlag = 0;
    LeaveFlag = 0;
  }

  // What the evaluation filed with the statistics.
  std::string statistics() {
    Capture out{statisticChannel};
    CentralStatistic.show();
    return out.text();
  }

  NaiveEval* evaluator = new NaiveEval(matcher, access);
};

class NaiveEvalTest : public ::testing::Test, public NaiveEngine {};

// Rounds after a reset, counting the last one that changed nothing.
TEST(NaiveEvalRounds, EvaluationRunsRoundsUntilNothingChanges) {
  const struct {
    const char* program;
    int rounds;
  } cases[] = {
      {"q(X) :- p(X).", 1},                    // nothing to derive
      {"p(1). p(2).", 2},                      // facts, then a round without news
      {"p(1). p(2). q(X) :- p(X).", 2},        // facts first, so the rule's answers too; nothing new
      {"p(1). q(X) :- p(X). r(X) :- q(X).", 3}  // one more level
  };
  for (const auto& c : cases) {
    NaiveEngine fresh;
    EXPECT_EQ(fresh.evaluator->evaluate(fresh.program(c.program)), 1) << c.program;
    EXPECT_EQ(fresh.evaluator->giveRound(), c.rounds) << c.program;
    std::string filed = fresh.statistics();
    EXPECT_NE(filed.find("(Time spent in retrieving       : "), std::string::npos) << filed;
    EXPECT_NE(filed.find(" real    "), std::string::npos) << filed;
    EXPECT_NE(filed.find("Number of TP iterations         : " + std::to_string(c.rounds) + "\n"), std::string::npos)
        << filed;
  }
}

TEST_F(NaiveEvalTest, StoredFactsTakeOneRoundAndAreNeverInsertedAgain) {
  FProgram* p = program("p(1). p(2). q(X) :- p(X).");
  ASSERT_EQ(evaluator->evaluate(p), 1);
  evaluator->resetEvaluation(0);
  EXPECT_EQ(evaluator->evaluate(p), 1);
  EXPECT_EQ(evaluator->giveRound(), 1);
  evaluator->resetEvaluation(0);

  // Facts enter in the first round only, even when the base lost them since.
  Capture rounds{systemChannel};
  access->clear();
  evaluator->tp(p);    // round 0: the facts, then q from them
  access->clear();
  evaluator->tp(p);    // round 1: p is gone and stays gone
  EXPECT_EQ(rounds.text(), "TP Round 0\nFP reached in round 1\n");
  EXPECT_EQ(evaluator->giveRound(), 1);
  EXPECT_EQ(dump(), "OM is empty\n");
}

// The time spent answering bodies is the sum over every body of every round.
TEST_F(NaiveEvalTest, RetrievalTimeAddsUpOverAllBodies) {
  algebra->beforeBody = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(40)); };
  ASSERT_EQ(evaluator->evaluate(program("a(X) :- p(X). b(X) :- p(X). c(X) :- p(X).")), 1);
  ASSERT_EQ(algebra->bodies, 3);
  std::string filed = statistics();
  const std::string prefix = "(Time spent in retrieving       : ";
  std::size_t at = filed.find(prefix);
  ASSERT_NE(at, std::string::npos) << filed;
  EXPECT_GE(std::stod(filed.substr(at + prefix.size())), 0.12) << filed;
}

TEST_F(NaiveEvalTest, CancellingStopsAfterTheInterruptedBodyAndFilesNothing) {
  // Round 0 stores p(1) and derives a(1); in round 1 the flag arrives
  // while the second body (b) is answered.
  algebra->beforeBody = [](int body) {
    if (body == 5) BreakFlag = 1;
  };
  FProgram* p = program("p(1). a(X) :- p(X). b(X) :- a(X). c(X) :- b(X).");
  Capture debug{debugChannel};
  EXPECT_EQ(evaluator->evaluate(p), 0);
  EXPECT_EQ(debug.text(), "evaluation cancelled at round 2\n");
  EXPECT_EQ(BreakFlag, 0);
  EXPECT_EQ(algebra->bodies, 5);  // c is not answered
  EXPECT_EQ(statistics(), "");
  debug.clear();
  EXPECT_EQ(dump(), "p(1).\n\na(1).\n\n");  // b's cut answers are not inserted

  // The next evaluation starts with the flag cleared.
  algebra->beforeBody = nullptr;
  evaluator->resetEvaluation(0);
  EXPECT_EQ(evaluator->evaluate(p), 1);
  EXPECT_EQ(dump(), "p(1).\n\na(1).\n\nb(1).\n\nc(1).\n\n");
}

// Past the memory bound the evaluation ends as a cancel ends it, and says why.
TEST_F(NaiveEvalTest, TheMemoryBoundCancelsTheEvaluation) {
  algebra->beforeBody = [](int body) {
    if (body == 5) setMemoryBound(1);
  };
  Capture debug{debugChannel};
  const int result = evaluator->evaluate(program("p(1). a(X) :- p(X). b(X) :- a(X). c(X) :- b(X)."));
  setMemoryBound(0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(debug.text(), "evaluation cancelled: memory bound reached at round 2\n");
  EXPECT_EQ(BreakFlag, 0);
  EXPECT_EQ(algebra->bodies, 5);
  EXPECT_EQ(statistics(), "");
}

TEST_F(NaiveEvalTest, AnInterruptStopsTheEvaluationAtTheNextBody) {
  // The interrupt key does not cut operators: b's answers are whole and
  // inserted, c is not answered, and the flag stays for the shell.
  algebra->beforeBody = [](int body) {
    if (body == 5) LeaveFlag = 1;
  };
  Capture debug{debugChannel};
  EXPECT_EQ(evaluator->evaluate(program("p(1). a(X) :- p(X). b(X) :- a(X). c(X) :- b(X).")), 0);
  EXPECT_EQ(debug.text(), "evaluation cancelled at round 2\n");
  EXPECT_EQ(LeaveFlag, 1);
  EXPECT_EQ(algebra->bodies, 5);
  debug.clear();
  EXPECT_EQ(dump(), "p(1).\n\na(1).\n\nb(1).\n\n");
}

TEST_F(NaiveEvalTest, AnAbandonedInsertionOrABrokenMatcherIsNoFixpoint) {
  FProgram* p = program("p(1). q(X) :- p(X).");
  creator->abandon = true;
  EXPECT_EQ(evaluator->evaluate(p), 0);
  EXPECT_EQ(evaluator->giveRound(), 1);
  EXPECT_EQ(statistics(), "");

  // A single abandoned round leaves nothing behind for the next evaluation.
  evaluator->resetEvaluation(0);
  Capture rounds{systemChannel};
  evaluator->tp(p);
  EXPECT_EQ(rounds.text(), "FP reached in round 0\n");
  creator->abandon = false;
  evaluator->resetEvaluation(0);
  EXPECT_EQ(evaluator->evaluate(p), 1);

  evaluator->resetEvaluation(0);
  CentralStatistic.clear();
  algebra->beforeBody = [this](int) { translator->broken = true; };
  HandlerState handler;
  Capture errors{errorChannel};
  EXPECT_EQ(evaluator->evaluate(p), 0);
  EXPECT_EQ(statistics(), "");
}

TEST_F(NaiveEvalTest, QueriesAreAnsweredAndForgotten) {
  ASSERT_EQ(evaluator->evaluate(program("p(1). p(2).")), 1);
  evaluator->resetEvaluation(0);
  FRule* query = parse("?- p(X).").front();
  ::testing::internal::CaptureStdout();
  Operand* answers = evaluator->retrieve(query, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ASSERT_NE(answers, nullptr);
  EXPECT_FALSE(answers->empty());
  MemoryManager::release(answers);
  EXPECT_EQ(matcher->cacheSize(), 0);

  HandlerState handler;
  Capture errors{errorChannel};
  const std::string wrong = shownError("FRule which represents a query as argument expected, no answers computed.");
  for (ParseTreeNode* node : {static_cast<ParseTreeNode*>(nullptr), static_cast<ParseTreeNode*>(rule("p(3).")),
                              static_cast<ParseTreeNode*>(rule("q(X) :- p(X)."))}) {
    errors.clear();
    EXPECT_EQ(evaluator->retrieve(node, nullptr), nullptr);
    EXPECT_EQ(errors.text(), wrong);
  }
  errors.clear();
  translator->broken = true;
  EXPECT_EQ(evaluator->retrieve(query, nullptr), nullptr);
  EXPECT_EQ(errors.text(), shownError("Object Manager is in an inconsistent state. \nThere will be no answers "
                                      "computed."));
  EXPECT_EQ(translator->translations, 1);
}

TEST(NaiveEvalSwitches, DebugOnTable) {
  using testing::Arg;
  const struct {
    std::vector<Arg> args;
    bool nullList;
    int before;
    int flags;
    bool fails;
  } cases[] = {
      {{}, true, 2, 2, false},                                           // no list at all: nothing changes
      {{}, false, 2 | 4 | 16, 1, false},                                 // an empty list: exactly 1
      {{"insert"}, false, 1, 1 | 2, false},                              // adds its bit only
      {{"dump", "program", "delta", "trigger"}, false, 0, 4 | 16 | 32 | 64, false},
      {{"p", 2}, false, 0, 8, false},                                    // a predicate frame watched
      {{"ann"}, false, 0, 8, false},                                     // an object frame watched
      {{5}, false, 2, 2, true},                                          // an integer first
      {{"insert", 5, 6}, false, 0, 2, true},                             // a later one: earlier settings stay
  };
  for (const auto& c : cases) {
    NaiveEngine fresh;
    if (c.before & 1) MemoryManager::release(testing::call(*fresh.evaluator, "debugOn", {}).answer);
    for (auto [bit, name] : {std::pair{2, "insert"}, {4, "dump"}, {16, "program"}})
      if (c.before & bit) MemoryManager::release(testing::call(*fresh.evaluator, "debugOn", {name}).answer);
    ASSERT_EQ(fresh.evaluator->giveDebugFlags(), c.before);
    testing::Outcome outcome = testing::call(*fresh.evaluator, "debugOn", c.args, c.nullList);
    EXPECT_EQ(outcome.answer, c.fails ? nullptr : fresh.evaluator);
    EXPECT_EQ(fresh.evaluator->giveDebugFlags(), c.flags);
    MemoryManager::release(outcome.answer);
  }
}

TEST_F(NaiveEvalTest, WatchedFramesAreShownAfterEachRound) {
  testing::Outcome on = testing::call(*evaluator, "debugOn", {"q", 1, "p", 1});
  MemoryManager::release(on.answer);
  Capture debug{debugChannel};
  evaluator->tp(program("p(1). q(X) :- r(X)."));
  EXPECT_EQ(debug.text(),
            ".\n"
            "There is no predicate frame corresponding to predicate symbol q and arity 1\n"
            "p(1).\n\n");

  testing::Outcome wrong = testing::call(*evaluator, "debugOff", {1});
  EXPECT_EQ(wrong.answer, nullptr);
  testing::Outcome off = testing::call(*evaluator, "debugOff", {});
  EXPECT_EQ(off.answer, evaluator);
  MemoryManager::release(off.answer);
  EXPECT_EQ(evaluator->giveDebugFlags(), 0);
  debug.clear();
  evaluator->tp(program("p(2)."));
  EXPECT_EQ(debug.text(), "");
}

TEST_F(NaiveEvalTest, Help) {
  testing::Outcome outcome = testing::call(*evaluator, "help", {1});
  EXPECT_EQ(outcome.answer, evaluator);
  MemoryManager::release(outcome.answer);
  EXPECT_EQ(outcome.help,
            "\n"
            "                    Online help for class NaiveEval\n"
            "\n\n"
            "You can apply the following member functions to an instance of \n"
            "class NaiveEval : \n"
            "\n"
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
            "    - debugOn@(ListOfStrings)\n"
            "          enable debug output. Possible arguments are:\n"
            "          \"program\" : display the program to evaluate\n"
            "          \"dump\"    : dump OM after each TP round\n"
            "          \"insert\"  : display all inserts into OM\n"
            "          \"delta\"   : shows delta predicates if in seminaive mode\n"
            "          All other strings are interpreted as names of frames to watch.\n"
            "    - debugOff \n"
            "\n\n");
}

// Everything an evaluation builds (compiled bodies, insert expressions, the
// memo of inserted rows, answer relations) is given back by the reset.
TEST_F(NaiveEvalTest, RepeatedEvaluationsLeaveNothingBehind) {
  FProgram* p = program("e(1,2). e(2,3). e(3,4). t(X,Y) :- e(X,Y). t(X,Z) :- e(X,Y), t(Y,Z). "
                        "n(X) :- t(X,Y), not e(X,Y). s[m ->> {X}] :- t(X,4).");
  ASSERT_EQ(evaluator->evaluate(p), 1);
  evaluator->resetEvaluation(0);
  CentralStatistic.clear();
  long objects = liveObjects();
  std::size_t bytes = mallinfo2().uordblks;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(evaluator->evaluate(p), 1);
    evaluator->resetEvaluation(0);
    CentralStatistic.clear();
  }
  EXPECT_EQ(liveObjects(), objects);
  // A leak of even a few bytes per evaluation would show here.
  EXPECT_LT(mallinfo2().uordblks, bytes + 64 * 1024);
}

}  // namespace
}  // namespace tarno
