// Occurrence counting for one literal: in how many nodes each variable
// occurs directly, and how often in each.
#include <string>

#include "CompilerTestSupport.h"
#include "compiler/translation/VarPropagator.h"
#include "compiler/translation/VarScanner.h"
#include "language/FLiteralList.h"

namespace tarno::compilertest {
namespace {

// Each variable with the counts of its nodes, in table order: "X:1,1 Y:1".
std::string counts(const OccurrenceTable& table, SymTab* variables) {
  std::string text;
  // A null item follows the last entry and ends the loop, so an empty table gives an empty text.
  for (auto it = table.first_item(); it; it = table.next_item(it)) {
    text += (text.empty() ? "" : " ") + variables->getName(table.key(it)) + ":";
    std::string nodes;
    for (const VarInfo& info : table.inf(it)) nodes += (nodes.empty() ? "" : ",") + std::to_string(info.count);
    text += nodes;
  }
  return text;
}

TEST(VarScannerTest, CountsTheNodesEachVariableOccursIn) {
  struct Case {
    const char* statement;
    const char* counts;
  };
  // One number stands for one node: p(X, X, Y) gives X:2, two occurrences in one term, while p(X,
  // f(X, Y)) gives X:1,1, one in p and one in f. In the count statement Y has three nodes: "=",
  // the grouping and q.
  const Case cases[] = {
      {"?- p(X, f(X, Y)).", "X:1,1 Y:1"},
      {"?- p(X, X, Y).", "X:2 Y:1"},
      {"?- X[m -> Y; n -> X].", "X:1,1 Y:1"},
      {"?- X:c[m -> X].", "X:1,1"},
      {"?- X.m@(Y) = Y + 1.", "X:1 Y:1,1"},
      {"?- Y = count{X [Y] ; q(X, Y)}.", "Y:1,1,1 X:1"},
      {"?- not p(X).", "X:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    RuleSource source;
    FRule* rule = source.rule(c.statement);
    ASSERT_NE(rule, nullptr);
    Held scanner(new VarScanner);
    OccurrenceTable* table = scanner->scanVars(rule->giveBody()->giveValue()->head());
    EXPECT_EQ(counts(*table, rule->giveVariables()), c.counts);
    // The table from scanVars belongs to the caller, who has to delete it.
    delete table;
  }
}

TEST(VarScannerTest, PropagatorAnswersWhatPassesToAndFromALiteral) {
  RuleSource source;
  FRule* rule = source.rule("?- p(X, Y), q(Y), X > Y.");
  ASSERT_NE(rule, nullptr);
  leda_list<FLiteral*>* literals = rule->giveBody()->giveValue();
  FLiteral* p = literals->head();
  FLiteral* q = literals->inf(literals->succ(literals->first()));
  FLiteral* greater = literals->tail();
  FSymbol x = rule->giveVariables()->getFSymbol("X", InternalName::Variable, 0);
  FSymbol y = rule->giveVariables()->getFSymbol("Y", InternalName::Variable, 0);
  Held propagator(new VarPropagator);
  // The order is giver, receiver, variable. The passings are entered by hand, so the answers below
  // rest on these two calls alone.
  propagator->propagate(p, greater, x);
  propagator->propagate(q, greater, y);
  set<FSymbol> vars;
  IdentitySet<FLiteral*> literalsFound;
  propagator->passTo(greater, vars, literalsFound);
  EXPECT_EQ(vars.size(), 2);
  EXPECT_TRUE(literalsFound.member(p) && literalsFound.member(q));
  vars.clear();
  literalsFound.clear();
  // Asks in the opposite direction to passTo: q gives only Y, and only to the comparison. X was
  // given by p and must be absent, which is why both sets are emptied first.
  propagator->comesFrom(q, vars, literalsFound);
  EXPECT_TRUE(vars.member(y) && !vars.member(x));
  EXPECT_EQ(literalsFound.size(), 1);
  EXPECT_TRUE(literalsFound.member(greater));
}

}  // namespace
}  // namespace tarno::compilertest
