// The optimizer: the order it chooses for an atomized body, the record of
// each pair of places, its trace, the sort and projection nodes of the
// optimized expression, and the shell interface.
#include <string>
#include <utility>
#include <vector>

#include "CompilerTestSupport.h"
#include "compiler/analysis/RuleReport.h"
#include "compiler/translation/Optimizer.h"
#include "evaluation/algebra/AlgebraicExpr.h"
#include "language/FLiteralList.h"
#include "language/FTermList.h"
#include "language/Path.h"
#include "runtime/FLSysString.h"

namespace tarno::compilertest {
namespace {

// The rule of a text as the normaliser would hand it on: atomized.
FRule* atomizedRule(RuleSource& source, const std::string& text, bool filterFirst = false) {
  FRule* parsed = source.rule(text);
  FLiteralList* body = parsed->giveBody();
  if (filterFirst) {
    auto* flagged = new FLiteralList();
    bool first = true;
    for (FLiteral* literal : *body->giveValue()) {
      auto* copy = new FLiteral(literal->giveBody(), literal->giveNegation(), first);
      flagged->append(copy);
      MemoryManager::release(copy);
      first = false;
    }
    body = flagged;
  } else {
    MemoryManager::lock(body);
  }
  auto* rule = new FRule(parsed->giveHead(), body, parsed->giveVariables(), "norm", 0, true);
  MemoryManager::release(body);
  return rule;
}

std::string namesOf(const leda_list<FSymbol>& symbols, SymTab* variables) {
  std::string text;
  for (const FSymbol& s : symbols) text += (text.empty() ? "" : ",") + variables->getName(s);
  return text;
}

struct Ordering {
  std::string order;
  std::string pairs;
  std::string expression;
};

Ordering optimizeText(const std::string& text, bool filterFirst = false) {
  RuleSource source;
  Held rule(atomizedRule(source, text, filterFirst));
  Held optimizer(new Optimizer());
  StandardOutputCapture out;
  ChannelCapture system(systemChannel);
  Held expression(optimizer->optimize(rule.get(), source.symbols));
  SymTab* variables = rule->giveVariables();
  Ordering result;
  for (const Optimizer::LiteralInfo& info : optimizer->giveChosenOrder())
    result.order += (result.order.empty() ? "" : " ; ") + printedNode(info.literal, source.symbols, variables);
  for (const Optimizer::PropInfo& pair : optimizer->givePairs()) {
    result.pairs += "[sort " + namesOf(pair.sortVariables, variables) + " pi " + namesOf(pair.piVariables, variables);
    if (pair.forward) result.pairs += " fwd " + variables->getName(pair.forwardSymbol);
    result.pairs += "]";
  }
  if (expression.get()) {
    TextChannel shown;
    expression->display(shown.channel());
    result.expression = shown.text();
  }
  return result;
}

TEST(OptimizerTest, ChoosesPlacesAndPairRecords) {
  struct Case {
    const char* rule;
    const char* order;
    const char* pairs;
    const char* expression;
  };
  const Case cases[] = {
      {"h :- p(a).", "p(a)", "", "pred"},
      // More variables first; the earlier result is regrouped by X for p.
      {"h(X) :- p(X), q(X, Y, Z).", "q(X,Y,Z) ; p(X)", "[sort X pi ]", "pred(sort(pred))"},
      // A molecule whose host is bound is taken at once; hosts differ: no record.
      {"h(Z) :- X[a -> Y], Y[b -> Z].", "X[a -> Y] ; Y[b -> Z]", "[sort  pi ]", "merge(prop,prop)"},
      // Same host: the forward symbol.
      {"h(Y) :- X[a -> 1], X[b -> Y].", "X[b -> Y] ; X[a -> 1]", "[sort  pi  fwd X]", "prop(sort(prop))"},
      // A comparison is handed the bindings it needs.
      {"h(X) :- q(X, Y), Y > 3.", "q(X,Y) ; Y > 3", "[sort  pi Y]", "merge(pred,pred(pi))"},
      {"h(X) :- p(X), not q(X).", "p(X) ; not q(X)", "[sort  pi X]", "minus(pred,pred(pi))"},
      // A literal is placed only after the literals that bind what it needs.
      {"h(X, Y) :- p(X), q(Y), X < Y.", "p(X) ; q(Y) ; X < Y", "[sort  pi ][sort  pi X,Y]",
       "merge(merge(pred,pred),pred(multipi))"},
      // A literal that names its sort variable twice is regrouped once.
      {"h(X) :- p(X, 0), p(X, X).", "p(X,0) ; p(X,X)", "[sort X pi ]", "pred(sort(pred))"},
      {"h(X) :- X[a -> 1], X[b -> X].", "X[a -> 1] ; X[b -> X]", "[sort  pi  fwd X]", "prop(sort(prop))"},
      // The result before is regrouped, not the term f(a) the literal built.
      {"h(Y) :- p(X, Y), q(f(a), Y).", "p(X,Y) ; q(f(a),Y)", "[sort Y pi ]", "pred(idmapper,sort(pred))"},
      // Arithmetic operands count as needed; an "=" binds its other side, so
      // only what is bound before is handed in.
      {"f :- q(V1, V2), V2 >= V3 + 1, q(V3, V4).", "q(V1,V2) ; q(V3,V4) ; V2 >= V3 + 1",
       "[sort  pi ][sort  pi V2,V3]", "merge(merge(pred,pred),pred(pi,apply(pi)))"},
      {"h :- V1 < V4 + 2, V4 = V1 + 1, k(V1).", "k(V1) ; V4 = V1 + 1 ; V1 < V4 + 2", "[sort  pi V1][sort  pi V1,V4]",
       "merge(merge(pred,pred(apply(pi))),pred(pi,apply(pi)))"},
  };
  for (const Case& c : cases) {
    Ordering result = optimizeText(c.rule);
    EXPECT_EQ(result.order, c.order) << c.rule;
    EXPECT_EQ(result.pairs, c.pairs) << c.rule;
    EXPECT_EQ(result.expression, c.expression) << c.rule;
  }
}

TEST(OptimizerTest, FilterLiteralTakesTheFirstPlace) {
  Ordering result = optimizeText("h(X) :- p(X), q(X, Y, Z).", true);
  EXPECT_EQ(result.order, "p(X) ; q(X,Y,Z)");
  EXPECT_EQ(result.pairs, "[sort X pi ]");
}

// What optimizing a rule writes on standard output and on the system channel.
std::pair<std::string, std::string> traceOf(const std::string& text) {
  RuleSource source;
  Held rule(atomizedRule(source, text));
  Held optimizer(new Optimizer());
  StandardOutputCapture out;
  ChannelCapture system(systemChannel);
  Held expression(optimizer->optimize(rule.get(), source.symbols));
  EXPECT_NE(expression.get(), nullptr) << text;
  return {out.text(), system.text()};
}

TEST(OptimizerTest, TraceGoesToStandardOutputAndTheSystemChannel) {
  // Variables are written as raw identifiers: Y is v1, X is v2.
  EXPECT_EQ(traceOf("h(Y) :- X[a -> 1], X[b -> Y], Y > 2."),
            std::make_pair(std::string("final literal order :\n   propagation :\n"
                                       "sort : \npi : \nforeward sym : v2\n\n"
                                       "sort : \npi : v1  \n\n"),
                           std::string("v2[b -> v1]v2[a -> 1]v1 > 2")));
  // One literal: no pair records.
  EXPECT_EQ(traceOf("h(X) :- p(X)."),
            std::make_pair(std::string("final literal order :\n propagation :\n"), std::string("p(v1)")));
}

TEST(OptimizerTest, RefusesRulesThatAreNotAtomized) {
  RuleSource source;
  FRule* plain = source.rule("h(X) :- p(X).");
  Held optimizer(new Optimizer());
  StandardOutputCapture out;
  EXPECT_EQ(optimizer->optimize(plain, source.symbols), nullptr);
  EXPECT_EQ(optimizer->optimize(nullptr, source.symbols), nullptr);
  EXPECT_EQ(out.text(), "");
  // Switching off changes nothing.
  optimizer->off();
  EXPECT_EQ(optimizer->isOn(), 1);
  Held rule(atomizedRule(source, "h(X) :- p(X)."));
  Held expression(optimizer->optimize(rule.get(), source.symbols));
  EXPECT_NE(expression.get(), nullptr);
  EXPECT_EQ(optimizer->isOk(), 1);
}

TEST(OptimizerTest, DebugOutputNamesTheOptimizedRule) {
  RuleSource source;
  Held rule(atomizedRule(source, "h(X) :- p(X), q(X, Y, Z)."));
  Held optimizer(new Optimizer());
  Held on(optimizer->methodCall("debugOn", nullptr));
  StandardOutputCapture out;
  ChannelCapture debug(debugChannel);
  Held expression(optimizer->optimize(rule.get(), source.symbols));
  EXPECT_EQ(debug.text(), "\nTranslator : rule body of\nh(X) :- p(X), q(X,Y,Z).\ntranslated to \n"
                          "pred(sort(pred))\nduplicate elimination proposed");
}

TEST(OptimizerTest, KeepsDontCareVariablesAndHostGroups) {
  RuleSource source;
  Held rule(atomizedRule(source, "h(X) :- X[a -> Y], p(Y), X[b -> Z], Y[c -> Z]."));
  Held optimizer(new Optimizer());
  StandardOutputCapture out;
  Held expression(optimizer->optimize(rule.get(), source.symbols));
  SymTab* variables = rule->giveVariables();
  leda_list<FSymbol> dontCare;
  for (const FSymbol& v : optimizer->giveDontCareVars()) dontCare.append(v);
  EXPECT_EQ(namesOf(dontCare, variables), "Y,Z");
  std::vector<std::string> groups;
  const auto& hostGroups = optimizer->giveHostGroups();
  for (auto it : hostGroups.items()) {
    std::string group = printedNode(hostGroups.key(it), source.symbols, variables) + ":";
    for (FLiteral* literal : *hostGroups.inf(it)) group += " " + printedNode(literal, source.symbols, variables);
    groups.push_back(group);
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"X: X[a -> Y] X[b -> Z]", "Y: Y[c -> Z]"}));
}

TEST(OptimizerTest, ShellInterface) {
  Held optimizer(new Optimizer());
  TextChannel printed;
  optimizer->print(printed.channel());
  EXPECT_EQ(printed.text(), "anOptimizer");
  EXPECT_TRUE(optimizer->isA("Optimizer"));

  Held meta(new OptimizerMeta());
  EXPECT_TRUE(meta->isA("OptimizerMeta"));
  Held made(meta->methodCall("new", nullptr));
  ASSERT_NE(made.get(), nullptr);
  EXPECT_TRUE(made->isA("Optimizer"));
  ShownErrors shown;
  Held argument(new FLSysString("x"));
  ArgList arguments;
  arguments.append(argument.get());
  EXPECT_EQ(meta->methodCall("new", &arguments), nullptr);
  EXPECT_EQ(shown.messages(), std::vector<std::string>{"A method was called with a wrong number of arguments."});
}

}  // namespace
}  // namespace tarno::compilertest
