// Every evaluator answers a program alike: the naive one, the one with
// inheritance triggers, and the semi-naive one in both its modes. The
// programs are those whose answers once depended on the evaluator: facts
// read by negation or aggregation before they were stored, 0-ary delta
// predicates, and facts that no delta predicate records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "compiler/analysis/SemanticAnalyser.h"
#include "evaluation/EngineTestSupport.h"
#include "evaluation/NaiveEval.h"
#include "evaluation/NaiveEvalWithInherit.h"
#include "evaluation/PrSemiNaive.h"
#include "runtime/Flags.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/StatisticHandler.h"

namespace tarno {
namespace {

struct Evaluator {
  const char* name;
  std::function<NaiveEval*(Matcher*, OMAccess*)> make;
};

const Evaluator evaluators[] = {
    {"naive", [](Matcher* m, OMAccess* a) -> NaiveEval* { return new NaiveEval(m, a); }},
    {"with inheritance", [](Matcher* m, OMAccess* a) -> NaiveEval* { return new NaiveEvalWithInherit(m, a); }},
    {"semi-naive, naive mode", [](Matcher* m, OMAccess* a) -> NaiveEval* { return new PrSemiNaive(m, a); }},
    {"semi-naive",
     [](Matcher* m, OMAccess* a) -> NaiveEval* {
       auto* ev = new PrSemiNaive(m, a);
       ev->mode("seminaive");
       return ev;
     }},
};

// The object base after evaluating `text` as the program driver does (one
// fixpoint per stratum when the analysis found strata), without blank lines
// and delta predicates.
std::string model(const Evaluator& kind, const std::string& text) {
  testing::Engine engine;
  auto evaluator = ManagedRef<NaiveEval>::adopt(kind.make(engine.matcher, engine.access));
  FProgram* program = engine.program(text);
  auto analyser = ManagedRef<SemanticAnalyser>::adopt(new SemanticAnalyser());
  EXPECT_TRUE(analyser->analyse(program, program->giveSymbols()));
  if (analyser->giveStrata().empty()) {
    EXPECT_EQ(evaluator->evaluate(program), 1);
  } else {
    for (const leda_list<FRule*>& stratum : analyser->giveStrata()) {
      auto part = ManagedRef<FProgram>::adopt(new FProgram(new leda_list<FRule*>(), program->giveSymbols()));
      for (FRule* rule : stratum) part->append(rule);
      EXPECT_EQ(evaluator->evaluate(part.get()), 1);
      evaluator->resetEvaluation(0);
    }
  }
  CentralStatistic.clear();
  std::string kept;
  std::string dump = engine.dump();
  for (std::size_t at = 0; at < dump.size();) {
    std::size_t end = dump.find('\n', at);
    if (end == std::string::npos) end = dump.size();
    std::string line = dump.substr(at, end - at);
    if (!line.empty() && line.rfind("delta_", 0) != 0) kept += line + "\n";
    at = end + 1;
  }
  return kept;
}

TEST(EvaluatorAnswers, EveryEvaluatorGivesTheSameModel) {
  const struct {
    const char* program;
    const char* model;
  } cases[] = {
      // Negation and aggregation read every fact, not the empty base.
      {"f. g :- not f.", "f.\n"},
      {"h(b). s(d,4) :- not h(_).", "h(b).\n"},
      {"q(a). q(b). n(C) :- C = count{X ; q(X)}.", "q(a).\nq(b).\nn(2).\n"},
      {"p(2). s(2). f(1). q(X) :- s(X). r(X) :- p(X), not q(X). w :- not f(1).",
       "p(2).\ns(2).\nf(1).\nq(2).\n"},
      // A 0-ary delta predicate holds only for what the last round made.
      {"w(a). t(X) :- w(X). e :- e.", "w(a).\nt(a).\n"},
      {"v(a). u :- v(b). e(5) :- u.", "v(a).\n"},
      // Facts without a delta predicate keep the rounds going.
      {"q(1). q(2). m(C) :- C = max{X ; q(X)}.", "q(1).\nq(2).\nm(2).\n"},
      {"s(c). X[m => integer] :- s(X). r(X) :- X[m => T].", "c [m => (integer)].\ns(c).\nr(c).\n"},
      {"s(c). t(X) :- s(X). X[m => integer] :- t(X). r(X) :- X[m => T].",
       "c [m => (integer)].\ns(c).\nt(c).\nr(c).\n"},
      {"q(1). X.k[m@(a) -> 1] :- q(X). r(Y) :- Z[k -> Y].", "1 [k -> 1.k].\n1.k [m@(a) -> 1].\nq(1).\nr(1.k).\n"},
      // A count ranges over the body's solutions, (a,b), (a,c) and (b,c).
      {"e(a,b). e(b,c). t(X,Y) :- e(X,Y). t(X,Z) :- t(X,Y), e(Y,Z). n(C) :- C = count{X ; t(X,Y)}.",
       "e(a,b).\ne(b,c).\nt(a,b).\nt(a,c).\nt(b,c).\nn(3).\n"},
      // An object a rule head makes in a later round, tested by "=".
      {"p(1). r(c) :- p(1). q(X,S) :- p(X), S = c.", "p(1).\nr(c).\nq(1,c).\n"},
      {"p(1). d(X) :- p(X). c1 :- p(1). c2 :- c1. r(c) :- c2. q(X,S) :- d(X), S = c.",
       "p(1).\nd(1).\nc1.\nc2.\nr(c).\nq(1,c).\n"},
  };
  for (const auto& c : cases)
    for (const Evaluator& kind : evaluators) EXPECT_EQ(model(kind, c.program), c.model) << kind.name << ": " << c.program;
}

}  // namespace
}  // namespace tarno
