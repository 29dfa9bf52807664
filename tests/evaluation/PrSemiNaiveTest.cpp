// Semi-naive evaluation: the delta rules the rewriting makes (as listings),
// the trigger queries of the evaluation with inheritance, the modes, and
// that both evaluations reach the same object base.
#include <gtest/gtest.h>

#include "compiler/normalform/Normalizer.h"
#include "evaluation/EngineTestSupport.h"
#include "evaluation/NaiveEvalWithInherit.h"
#include "evaluation/PrSemiNaive.h"
#include "runtime/Flags.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/StatisticHandler.h"
#include "language/vocabulary/SymTab.h"

namespace tarno {
namespace {

using testing::Capture;
using testing::shownError;

struct SemiNaiveEngine : testing::Engine {
  SemiNaiveEngine() { CentralStatistic.clear(); }
  ~SemiNaiveEngine() override {
    MemoryManager::release(evaluator);
    CentralStatistic.clear();
    BreakFlag = 0;
  }

  // The delta rules of the program (trigger mode or not), as listed. Kept:
  // the program holds its ground facts in runs, as the driver keeps them.
  std::string deltaRules(const std::string& text, int triggerMode = 0, bool ordered = false, bool kept = false) {
    FProgram* p = program(text);
    if (kept) {
      p = new FProgram(new leda_list<FRule*>, om->getSymTab());
      owned.push_back(p);
      for (FRule* rule : parse(text)) p->keep(rule);
    }
    auto normalizer = ManagedRef<Normalizer>::adopt(new Normalizer(p));
    normalizer->atomize();
    evaluator->setNormalizer(normalizer.get());
    delta* record = evaluator->findDeltas(p, triggerMode);
    auto rewritten = ManagedRef<FProgram>::adopt(evaluator->rewriteProgram(p, record));
    if (ordered) PrSemiNaive::orderForJoins(rewritten.get());
    Capture out{debugChannel};
    if (rewritten) rewritten->display(debugChannel);
    PrSemiNaive::killDelta(record);
    evaluator->setNormalizer(nullptr);
    return out.text();
  }

  PrSemiNaive* evaluator = new PrSemiNaive(matcher, access);
};

TEST(SemiNaiveRewriting, DeltaRulesOfTheParts) {
  const struct {
    const char* program;
    const char* rules;
  } cases[] = {
      {"e(a,b). t(X,Y) :- e(X,Y). t(X,Z) :- t(X,Y), e(Y,Z).",
       "t(X,Y) :- delta_e(X,Y).\nt(X,Z) :- delta_t(X,Y), e(Y,Z).\nt(X,Z) :- delta_e(Y,Z), t(X,Y).\n"},
      // mutual recursion
      {"q(a). p(X) :- q(X). q(X) :- p(X).", "p(X) :- delta_q(X).\nq(X) :- delta_p(X).\n"},
      // bodies read nothing a head or fact makes: no delta rule
      {"p(X) :- e(X). r(X) :- s(X).", "/* This FProgram is empty */ \n"},
      // a negated literal is never rewritten but stays in every variant
      {"e(a,b). t(X,Y) :- e(X,Y), not n(Y).", "t(X,Y) :- delta_e(X,Y), not n(Y).\n"},
      // the value delta carries method, host, arguments and value
      {"a[m@(b) -> c]. r(X,Z) :- X[m@(Y) -> Z].", "r(X,Z) :- delta_0^1(m,X,Y,Z).\n"},
      {"a[m -> c]. r(X,Z) :- X[m -> Z].", "r(X,Z) :- delta_0^0(m,X,Z).\n"},
      // an empty value set reads the entries a head makes
      {"a[m ->> {b}]. r(X) :- X[m ->> {}].", "r(X) :- delta_emptyset_1^0(m,X).\n"},
      {"a[k ->> {b}]. r(X) :- X[m@(c) ->> {}].", "/* This FProgram is empty */ \n"},
      // memberships: one rule, two when heads also make subclass links
      {"o : c. r(X) :- X : c.", "r(X) :- delta_isa(X,X2), X2::c.\n"},
      {"o : c. d :: c. r(X) :- X : c.",
       "r(X) :- delta_isa(X,X2), X2::c.\nr(X) :- delta_subcl(X2,X3), X:X2, X3::c.\n"},
      // a subclass atom reads new links and new objects
      {"r(X) :- X :: c.", "r(X) :- delta_subcl(X2,X3), X::X2, X3::c.\n"},
      // three atoms, two with deltas: each variant keeps the other two atoms
      {"a[m -> b]. r(X) :- X[m -> Y; k -> Z; l@(Y) -> W].",
       "r(X) :- delta_0^0(m,X,Y), X[k -> Z], X[l@(Y) -> W].\nr(X) :- delta_0^0(k,X,Z), X[m -> Y], X[l@(Y) -> W].\n"},
      // the rest of the body in the rule's order; a negated literal stays in
      // every variant
      {"e(a,b). s(X,Y) :- e(A,X), not n(X), s(A,B), e(B,Y).",
       "s(X,Y) :- delta_e(A,X), not n(X), s(A,B), e(B,Y).\ns(X,Y) :- delta_s(A,B), e(A,X), not n(X), e(B,Y).\n"
       "s(X,Y) :- delta_e(B,Y), e(A,X), not n(X), s(A,B).\n"},
      // an aggregate over derived data cannot be restricted: the rule goes whole
      {"p(a). q(X) :- p(X). n(C) :- C = count{Y ; q(Y)}, p(C).",
       "q(X) :- delta_p(X).\nn(C) :- C = count{Y ; q(Y)}, p(C).\n"},
      // a test of an object that a rule head makes goes whole: the object
      // comes into being in a later round, which no delta records
      {"p(1). r(c) :- p(1). q(X,S) :- p(X), S = c.", "r(c) :- delta_p(1).\nq(X,S) :- p(X), S = c.\n"},
      {"p(1). a(X)[m -> 1] :- p(X). h(X,A) :- p(X), A = a(X).",
       "a(X)[m -> 1] :- delta_p(X).\nh(X,A) :- p(X), A = a(X).\n"},
      {"p(1). r(f(c)) :- p(1). q(X) :- p(X), not c = d.", "r(f(c)) :- delta_p(1).\nq(X) :- p(X), not c = d.\n"},
      // objects of facts exist before any body is answered; a functor of
      // another arity, a number or a string is no object a head makes
      {"p(1). r(c). q(X,S) :- p(X), S = c.", "q(X,S) :- delta_p(X), S = c.\n"},
      {"p(1). r(f(c,c), 2, \"s\") :- p(1). q(X,S) :- p(X), S = f(X), 2 = 2, \"s\" = \"s\".",
       "r(f(c,c),2,\"s\") :- delta_p(1).\nq(X,S) :- delta_p(X), S = f(X), 2 = 2, \"s\" = \"s\".\n"},
  };
  for (const auto& c : cases)
    for (bool kept : {false, true}) {
      SemiNaiveEngine engine;
      EXPECT_EQ(engine.deltaRules(c.program, 0, false, kept), c.rules) << c.program << (kept ? " (facts in runs)" : "");
    }
}

// Before evaluation, an atom sharing nothing with the delta atom gives way to
// a later atom that joins it (else the two are joined as a cross product);
// only predicate atoms move, and the program's own rules keep their order.
TEST(SemiNaiveRewriting, DeltaRulesAreOrderedForJoiningBeforeEvaluation) {
  const struct {
    const char* program;
    const char* rules;
  } cases[] = {
      {"e(a,b). s(X,Y) :- e(A,X), s(A,B), e(B,Y).",
       "s(X,Y) :- delta_e(A,X), s(A,B), e(B,Y).\ns(X,Y) :- delta_s(A,B), e(A,X), e(B,Y).\n"
       "s(X,Y) :- delta_e(B,Y), s(A,B), e(A,X).\n"},
      {"e(a,b). s(X,Y) :- e(A,X), not n(X), s(A,B), e(B,Y).",
       "s(X,Y) :- delta_e(A,X), not n(X), s(A,B), e(B,Y).\ns(X,Y) :- delta_s(A,B), e(A,X), not n(X), e(B,Y).\n"
       "s(X,Y) :- delta_e(B,Y), s(A,B), e(A,X), not n(X).\n"},
      {"e(a,b). p(c). a[m -> b]. s(X,W) :- p(W), X[m -> Y], e(X,Y).",
       "s(X,W) :- delta_p(W), X[m -> Y], e(X,Y).\ns(X,W) :- delta_0^0(m,X,Y), e(X,Y), p(W).\n"
       "s(X,W) :- delta_e(X,Y), p(W), X[m -> Y].\n"},
      {"e(a). f(b). p(X,Y) :- e(X), f(Y).", "p(X,Y) :- delta_e(X), f(Y).\np(X,Y) :- delta_f(Y), e(X).\n"},
      {"p(a). q(X) :- p(X). n(C) :- C = count{Y ; q(Y)}, p(C).",
       "q(X) :- delta_p(X).\nn(C) :- C = count{Y ; q(Y)}, p(C).\n"},
  };
  for (const auto& c : cases) {
    SemiNaiveEngine engine;
    EXPECT_EQ(engine.deltaRules(c.program, 0, true), c.rules) << c.program;
  }
}

TEST(SemiNaiveRewriting, TriggerModeGivesValueDeltasForEveryAtomABodyReads) {
  SemiNaiveEngine engine;
  EXPECT_EQ(engine.deltaRules("e(a,b). t(X,Y) :- e(X,Y), X[m -> Y], Y : c, Y[n@(X) *->> {Z}].", 1),
            "t(X,Y) :- delta_0^0(m,X,Y), e(X,Y), Y:c, Y[n@(X) *->> {Z}].\n"
            "t(X,Y) :- delta_4^1(n,Y,X,Z), e(X,Y), X[m -> Y], Y:c.\n");
}

TEST(SemiNaiveModes, ModesAndTheirErrors) {
  SemiNaiveEngine engine;
  PrSemiNaive& ev = *engine.evaluator;
  EXPECT_EQ(ev.giveSemiNaive(), 0);
  ev.mode("seminaive");
  EXPECT_EQ(ev.giveSemiNaive(), 1);
  ev.mode("allTriggers");
  EXPECT_EQ(ev.giveAllTriggers(), 1);
  EXPECT_EQ(ev.giveSemiNaive(), 1);
  ev.mode("oneTrigger");
  EXPECT_EQ(ev.giveAllTriggers(), 0);
  ev.mode("naive");
  EXPECT_EQ(ev.giveSemiNaive(), 0);
  testing::HandlerState handler;
  Capture errors{errorChannel};
  ev.mode("Seminaive");
  EXPECT_EQ(errors.text(), shownError("A method was called with an invalid argument. "));
  EXPECT_EQ(ev.giveSemiNaive(), 0);
}

TEST(SemiNaiveEvaluation, SameObjectBaseAsNaiveAndFarFewerDerivations) {
  const char* programs[] = {
      "e(a,b). e(b,c). e(c,d). e(d,b). t(X,Y) :- e(X,Y). t(X,Z) :- t(X,Y), t(Y,Z).",
      "s(a,b). s(b,c). s(c,d). ev(a). od(Y) :- ev(X), s(X,Y). ev(Y) :- od(X), s(X,Y).",
      "c[m *-> 1]. o : c. p : c. p[m -> 2]. d :: c. q : d. r(X,Y) :- X[m -> Y]. u(X) :- r(X,1).",
      "p(a,b). p(b,c). X[kids ->> {Y}] :- p(X,Y). X[desc ->> {Y}] :- X[kids ->> {Y}]. "
      "X[desc ->> {Z}] :- X[desc ->> {Y}], Y[kids ->> {Z}]. h(X) :- X[desc ->> {}].",
  };
  for (const char* text : programs) {
    SemiNaiveEngine naive, semi;
    semi.evaluator->mode("seminaive");
    EXPECT_EQ(naive.evaluator->evaluate(naive.program(text)), 1) << text;
    EXPECT_EQ(semi.evaluator->evaluate(semi.program(text)), 1) << text;
    auto lines = [](std::string dump) {
      std::string kept;
      for (std::size_t at = 0; at < dump.size();) {
        std::size_t end = dump.find('\n', at);
        if (end == std::string::npos) end = dump.size();
        if (end > at) kept += dump.substr(at, end - at) + "\n";
        at = end + 1;
      }
      return kept;
    };
    EXPECT_EQ(lines(semi.dump()), lines(naive.dump())) << text;
  }
}

TEST(SemiNaiveEvaluation, RecordingIsOffAfterAnEvaluationAndAfterACancel) {
  SemiNaiveEngine engine;
  PrSemiNaive& ev = *engine.evaluator;
  SymTab* symbols = engine.om->getSymTab();
  auto recorded = [&](const char* name) {
    return !engine.om->predIsEmpty(symbols->getFSymbol(name, InternalName::PredicateSym, 2));
  };
  ev.mode("seminaive");
  ASSERT_EQ(ev.evaluate(engine.program("e(a,b). t(X,Y) :- e(X,Y). t(X,Z) :- t(X,Y), e(Y,Z).")), 1);
  ev.resetEvaluation(0);
  ev.mode("naive");
  ASSERT_EQ(ev.evaluate(engine.program("e(z,y). e(y,x).")), 1);
  EXPECT_FALSE(recorded("delta_e"));

  // Cancelled in its second round, after the first filled the delta frames.
  ev.resetEvaluation(0);
  ev.mode("seminaive");
  const int before = engine.algebra->bodies;
  engine.algebra->beforeBody = [before](int body) {
    if (body == before + 3) BreakFlag = 1;
  };
  {
    Capture out{debugChannel};
    EXPECT_EQ(ev.evaluate(engine.program("f(a,b). f(b,c). s(X,Y) :- f(X,Y). s(X,Z) :- s(X,Y), f(Y,Z).")), 0);
    EXPECT_NE(out.text().find("evaluation cancelled at round 2"), std::string::npos) << out.text();
  }
  engine.algebra->beforeBody = nullptr;
  ev.resetEvaluation(0);
  ev.mode("naive");
  ASSERT_EQ(ev.evaluate(engine.program("f(z,y). f(y,x). s(X,Y) :- f(X,Y).")), 1);
  EXPECT_FALSE(recorded("delta_s"));
}

// Managed objects in use, over the memory manager's lists of used blocks.
std::size_t managedInUse() {
  std::size_t count = 0;
  for (int size = 0; size <= MemoryManager::biggestObjectSize; ++size)
    for (MMOListItem* block = MemoryManager::memory ? MemoryManager::memory[size] : nullptr; block;
         block = block->next)
      ++count;
  return count;
}

TEST(SemiNaiveEvaluation, NothingGrowsOverManyEvaluations) {
  SemiNaiveEngine engine;
  PrSemiNaive& ev = *engine.evaluator;
  ev.mode("seminaive");
  FProgram* p = engine.program(
      "e(a,b). e(b,c). e(c,a). t(X,Y) :- e(X,Y). t(X,Z) :- t(X,Y), e(Y,Z). "
      "s(X,Y) :- e(P,X), e(P,Y). s(X,Y) :- e(A,X), s(A,B), e(B,Y). "
      "c[m *-> 1]. o : c. d :: c. q : d. X : c :- t(X,a). r(X,Y) :- X[m -> Y]. "
      "X[k ->> {Y}] :- t(X,Y). h(X) :- X[k ->> {}], not r(X,1).");
  p->setInheritance(1);
  std::size_t managed = 0;
  int symbols = 0;
  std::string model;
  for (int run = 0; run < 50; ++run) {
    ASSERT_EQ(ev.evaluate(p), 1) << "run " << run;
    // What the driver does after every evaluation, and what forgetting the facts does.
    ev.resetEvaluation(0);
    CentralStatistic.clear();
    std::string dump = engine.dump();
    engine.access->clear();
    if (run == 0) {
      managed = managedInUse();
      symbols = engine.om->getSymTab()->giveNextEntry();
      model = dump;
      continue;
    }
    EXPECT_EQ(dump, model) << "run " << run;
    EXPECT_EQ(managedInUse(), managed) << "run " << run;
    EXPECT_EQ(engine.om->getSymTab()->giveNextEntry(), symbols) << "run " << run;
  }
}

struct InheritEngine : testing::Engine {
  ~InheritEngine() override { MemoryManager::release(evaluator); }
  // The trigger queries of the program, as listed.
  std::string triggers(const std::string& text) {
    FProgram* p = program(text);
    p->setInheritance(1);
    evaluator->debugOn(nullptr);
    Capture out{debugChannel};
    CentralStatistic.clear();
    evaluator->evaluate(p);
    CentralStatistic.clear();
    std::string listed;
    for (FRule* query : evaluator->giveTriggerList()) {
      Capture one{answerChannel};
      query->print(answerChannel, p->giveSymbols(), nullptr);
      listed += one.text();
    }
    return listed;
  }
  NaiveEvalWithInherit* evaluator = new NaiveEvalWithInherit(matcher, access);
};

TEST(InheritanceTriggers, TriggerQueriesOfTheRuleBodies) {
  const struct {
    const char* program;
    const char* queries;
  } cases[] = {
      {"r(X) :- X[m -> Y]. s(X) :- X[m -> a].", "?- X[m -> Y].\n"},  // the earlier one is more general
      {"s(X) :- X[m -> a]. r(X) :- X[m -> Y].", "?- X[m -> Y].\n"},  // the later one replaces it
      {"r(X) :- p(X), not X[m -> b].", "?- X[m -> b].\n"},           // made positive
      {"r(X) :- X[m => c].", ""},                                    // signatures ask for nothing
      {"r(X) :- X[m *->> {Y}], X[k -> Z].", "?- X[m *->> {Y}].\n?- X[k -> Z].\n"},
  };
  for (const auto& c : cases) {
    InheritEngine engine;
    EXPECT_EQ(engine.triggers(c.program), c.queries) << c.program;
  }
}

// An insertion the head inserter abandons ends the evaluation with 0 and
// files no statistics, also when it happens in the round after a trigger.
TEST(AbandonedInsertion, IsNoFixpointInEveryEvaluator) {
  auto statistics = [] {
    Capture out{statisticChannel};
    CentralStatistic.show();
    return out.text();
  };
  const char* program = "c[m *-> 1]. o : c. r(X,Y) :- X[m -> Y].";
  for (int semiNaive : {0, 1}) {
    SCOPED_TRACE(semiNaive);
    SemiNaiveEngine engine;
    if (semiNaive) engine.evaluator->mode("seminaive");
    engine.creator->abandon = true;
    EXPECT_EQ(engine.evaluator->evaluate(engine.program(program)), 0);
    EXPECT_EQ(statistics(), "");
  }
  // Semi-naively: round 0 answers the rule, the trigger search its query
  // (round 1 has no delta rules); the third body is the trigger delta round's.
  SemiNaiveEngine engine;
  engine.evaluator->mode("seminaive");
  engine.algebra->beforeBody = [&engine](int body) {
    if (body == 3) engine.creator->abandon = true;
  };
  EXPECT_EQ(engine.evaluator->evaluate(engine.program(program)), 0);
  EXPECT_EQ(engine.algebra->bodies, 3);
  EXPECT_EQ(statistics(), "");
}

}  // namespace
}  // namespace tarno
