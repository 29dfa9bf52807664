// The rule matcher: one compilation per rule object until the cache is
// cleared, the errors of bodiless rules and failed compilations, removal of
// queries, and the head insertion it hands on.
#include <gtest/gtest.h>

#include "compiler/normalform/Normalizer.h"
#include "compiler/translation/Optimizer.h"
#include "evaluation/EngineTestSupport.h"
#include "language/FProgram.h"
#include "evaluation/algebra/Operand.h"

namespace tarno {
namespace {

using testing::Capture;
using testing::HandlerState;
using testing::shownError;

// Drives a Matcher through retrieve, insert, remove and methodCall and judges it mostly by
// counters around it: the translator counts compilations, the algebra counts answered bodies, and
// cacheSize tells how many expressions are kept. Each test gets a fresh fixture, which is itself
// the engine, so counts and object base start anew. Operands from retrieve belong to the caller,
// who must release them. The optimizer test sets a second Matcher on the same translator, creator
// and algebra, so its work shows in the same counters.
class MatcherTest : public ::testing::Test, public testing::Engine {
 protected:
  // Answers the rule's body and releases the answers; true when there were any.
  bool retrieve(FRule* r) {
    Operand* answers = matcher->retrieve(r, nullptr, om->getSymTab());
    // True means that an operand came back, not that it has rows: the caching test gets true
    // without inserting a p fact. The pointer is tested before the release, and a failed retrieval
    // passes null to release.
    bool found = answers != nullptr;
    MemoryManager::release(answers);
    return found;
  }
};

TEST_F(MatcherTest, ARuleIsCompiledOncePerRuleObjectUntilTheCacheIsCleared) {
  FRule* r = rule("q(X) :- p(X).");
  // The expression is reused but the body is answered anew each time, hence 1 translation against
  // 5 bodies.
  for (int round = 0; round < 5; ++round) EXPECT_TRUE(retrieve(r));
  EXPECT_EQ(translator->translations, 1);
  EXPECT_EQ(algebra->bodies, 5);
  matcher->clear();
  EXPECT_EQ(matcher->cacheSize(), 0);
  EXPECT_TRUE(retrieve(r));
  EXPECT_EQ(translator->translations, 2);

  // The same text in another rule object is another entry.
  FRule* twin = rule("q(X) :- p(X).");
  // Entries go by rule object, not by text: r's entry, made again after the clear, stays beside
  // the twin's, giving 2.
  EXPECT_TRUE(retrieve(twin));
  EXPECT_EQ(translator->translations, 3);
  EXPECT_EQ(matcher->cacheSize(), 2);
}

TEST_F(MatcherTest, RemovingARuleDropsItsExpressionAndAnUnknownRuleIsAGlitch) {
  FRule* r = rule("q(X) :- p(X).");
  ASSERT_TRUE(retrieve(r));
  ::testing::internal::CaptureStdout();
  // The glitch message goes to stdout, not to errorChannel, so silence here shows that the entry
  // was found.
  matcher->remove(r);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(matcher->cacheSize(), 0);
  ASSERT_TRUE(retrieve(r));
  EXPECT_EQ(translator->translations, 2);

  FRule* other = rule("s(X) :- p(X).");
  ::testing::internal::CaptureStdout();
  // This rule was never retrieved and so has no entry; the entry of r must survive the failed
  // removal.
  matcher->remove(other);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Small glitch in Matcher::remove. Please notify authors.\n");
  EXPECT_EQ(matcher->cacheSize(), 1);
}

TEST_F(MatcherTest, BodilessRulesAndFailedCompilationsAnswerNothing) {
  HandlerState handler;
  Capture errors{errorChannel};
  // The missing body is noticed before any compilation, so translations stays 0; a null rule gets
  // the same error.
  EXPECT_EQ(matcher->retrieve(rule("p(a)."), nullptr, om->getSymTab()), nullptr);
  EXPECT_EQ(matcher->retrieve(nullptr, nullptr, om->getSymTab()), nullptr);
  EXPECT_EQ(errors.text(), shownError("Got rule with no rule body to retrieve, so NULL returned") +
                               shownError("Got rule with no rule body to retrieve, so NULL returned"));
  EXPECT_EQ(translator->translations, 0);

  // A translator that is not ok after compiling: nothing is cached, so the
  // next use compiles (and fails) again.
  errors.clear();
  translator->broken = true;
  FRule* r = rule("q(X) :- p(X).");
  EXPECT_FALSE(retrieve(r));
  EXPECT_FALSE(retrieve(r));
  EXPECT_EQ(translator->translations, 2);
  EXPECT_EQ(matcher->cacheSize(), 0);
  EXPECT_EQ(errors.text(), shownError("Internal transformation failed, so NULL returned") +
                               shownError("Internal transformation failed, so NULL returned"));
  // The matcher reports the state of its translator, so one broken component makes it not ok.
  EXPECT_EQ(matcher->isOk(), 0);
}

TEST_F(MatcherTest, InsertHandsTheHeadToTheCreatorAndAnswersWhatChanged) {
  FRule* fact = rule("p(a).");
  // The first insertion changes the base and gives 1; the repeated fact changes nothing and gives
  // 0.
  EXPECT_EQ(matcher->insert(fact, nullptr), 1);
  EXPECT_EQ(matcher->insert(fact, nullptr), 0);
  EXPECT_EQ(matcher->insert(parse("?- p(X).").front(), nullptr), 0);  // no head
  EXPECT_EQ(matcher->insert(nullptr, nullptr), 0);
  creator->abandon = true;
  // A result of -1 does not mean an unchanged base: p(b) is in the dump below.
  EXPECT_EQ(matcher->insert(rule("p(b)."), nullptr), -1);
  EXPECT_EQ(dump(), "p(a).\np(b).\n\n");
}

// Counts the atomized rules it is handed.
class CountingOptimizer : public Optimizer {
 public:
  // Counts and then delegates, so the matcher still gets a usable expression.
  AlgebraicExpr* optimize(FRule* rule, SymTab* symbols) override {
    ++optimized;
    return Optimizer::optimize(rule, symbols);
  }
  int optimized = 0;
};

TEST_F(MatcherTest, AtomizedRulesGoToTheOptimizerAndOthersToTheTranslator) {
  auto* optimizer = new CountingOptimizer();
  auto* withOptimizer = new Matcher(translator, creator, algebra, optimizer);
  FProgram* source = program("p(1). p(2). q(1, a). q(2, b). s(X, Y) :- p(X), q(X, Y).");
  auto* normalizer = new Normalizer(source);
  ASSERT_NE(normalizer->atomize(), nullptr);
  // The rule with the body is the last statement of the source, hence last().
  FRule* atomized = normalizer->giveProgram()->giveParsetree()->inf(normalizer->giveProgram()->giveParsetree()->last());
  ::testing::internal::CaptureStdout();
  Operand* answers = withOptimizer->retrieve(atomized, nullptr, om->getSymTab());
  std::string trace = ::testing::internal::GetCapturedStdout();
  ASSERT_NE(answers, nullptr);
  // This is the width of the answers, for X and Y, not a number of rows.
  EXPECT_EQ(answers->getContextPattern()->length(), 2);
  MemoryManager::release(answers);
  EXPECT_EQ(optimizer->optimized, 1);
  EXPECT_EQ(translator->translations, 0);
  EXPECT_EQ(trace.rfind("final literal order :\n", 0), 0u) << trace;
  // Switching the optimizer off changes nothing; a rule as written goes to the translator.
  optimizer->off();
  FRule* written = rule("s(X, Y) :- p(X), q(X, Y).");
  Operand* more = withOptimizer->retrieve(written, nullptr, om->getSymTab());
  MemoryManager::release(more);
  EXPECT_EQ(optimizer->optimized, 1);
  EXPECT_EQ(translator->translations, 1);
  EXPECT_EQ(withOptimizer->isOk(), 1);
  MemoryManager::release(normalizer);
  // The matcher goes before the optimizer it was given.
  MemoryManager::release(withOptimizer);
  MemoryManager::release(optimizer);
}

TEST_F(MatcherTest, AMatcherWithoutItsComponentsIsNotOk) {
  HandlerState handler;
  Capture errors{errorChannel};
  Matcher* incomplete = new Matcher(translator, nullptr, algebra, nullptr);
  EXPECT_EQ(errors.text(), shownError("Constructer of Matcher was used with invalid arguments, no guarantee for "
                                      "correct work "));
  EXPECT_EQ(incomplete->isOk(), 0);
  // Without a creator an insertion gives 0, the same result as for an unchanged base.
  EXPECT_EQ(incomplete->insert(rule("p(a)."), nullptr), 0);
  MemoryManager::release(incomplete);
  EXPECT_EQ(matcher->isOk(), 1);
}

TEST_F(MatcherTest, ShellCommands) {
  FRule* r = rule("q(X) :- p(X).");
  ASSERT_TRUE(retrieve(r));
  Capture help{helpChannel};
  ArgList one;
  one.append(r);
  EXPECT_EQ(matcher->methodCall("help", &one), nullptr);
  EXPECT_EQ(help.text(), "");
  FLSysObject* cleared = matcher->methodCall("clear", &one);
  // The command answers the matcher itself, and releasing that answer leaves the fixture's matcher
  // usable below.
  EXPECT_EQ(cleared, matcher);
  MemoryManager::release(cleared);
  EXPECT_EQ(matcher->cacheSize(), 0);

  Capture answers{answerChannel};
  matcher->display(answerChannel);
  EXPECT_EQ(answers.text(), "This is a normal Matcher. \nThere are no further informations.\n");
}

}  // namespace
}  // namespace tarno
