// A small engine for the tests of the matcher and the evaluator: object
// base, access layer, head inserter, translator, expression evaluator and
// matcher, wired as the bundled configuration wires them. The translator,
// the expression evaluator and the head inserter are thin subclasses that
// count their calls and can be told to fail, so that the tests can see what
// was compiled and can interrupt a round at a chosen body.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "access/DumpFormatters.h"
#include "access/OMAccess.h"
#include "compiler/analysis/SemanticAnalyser.h"
#include "compiler/translation/Translator.h"
#include "evaluation/Matcher.h"
#include "evaluation/NaiveEval.h"
#include "evaluation/NaiveEvalWithInherit.h"
#include "evaluation/PrSemiNaive.h"
#include "evaluation/algebra/AlgebraicEval.h"
#include "evaluation/insertion/Creator1.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/parser/FLogicParser.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"
#include "support/ShellTestSupport.h"

namespace tarno::testing {

class CountingTranslator : public Translator {
 public:
  AlgebraicExpr* translate(FRule* rule, SymTab* symbols) override {
    ++translations;
    return Translator::translate(rule, symbols);
  }
  using Translator::translate;
  int isOk() override { return broken ? 0 : Translator::isOk(); }

  int translations = 0;
  bool broken = false;
};

// Runs `beforeBody` with the number of the body about to be answered
// (counting from 1 over the engine's life).
class HookedAlgebraicEval : public AlgebraicEval {
 public:
  using AlgebraicEval::AlgebraicEval;
  Operand* evaluate(AlgebraicExpr* expression, Operand* operand) override {
    ++bodies;
    if (beforeBody) beforeBody(bodies);
    return AlgebraicEval::evaluate(expression, operand);
  }

  int bodies = 0;
  std::function<void(int)> beforeBody;
};

// Abandons the insertion of every head while `abandon` is set.
class AbandoningCreator : public Creator1 {
 public:
  using Creator1::Creator1;
  void create(ParseTreeNode* head, Operand* bindings) override {
    Creator1::create(head, bindings);
    if (abandon) setOMChanged(-1);
  }

  bool abandon = false;
};

struct Engine {
  Engine() {
    installDumpFormatters();
    om = new MainMemOM();
    access = new OMAccess(om);
    creator = new AbandoningCreator(access);
    algebra = new HookedAlgebraicEval(access);
    translator = new CountingTranslator();
    matcher = new Matcher(translator, creator, algebra, nullptr);
  }
  virtual ~Engine() {
    for (FLSysObject* object : owned) MemoryManager::release(object);
    for (ManagedObject* object : std::initializer_list<ManagedObject*>{matcher, translator, algebra, creator, access, om})
      MemoryManager::release(object);
  }

  // The statements of `text`, parsed over the object base's symbols.
  std::vector<FRule*> parse(const std::string& text) {
    FLogicParser* parser = new FLogicParser();
    parser->openLine(text);
    std::vector<FRule*> rules;
    while (!parser->eof()) {
      int ok = 0;
      if (FRule* rule = parser->parse(om->getSymTab(), &ok)) {
        rules.push_back(rule);
        owned.push_back(rule);
      }
    }
    MemoryManager::release(parser);
    return rules;
  }
  FRule* rule(const std::string& text) { return parse(text).front(); }

  // A program of the statements of `text`, checked as the driver checks it.
  FProgram* program(const std::string& text) {
    auto* list = new leda_list<FRule*>;
    for (FRule* r : parse(text)) list->append(r);
    auto* p = new FProgram(list, om->getSymTab());
    owned.push_back(p);
    SemanticAnalyser* analyser = new SemanticAnalyser();
    EXPECT_TRUE(analyser->analyse(p, p->giveSymbols())) << text;
    MemoryManager::release(analyser);
    return p;
  }

  std::string dump() {
    Capture out{debugChannel};
    om->dump(FLogicOutput);
    return out.text();
  }

  MainMemOM* om = nullptr;
  OMAccess* access = nullptr;
  AbandoningCreator* creator = nullptr;
  HookedAlgebraicEval* algebra = nullptr;
  CountingTranslator* translator = nullptr;
  Matcher* matcher = nullptr;
  std::vector<FLSysObject*> owned;
};

// An evaluator over a matcher and an access layer, as the configurations
// make it.
struct EvaluatorKind {
  const char* name;
  std::function<Evaluation*(Matcher*, OMAccess*)> make;
};

// The naive evaluator, the one with inheritance and the semi-naive one in
// its semi-naive mode.
inline const std::vector<EvaluatorKind>& everyEvaluator() {
  static const std::vector<EvaluatorKind> kinds = {
      {"naive", [](Matcher* m, OMAccess* a) -> Evaluation* { return new NaiveEval(m, a); }},
      {"naive with inheritance", [](Matcher* m, OMAccess* a) -> Evaluation* { return new NaiveEvalWithInherit(m, a); }},
      {"semi-naive",
       [](Matcher* m, OMAccess* a) -> Evaluation* {
         auto* evaluator = new PrSemiNaive(m, a);
         evaluator->mode("seminaive");
         return evaluator;
       }},
  };
  return kinds;
}

}  // namespace tarno::testing
