// Ground facts kept in runs: a program that keeps what it reads lists, copies
// and gives its facts exactly as the statements read, and every evaluator
// stores the same object base from it as from the statements, again after
// the base was cleared.
#include <gtest/gtest.h>

#include "evaluation/EngineTestSupport.h"
#include "language/FTermList.h"
#include "runtime/Flags.h"
#include "runtime/ManagedRef.h"
#include "runtime/StatisticHandler.h"

namespace tarno {
namespace {

using testing::Capture;

// Facts that runs keep (predicates over names, numbers and strings, and
// molecules of one single-valued method) between statements they do not
// keep: rules, function terms, bracketed arguments, lists, heads of two
// atoms, and other molecules.
const char* const mixed =
    "p(1, 2). p(2, 3). q(a, \"s t\", 1.5, -4). r(X) :- p(X, Y). p(3, 4). s(f(a), b). t((a), b). "
    "u(a, b), v(c). w([1, 2], a). p(4, 5). z(1). z(1). z(b). "
    "n(X) :- q(X, _, _, _), not p(X, _). c(X, Z) :- p(X, Z). c(X, Z) :- c(X, Y), p(Y, Z). "
    "o[m -> 1]. o2[m -> 2]. o[n -> \"v\"]. o3[m ->> 3]. o4[m@(a) -> 1]. o5[m -> 1; n -> 2]. o6[m *-> 1]. "
    "k :: o. y(X) :- X[m -> 1]. v(X, Y) :- X[n -> Y]. m(1, 2, 3, 4, 5, 6, 7, 8, 9, a).";

// The statements of text kept as the driver keeps what it reads.
FProgram* keptProgram(testing::Engine& engine, const std::string& text) {
  auto* program = new FProgram(new leda_list<FRule*>, engine.om->getSymTab());
  engine.owned.push_back(program);
  for (FRule* rule : engine.parse(text)) program->keep(rule);
  return program;
}

std::string listing(const ParseTreeNode& node, SymTab* symbols) {
  Capture out{debugChannel};
  node.print(debugChannel, symbols, nullptr);
  return out.text();
}

TEST(FactRuns, ProgramListsCopiesAndGivesItsFactsAsRead) {
  testing::Engine engine;
  SymTab* symbols = engine.om->getSymTab();
  FProgram* read = engine.program(mixed);
  FProgram* kept = keptProgram(engine, mixed);

  int items = 0, runs = 0;
  for (auto item = kept->first(); item; item = kept->succ(item)) {
    FRule* rule = nullptr;
    ++items;
    if (kept->analyze(item, rule) == FRule::Facts) ++runs;
  }
  EXPECT_EQ(runs, 5);
  EXPECT_EQ(items, 21);
  EXPECT_EQ(listing(*kept, symbols), listing(*read, symbols));
  auto copy = ManagedRef<FProgram>::adopt(kept->deepCopy());
  EXPECT_EQ(listing(*copy, symbols), listing(*read, symbols));

  // More facts than one chunk of a run holds, predicates alternating now and then.
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "p(" + std::to_string(i) + ", a). " + (i % 1000 == 999 ? "q(b). " : "");
  EXPECT_EQ(listing(*keptProgram(engine, many), symbols), listing(*engine.program(many), symbols));

  const char* const facts = "p(1, 2). s(f(a), b). p(2, 3). q(a, \"s\", 1.5, -4). o[m -> z]. z(c).";
  auto expected = ManagedRef<FLSysObject>::adopt(engine.program(facts)->asFacts(nullptr));
  auto given = ManagedRef<FLSysObject>::adopt(keptProgram(engine, facts)->asFacts(nullptr));
  ASSERT_TRUE(expected && given);
  EXPECT_EQ(listing(*static_cast<FTermList*>(given.get()), symbols),
            listing(*static_cast<FTermList*>(expected.get()), symbols));
}

TEST(FactRuns, EveryEvaluatorStoresTheFactsAgainAfterTheBaseWasCleared) {
  for (const testing::EvaluatorKind& c : testing::everyEvaluator()) {
    SCOPED_TRACE(c.name);
    testing::Engine fromStatements, fromRuns;
    auto expected = ManagedRef<Evaluation>::adopt(c.make(fromStatements.matcher, fromStatements.access));
    ASSERT_EQ(expected->evaluate(fromStatements.program(mixed)), 1);
    const std::string base = fromStatements.dump();
    for (const char* stored : {"z(b)", "m(1,2,3,4,5,6,7,8,9,a)"}) EXPECT_NE(base.find(stored), std::string::npos) << base;

    auto evaluator = ManagedRef<Evaluation>::adopt(c.make(fromRuns.matcher, fromRuns.access));
    FProgram* kept = keptProgram(fromRuns, mixed);
    ASSERT_EQ(evaluator->evaluate(kept), 1);
    EXPECT_EQ(fromRuns.dump(), base);
    // What clearing the object base does: the program is evaluated anew.
    evaluator->resetEvaluation(1);
    fromRuns.access->clear();
    EXPECT_EQ(fromRuns.dump(), "OM is empty\n");
    ASSERT_EQ(evaluator->evaluate(kept), 1);
    EXPECT_EQ(fromRuns.dump(), base);
    CentralStatistic.clear();
  }
}

}  // namespace
}  // namespace tarno
