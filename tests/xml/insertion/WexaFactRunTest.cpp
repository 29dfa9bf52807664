// Facts of the Wexa syntax kept in runs: o[m -> v], once the path rewriter
// has made it a step of one value, goes into a run of facts; the program
// lists, copies and gives its facts exactly as the statements read, and
// every evaluator of the document configuration stores the same object base
// from it, again after the base was cleared.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "access/DumpFormatters.h"
#include "compiler/analysis/SemanticAnalyser.h"
#include "compiler/translation/Translator.h"
#include "evaluation/EngineTestSupport.h"
#include "evaluation/Matcher.h"
#include "evaluation/algebra/AlgebraicEval.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FactRun.h"
#include "language/parser/WexaParser.h"
#include "objectbase/MainMemOM.h"
#include "runtime/ManagedRef.h"
#include "runtime/StatisticHandler.h"
#include "support/ShellTestSupport.h"
#include "xml/insertion/XMLCreator1.h"
#include "xml/paths/XPathRewriter.h"
#include "xml/web/WebTestSupport.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {
namespace {

using testing::Capture;

// Molecules a run keeps (one child or attribute step to a name, a number or
// a string, the host a name, a string or a number, also the text() step)
// between statements it does not keep: other axes, two steps, a qualified
// name, an isa part, predicates over function terms, rules that read and
// derive the same method, and a negation of it.
const char* const mixed =
    "o1[a -> 1]. o2[a -> \"s t\"]. o3[a -> b]. p(1, 2). o4[@a -> 1]. o5[a -> -4]. \"h\"[a -> 1]. 12[a -> 1]. "
    "o6[text() -> 1]. o1[b -> 7]. o1[a -> 1]. o1[a -> 2]. o7[descendant::a -> 1]. o8[a -> 1 and b -> 2]. "
    "o9[x:y -> 1]. s(f(a), b). m(X, V) :- X[a -> V]. o10[b -> 3]. o10 isa c. n(X) :- p(X, _), not X[a -> _]. "
    "o12[a -> V] :- p(_, V). o13[@a -> \"x\"]. o13[a -> \"x\"]. o14[@c -> o1].";

class WexaEngine {
 public:
  WexaEngine() {
    installDumpFormatters();
    om = new MainMemOM();
    access = new XMLOMAccess(om);
    creator = new XMLCreator1(access);
    algebra = new AlgebraicEval(access);
    translator = new Translator();
    matcher = new Matcher(translator, creator, algebra, nullptr);
  }
  ~WexaEngine() {
    for (ManagedObject* object : owned) MemoryManager::release(object);
    for (ManagedObject* object :
         std::initializer_list<ManagedObject*>{rewriter, matcher, translator, algebra, creator, access, om})
      MemoryManager::release(object);
  }

  // The statements of text as the driver reads them: parsed in the Wexa
  // syntax and rewritten, and kept in a program as read or as the driver
  // keeps them.
  FProgram* program(const std::string& text, bool keep) {
    auto* program = new FProgram(new leda_list<FRule*>, om->getSymTab());
    owned.push_back(program);
    WexaParser* parser = new WexaParser();
    parser->openLine(text);
    while (!parser->eof()) {
      int ok = 0;
      auto rule = ManagedRef<FRule>::adopt(parser->parse(om->getSymTab(), &ok));
      if (!rule || !rewriter->unnest(rule.get(), om->getSymTab())) continue;
      if (keep)
        program->keep(rule.get());
      else
        program->append(rule.get());
    }
    MemoryManager::release(parser);
    auto* analyser = new SemanticAnalyser();
    EXPECT_TRUE(analyser->analyse(program, program->giveSymbols())) << text;
    MemoryManager::release(analyser);
    return program;
  }

  std::string dump() {
    Capture out{debugChannel};
    om->dump(FLogicOutput);
    return out.text();
  }

  InTemporaryDirectory directory;
  MainMemOM* om;
  XMLOMAccess* access;
  XMLCreator1* creator;
  AlgebraicEval* algebra;
  Translator* translator;
  Matcher* matcher;
  XPathRewriter* rewriter = new XPathRewriter();
  std::vector<ManagedObject*> owned;
};

std::string listing(const ParseTreeNode& node, SymTab* symbols) {
  Capture out{debugChannel};
  node.print(debugChannel, symbols, nullptr);
  return out.text();
}

std::size_t factsInRuns(FProgram* program) {
  std::size_t facts = 0;
  for (auto item = program->first(); item; item = program->succ(item)) {
    FRule* rule = nullptr;
    if (program->analyze(item, rule) == FRule::Facts) facts += static_cast<FactRun*>(rule)->giveCount();
  }
  return facts;
}

TEST(WexaFactRuns, ProgramListsCopiesAndGivesItsFactsAsRead) {
  WexaEngine engine;
  SymTab* symbols = engine.om->getSymTab();
  FProgram* read = engine.program(mixed, false);
  FProgram* kept = engine.program(mixed, true);
  // p(1, 2), the fourteen molecules of one step and o10[b -> 3].
  EXPECT_EQ(factsInRuns(kept), 16u);
  EXPECT_EQ(listing(*kept, symbols), listing(*read, symbols));
  // A copy gives each fact as a copy of its term gives it, in the plain
  // classes (which print the arrow of a set).
  auto copy = ManagedRef<FProgram>::adopt(kept->deepCopy());
  auto readCopy = ManagedRef<FProgram>::adopt(read->deepCopy());
  EXPECT_EQ(listing(*copy, symbols), listing(*readCopy, symbols));
  EXPECT_NE(listing(*copy, symbols).find("o1[a ->> {1}]"), std::string::npos) << listing(*copy, symbols);

  const char* const facts = "o1[a -> 1]. p(1, 2). o2[@b -> \"x\"]. s(f(a), b). o3[a -> c]. o4[a -> 1 and b -> 2].";
  auto expected = ManagedRef<FLSysObject>::adopt(engine.program(facts, false)->asFacts(nullptr));
  auto given = ManagedRef<FLSysObject>::adopt(engine.program(facts, true)->asFacts(nullptr));
  ASSERT_TRUE(expected && given);
  for (SymTab* names : {symbols, static_cast<SymTab*>(nullptr)})
    EXPECT_EQ(listing(*static_cast<FTermList*>(given.get()), names),
              listing(*static_cast<FTermList*>(expected.get()), names));
}

TEST(WexaFactRuns, EveryEvaluatorStoresTheFactsAgainAfterTheBaseWasCleared) {
  for (const testing::EvaluatorKind& c : testing::everyEvaluator()) {
    SCOPED_TRACE(c.name);
    WexaEngine fromStatements, fromRuns;
    auto expected = ManagedRef<Evaluation>::adopt(c.make(fromStatements.matcher, fromStatements.access));
    FProgram* read = fromStatements.program(mixed, false);
    ASSERT_EQ(expected->evaluate(read), 1);
    const std::string base = fromStatements.dump();
    // Text nodes of the facts, the rule's own and what the negation left.
    for (const char* stored : {"[text() ->> {\"s t\"}]", "o12 [a ->> {", "n(1)", "o4 [@a ->> {1}]"})
      EXPECT_NE(base.find(stored), std::string::npos) << stored << "\n" << base;

    auto evaluator = ManagedRef<Evaluation>::adopt(c.make(fromRuns.matcher, fromRuns.access));
    FProgram* kept = fromRuns.program(mixed, true);
    ASSERT_EQ(evaluator->evaluate(kept), 1);
    EXPECT_EQ(fromRuns.dump(), base);
    // What clearing the object base does: the program is evaluated anew
    // (the text nodes made then are numbered on from those made before).
    for (auto [engine, evaluation, program] : {std::tuple{&fromStatements, expected.get(), read},
                                               std::tuple{&fromRuns, evaluator.get(), kept}}) {
      evaluation->resetEvaluation(1);
      engine->access->clear();
      EXPECT_EQ(engine->dump(), "text() : text().\n\n");
      ASSERT_EQ(evaluation->evaluate(program), 1);
    }
    EXPECT_EQ(fromRuns.dump(), fromStatements.dump());
    CentralStatistic.clear();
  }
}

}  // namespace
}  // namespace tarno
