// The semantic analysis: its three checks on every rule with their exact
// reports, programs, the inheritance flag, the refusal of unrewritten XML
// paths and of recursion through negation, and the shell interface.
#include <string>
#include <vector>

#include "CompilerTestSupport.h"
#include "compiler/analysis/RuleReport.h"
#include "compiler/analysis/SemanticAnalyser.h"
#include "language/AggExpr.h"
#include "language/FLiteralList.h"
#include "language/FProgram.h"
#include "language/PTerm.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"

namespace tarno::compilertest {
namespace {

// Every report on a rule starts with this text, including the blank before the line end. In a
// program read from a named file, the file name and a comma precede it.
const std::string header = "semantic error appeared in following rule. \n";

// Takes off a single closing line end, if there is one. Line ends inside the printed rule stay, so
// callers that want one line must remove those themselves.
std::string printedRuleOf(FRule* rule, SymTab* symbols) {
  TextChannel text;
  rule->print(text.channel(), symbols, nullptr);
  std::string printed = text.text();
  if (!printed.empty() && printed.back() == '\n') printed.pop_back();
  return printed;
}

// The result is 1 for a rule that passes and 0 for one that is refused; analyseRule adds -1 for
// text that gave no rule.
struct Analysis {
  int result;
  std::vector<std::string> messages;
};

// Analyses one statement as a rule.
Analysis analyseRule(const std::string& text) {
  RuleSource source;
  FRule* rule = source.rule(text);
  Held analyser(new SemanticAnalyser);
  ShownErrors shown;
  // No case expects -1, so a statement that does not parse fails the comparison instead of passing
  // a null rule on.
  int result = rule ? analyser->analyse(rule, source.symbols) : -1;
  return {result, shown.messages()};
}

// A statement analysed as a rule: its result and the messages shown.
struct RuleCase {
  const char* statement;
  int result;
  std::vector<std::string> messages;
};

// Uses EXPECT throughout, so one wrong case does not hide the ones after it; the trace names the
// statement that failed.
void expectAnalyses(std::initializer_list<RuleCase> cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.statement);
    Analysis analysis = analyseRule(c.statement);
    EXPECT_EQ(analysis.result, c.result);
    EXPECT_EQ(analysis.messages, c.messages);
  }
}

TEST(SemanticAnalyserTest, ReportsEveryFailingCheckOfARule) {
  // Only positive, stored-style literals bind a variable; comparisons and negated literals do not.
  // The checks are independent of each other. In p(X, Z) :- q(X), Y > X the literal q(X) binds X,
  // Y occurs only in the comparison and Z nowhere in the body, so the body report on Y comes first
  // and the head report on Z second. Among built-in predicates, "=" is accepted in a head while
  // "<" is not.
  expectAnalyses({
      {"?- p(X), X > 3.", 1, {}},
      {"p(X).", 0,
       {header + "p(X).\nThe rule ends at line 1.\nThe variable(s) X in rule head is (are) not bound by rule body "}},
      {"p(X, Y) :- q(X).", 0,
       {header +
        "p(X,Y) :- q(X).\nThe rule ends at line 1.\nThe variable(s) Y in rule head is (are) not bound by rule body "}},
      {"?- X > 3.", 0,
       {header + "?- X > 3.\nThe rule ends at line 1.\nThe variable(s) X in rule body represent an infinite answer "
                 "set. \nCheck negated literals and built in predicates of rule body."}},
      {"?- p(X), Y > X + 1.", 0,
       {header + "?- p(X), Y > X + 1.\nThe rule ends at line 1.\nThe variable(s) Y in rule body represent an "
                 "infinite answer set. \nCheck negated literals and built in predicates of rule body."}},
      {"?- p(X), not q(X, Y).", 0,
       {header + "?- p(X), not q(X,Y).\nThe rule ends at line 1.\nThe variable(s) Y in rule body represent an "
                 "infinite answer set. \nCheck negated literals and built in predicates of rule body."}},
      {"X = Y :- p(X), q(Y).", 1, {}},
      {"X < Y :- p(X), q(Y).", 0,
       {header + "X < Y :- p(X), q(Y).\nThe rule ends at line 1.\nBuilt in predicates are not allowed in rule head."}},
      {"p(X, Z) :- q(X), Y > X.", 0,
       {header + "p(X,Z) :- q(X), Y > X.\nThe rule ends at line 1.\nThe variable(s) Y in rule body represent an "
                 "infinite answer set. \nCheck negated literals and built in predicates of rule body.",
        header +
            "p(X,Z) :- q(X), Y > X.\nThe rule ends at line 1.\nThe variable(s) Z in rule head is (are) not bound by "
            "rule body "}},
  });
}

TEST(SemanticAnalyserTest, PathAndAggregateChecks) {
  const std::string set = "Set valued path expressions are not allowed in rule head.\n";
  // The two-dot path is refused only in the head; the same path in a body passes. For count{X [Y,
  // Z, Y, Z] ; q(X, Y)} the grouping list fails twice: Z does not occur in q(X, Y), and Y and Z
  // are both repeated, each being named once in the report. In count{X ; X > Z} nothing inside the
  // braces binds X or Z, so the infinite answer set is reported for the aggregate's own literal
  // list.
  expectAnalyses({
      {"p(X..m) :- q(X).", 0, {header + "p(X..m) :- q(X).\nThe rule ends at line 1.\n" + set}},
      {"p(X.m) :- q(X).", 1, {}},
      {"p(Y) :- q(X), Y = X..m.", 1, {}},
      {"?- p(Y), Y = count{X [Y] ; q(X, Y)}.", 1, {}},
      {"?- p(Y), Z = count{X [X] ; q(X)}.", 0,
       {header + "?- p(Y), Z = count{X [X] ; q(X)}.\nThe rule ends at line 1.\ninvalid aggregate expression : "
                 "count{X [X] ; q(X)}\naggregation variable X may not appear in grouping list\n\n"}},
      {"?- p(Y), Y = sum{X [Y] ; q(Y)}.", 0,
       {header + "?- p(Y), Y = sum{X [Y] ; q(Y)}.\nThe rule ends at line 1.\ninvalid aggregate expression : "
                 "sum{X [Y] ; q(Y)}\naggregation variable X missing in literal list of aggregation\n\n"}},
      {"?- p(Y), Y = count{X [Y, Z, Y, Z] ; q(X, Y)}.", 0,
       {header + "?- p(Y), Y = count{X [Y,Z,Y,Z] ; q(X,Y)}.\nThe rule ends at line 1.\ninvalid aggregate expression : "
                 "count{X [Y,Z,Y,Z] ; q(X,Y)}\ngrouping variables Z missing in literal list of aggregation\n"
                 "grouping variables Y, Z appear more than one time grouping list\n\n"}},
      {"?- p(Y), Y = count{X ; X > Z}.", 0,
       {header + "?- p(Y), Y = count{X ; X > Z}.\nThe rule ends at line 1.\ninvalid aggregate expression : "
                 "count{X ; X > Z}\nthe variable(s) X, Z of literal list represent an infinite answer set\n"}},
  });
}

// The same aggregate written with sum is refused, because X does not occur in q(Y). The test
// rebuilds the rule around a "nest" aggregate made from the parsed parts and expects it to pass.
TEST(SemanticAnalyserTest, NestNeedsNoAggregatedVariableInItsList) {
  RuleSource source;
  FRule* parsed = source.rule("?- p(Y), Y = sum{X [Y] ; q(Y)}.");
  ASSERT_NE(parsed, nullptr);
  // Walks to the last literal of the body, takes its "=" term and then the right-hand argument.
  // The casts are unchecked, so the aggregate must stay on the right side of the last literal if
  // the statement is edited.
  auto* sum = static_cast<AggExpr*>(static_cast<PTerm*>(parsed->giveBody()->giveValue()->tail()->giveBody())
                                        ->giveArguments()
                                        ->tail());
  // Everything but the operator name is taken from the parsed sum, so the name alone accounts for
  // the different outcome.
  Held nest(new AggExpr(sum->giveOperand(), sum->giveSymbol(), "nest", sum->giveGroupVar()));
  auto* arguments = new leda_list<Path*>;
  // The left side Y is the parsed node itself, which keeps it the same variable as in p(Y) and in
  // the grouping list.
  arguments->append(static_cast<PTerm*>(parsed->giveBody()->giveValue()->tail()->giveBody())->giveArguments()->head());
  arguments->append(nest.get());
  Held equal(new PTerm(source.symbols->getFSymbol("=", InternalName::BuiltInSym, 2), arguments, 0, 0));
  // Starts the new body with the parsed p(Y), which binds Y; the rebuilt equation is appended
  // after it.
  Held body(new FLiteralList(parsed->giveBody()->giveValue()->head()));
  Held literal(new FLiteral(equal.get(), false, false));
  body->append(literal.get());
  // A null head makes this a query. The variable table must be the parsed rule's, since the reused
  // nodes refer to its variables.
  Held rule(new FRule(nullptr, body.get(), parsed->giveVariables(), "", 1, false));
  Held analyser(new SemanticAnalyser);
  ShownErrors shown;
  EXPECT_EQ(analyser->analyse(rule.get(), source.symbols), 1);
  EXPECT_EQ(shown.messages(), std::vector<std::string>{});
}

TEST(SemanticAnalyserTest, DontCareHeadVariablesHaveTheirOwnLine) {
  RuleSource source;
  FRule* rule = source.rule("p(X, _) :- q(X).");
  ASSERT_NE(rule, nullptr);
  Held analyser(new SemanticAnalyser);
  ShownErrors shown;
  EXPECT_EQ(analyser->analyse(rule, source.symbols), 0);
  // The underscore gets this line instead of being listed among the variables not bound by the
  // body, and X is not mentioned because q(X) binds it.
  EXPECT_EQ(shown.messages(), std::vector<std::string>{header + "p(X,_) :- q(X).\nThe rule ends at line 1.\n"
                                                                 "Don't-Care variables are not allowed in rule head.\n"});
}

// The first two rules are good and the last two bad. Analysis must not stop at the first bad one:
// both are reported, in program order and with their own line numbers, and the program as a whole
// gives 0.
TEST(SemanticAnalyserTest, ProgramsReportEveryBadRuleWithItsFile) {
  RuleSource source;
  std::vector<FRule*> rules = source.rulesOf("q(a).\np(X) :- q(X).\nr(X, Y) :- q(X).\ns(X) :- q(X), X < Y.\n", "t.flp");
  ASSERT_EQ(rules.size(), 4u);
  auto* list = new leda_list<FRule*>;
  for (FRule* r : rules) list->append(r);
  Held program(new FProgram(list, source.symbols));
  Held analyser(new SemanticAnalyser);
  ShownErrors shown;
  EXPECT_EQ(analyser->analyse(program.get(), source.symbols), 0);
  std::vector<Shown> reports = shown.reports();
  // Asserted, not just expected, because the lines below index both reports.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].message, "t.flp, " + header +
                                    "r(X,Y) :- q(X).\nThe rule ends at line 3.\nThe variable(s) Y in rule head is "
                                    "(are) not bound by rule body ");
  EXPECT_EQ(reports[0].id, "SemError");
  EXPECT_EQ(reports[0].place, "SemanticAnalyser::sendMessage(...)");
  // With start position 0, rfind can match only at the very beginning, so this is a prefix test:
  // file name, header, rule text and line number are compared, the rest of the message is not.
  EXPECT_EQ(reports[1].message.rfind("t.flp, " + header + "s(X) :- q(X), X < Y.\nThe rule ends at line 4.\n", 0), 0u);
  EXPECT_EQ(program->giveInheritance(), 0);
  // A program that fails its rule checks leaves no strata behind.
  EXPECT_TRUE(analyser->giveStrata().empty());
}

TEST(SemanticAnalyserTest, InheritableArrowsMarkTheProgram) {
  struct Case {
    const char* text;
    int flag;
  };
  // One plain arrow against each form that sets the flag: the starred arrows with one value and
  // with a set, the "!" path, and a starred arrow in a head instead of a body.
  const Case cases[] = {
      {"p(X) :- q(X), X[m -> Y].", 0},
      {"p(X) :- q(X), X[m *-> Y].", 1},
      {"p(X) :- q(X), X[m *->> {Y}].", 1},
      {"p(X) :- q(X), Y = X!m.", 1},
      {"X[m *-> a] :- q(X).", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RuleSource source;
    std::vector<FRule*> rules = source.rulesOf(c.text);
    ASSERT_EQ(rules.size(), 1u);
    auto* list = new leda_list<FRule*>;
    list->append(rules[0]);
    Held program(new FProgram(list, source.symbols));
    // Neither outcome is 7, so the check below proves that the analysis writes the flag in both
    // cases and does not merely leave it at 0.
    program->setInheritance(7);
    Held analyser(new SemanticAnalyser);
    // The result is left aside here, as only the flag matters.
    analyser->analyse(program.get(), source.symbols);
    EXPECT_EQ(program->giveInheritance(), c.flag);
  }
}

TEST(SemanticAnalyserTest, NodesOtherThanRulesAndProgramsPass) {
  RuleSource source;
  FRule* rule = source.rule("p(X).");
  Held analyser(new SemanticAnalyser);
  ShownErrors shown;
  // A term list is neither a rule nor a program: it is reported, yet the answer is 1. A null node
  // is treated the same way.
  EXPECT_EQ(analyser->analyse(rule->giveHead(), source.symbols), 1);
  EXPECT_EQ(analyser->analyse(nullptr, source.symbols), 1);
  // Without a symbol table the answer is 0 and nothing is shown. The rule p(X). would otherwise
  // bring a report on the unbound X, so the checks cannot have run.
  EXPECT_EQ(analyser->analyse(rule, nullptr), 0);
  std::vector<Shown> wrong = {
      {"WrongNode", "SemanticAnalyser works only with FProgram or FRule. No analysation done.",
       "\tSemanticAnalyser::analyse(ParseTreeNode*) "}};
  // Exactly two reports, one for the term list and one for the null node.
  EXPECT_EQ(shown.reports(), (std::vector<Shown>{wrong[0], wrong[0]}));
}

TEST(SemanticAnalyserTest, UnrewrittenXmlPathsAreRefused) {
  const std::string refusal = "Path expressions of the XML syntax must be rewritten before evaluation.";
  struct Case {
    const char* statement;
    bool refused;
  };
  const Case cases[] = {
      {"?- paul[age -> 42].", true},
      {"?- X[./name -> N].", true},
      {"?- p(X), X/child::a.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    RuleSource source;
    // These statements use the other rule syntax, so they are read by its own parser entry and not
    // by rule().
    FRule* rule = source.wexaRule(c.statement);
    ASSERT_NE(rule, nullptr);
    Held analyser(new SemanticAnalyser);
    ShownErrors shown;
    int result = analyser->analyse(rule, source.symbols);
    std::vector<std::string> messages = shown.messages();
    if (c.refused) {
      EXPECT_EQ(result, 0);
      ASSERT_EQ(messages.size(), 1u);
      // Only the end of the message is compared, so the text in front of the refusal does not
      // matter here.
      EXPECT_EQ(messages[0].substr(messages[0].size() - refusal.size()), refusal);
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{});
    }
  }
}

// Analyses a program text; answers the result and the strata as rule texts
// (statements run together, without line ends). Kept: the program holds the
// statements as the driver keeps what it reads, ground facts in runs.
struct Strata {
  // Must be read together with strata: an empty list of strata can mean a refused program (0) or
  // one that needs no splitting (1).
  int result;
  std::vector<std::string> messages;
  std::vector<std::string> strata;
};

Strata stratify(const std::string& text, bool kept = false) {
  RuleSource source;
  std::vector<FRule*> rules = source.rulesOf(text);
  auto* list = new leda_list<FRule*>;
  // The two ways of filling exclude each other. Normally the list is complete before the program
  // is made from it; for kept, the program starts empty and takes the statements one by one
  // afterwards.
  if (!kept)
    for (FRule* r : rules) list->append(r);
  auto* made = new FProgram(list, source.symbols);
  Held program(made);
  if (kept)
    for (FRule* r : rules) made->keep(r);
  Held analyser(new SemanticAnalyser);
  ShownErrors shown;
  // Braced initialisers are evaluated from left to right, so the analysis has run before its
  // messages are fetched. With an ordinary call's arguments that order would not be guaranteed.
  Strata answer{analyser->analyse(program.get(), source.symbols), shown.messages(), {}};
  for (const leda_list<FRule*>& stratum : analyser->giveStrata()) {
    std::string rulesText;
    for (FRule* r : stratum) rulesText += printedRuleOf(r, source.symbols);
    // Long rules may be printed over several lines; removing the line ends lets the expected
    // strata be written as plain strings.
    std::erase(rulesText, '\n');
    answer.strata.push_back(rulesText);
  }
  return answer;
}

TEST(SemanticAnalyserTest, NegationOverDerivedFactsIsStratified) {
  struct Case {
    const char* program;
    // Empty when one stratum is enough, because the analyser then lists none.
    std::vector<std::string> strata;
  };
  // A rule must come in a later stratum than the rules deriving what it negates or aggregates,
  // while a positive use may share the stratum. With q from s, r using not q, t using r and u
  // counting t, this gives q, then t and r together, then u. A negated X[m -> 1] ignores a head
  // with method n, but a variable method M could be m and forces an order. A head X = Y goes ahead
  // of the negation of q, although it does not name q.
  const Case cases[] = {
      // negation over stored facts only: one stratum
      {"p(2). s(2). r(X) :- p(X), not s(X).", {}},
      {"p(2). s(2). r(X) :- p(X), not q(X). q(X) :- s(X).",
       {"p(2).s(2).q(X) :- s(X).", "r(X) :- p(X), not q(X)."}},
      {"t(X) :- r(X). r(X) :- p(X), not q(X). q(X) :- s(X). u(N) :- N = count{X ; t(X)}.",
       {"q(X) :- s(X).", "t(X) :- r(X).r(X) :- p(X), not q(X).", "u(N) :- N = count{X ; t(X)}."}},
      {"a(X) :- p(X), not X[m -> 1]. X[n -> 2] :- q(X).", {}},
      {"a(X) :- p(X), not X[m -> 1]. X[M -> 2] :- q(X), M = m.", {"X[M -> 2] :- q(X), M = m.", "a(X) :- p(X), not X[m -> 1]."}},
      {"a(X) :- p(X), not X : c. X : d :- q(X).", {"X:d :- q(X).", "a(X) :- p(X), not X:c."}},
      {"a(X) :- p(X), not q(X). X = Y :- r(X), r(Y).", {"X = Y :- r(X), r(Y).", "a(X) :- p(X), not q(X)."}},
      // a test of an object goes after the rules whose heads make it
      {"r(nu) :- p(X), not t(X). n(X) :- p(X), S = nu.", {}},
      {"t(X) :- s(X). r(nu) :- p(X), not t(X). n(X) :- p(X), S = nu.",
       {"t(X) :- s(X).", "r(nu) :- p(X), not t(X).n(X) :- p(X), S = nu."}},
      {"t(X) :- s(X). r(g(X)) :- p(X), not t(X). n(X) :- p(X), A = g(X), not q(A).",
       {"t(X) :- s(X).", "r(g(X)) :- p(X), not t(X).n(X) :- p(X), A = g(X), not q(A)."}},
      {"t(X) :- s(X). r(g(X)) :- p(X), not t(X). n(X) :- p(X), not g(a) = g(a).",
       {"t(X) :- s(X).", "r(g(X)) :- p(X), not t(X).", "n(X) :- p(X), not g(a) = g(a)."}},
      // a test whose variables stored facts bind does not wait for the object
      {"t(X) :- s(X). r(g(X)) :- p(X), not t(X). n(X) :- p(X), q(A), A = g(X), not A = g(a).",
       {"t(X) :- s(X).n(X) :- p(X), q(A), A = g(X), not A = g(a).", "r(g(X)) :- p(X), not t(X)."}},
      // a constant that a fact names exists from the start
      {"q(nu). t(X) :- s(X). r(nu) :- p(X), not t(X). n(X) :- p(X), S = nu.",
       {"q(nu).t(X) :- s(X).n(X) :- p(X), S = nu.", "r(nu) :- p(X), not t(X)."}},
      {"o[nu -> 1]. t(X) :- s(X). r(nu) :- p(X), not t(X). n(X) :- p(X), S = nu.",
       {"o[nu -> 1].t(X) :- s(X).n(X) :- p(X), S = nu.", "r(nu) :- p(X), not t(X)."}},
      // but not a function term of that name
      {"q(nu). t(X) :- s(X). r(nu(a)) :- p(X), not t(X). n(X) :- p(X), S = nu(a).",
       {"q(nu).t(X) :- s(X).", "r(nu(a)) :- p(X), not t(X).n(X) :- p(X), S = nu(a)."}},
      // so does a function term or list that a fact names, compared whole
      {"q(h(g(a), [1, 1, 1])). t(X) :- s(X). r(h(g(a), [1, 1, 1])) :- p(X), not t(X). "
       "n(X) :- p(X), S = h(g(a), [1, 1, 1]).",
       {"q(h(g(a),[1,1,1])).t(X) :- s(X).n(X) :- p(X), S = h(g(a),[1,1,1]).",
        "r(h(g(a),[1,1,1])) :- p(X), not t(X)."}},
      {"q(h(g(a), [1, 1, 1])). t(X) :- s(X). r(h(g(a), [1, 1, 2])) :- p(X), not t(X). "
       "n(X) :- p(X), S = h(g(a), [1, 1, 2]).",
       {"q(h(g(a),[1,1,1])).t(X) :- s(X).",
        "r(h(g(a),[1,1,2])) :- p(X), not t(X).n(X) :- p(X), S = h(g(a),[1,1,2])."}},
      {"q(h(g(a), [1, 1, 1])). t(X) :- s(X). r(h(g(b), [1, 1, 1])) :- p(X), not t(X). "
       "n(X) :- p(X), S = h(g(b), [1, 1, 1]).",
       {"q(h(g(a),[1,1,1])).t(X) :- s(X).",
        "r(h(g(b),[1,1,1])) :- p(X), not t(X).n(X) :- p(X), S = h(g(b),[1,1,1])."}},
  };
  // Every program runs both ways, since storing the ground facts in runs must change neither the
  // strata nor their order.
  for (const Case& c : cases)
    for (bool kept : {false, true}) {
      // Marks the second way in the trace, as the program text alone would not tell which of the
      // two failed.
      SCOPED_TRACE(std::string(c.program) + (kept ? " (facts in runs)" : ""));
      Strata answer = stratify(c.program, kept);
      EXPECT_EQ(answer.result, 1);
      EXPECT_EQ(answer.messages, std::vector<std::string>{});
      EXPECT_EQ(answer.strata, c.strata);
    }
}

TEST(SemanticAnalyserTest, RecursionThroughNegationOrAggregationIsRefused) {
  const std::string text = "Negation or aggregation in this rule depends on the rule's own result.";
  struct Case {
    const char* program;
    std::vector<std::string> refused;
  };
  // Only the rule holding the negation or aggregate on the cycle is refused. In the second program
  // p negates r and r uses p, so p is reported, while r and t, which only have positive literals,
  // are not. In the fourth, M is a variable in the negated molecule and may match the head's
  // method m; that M = n is also required does not help. In the last program the cycle runs
  // through a negation and a count, so both rules are reported.
  const Case cases[] = {
      {"p(X) :- q(X), not p(X).", {"p(X) :- q(X), not p(X)."}},
      {"p(X) :- q(X), not r(X). r(X) :- s(X), p(X). t(X) :- r(X).", {"p(X) :- q(X), not r(X)."}},
      {"c(N) :- q(X), N = count{Y ; c(Y)}.", {"c(N) :- q(X), N = count{Y ; c(Y)}."}},
      {"X[m -> 1] :- q(X), M = n, not X[M -> 1].", {"X[m -> 1] :- q(X), M = n, not X[M -> 1]."}},
      // whether the object exists depends on the negation that makes it
      {"r(nu) :- p(X), not t(X). t(X) :- p(X), S = nu.", {"r(nu) :- p(X), not t(X)."}},
      {"r(nu) :- p(X), not t(X). t(X) :- p(X), N = count{T ; q(S), T = nu}.",
       {"r(nu) :- p(X), not t(X).", "t(X) :- p(X), N = count{T ; q(S), T = nu}."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Strata answer = stratify(c.program);
    EXPECT_EQ(answer.result, 0);
    std::vector<std::string> expected;
    for (const std::string& rule : c.refused)
      expected.push_back(header + rule + "\nThe rule ends at line 1.\n" + text);
    EXPECT_EQ(answer.messages, expected);
    // Refused programs must not leave a partial order that could be evaluated.
    EXPECT_TRUE(answer.strata.empty());
  }
}

TEST(SemanticAnalyserTest, ShellCommands) {
  RuleSource source;
  FRule* rule = source.rule("p(X).");
  Held analyser(new SemanticAnalyser);
  Held string(new FLSysString("p(X)."));
  ShownErrors shown;
  {
    // The argument list has the order of the C++ call: first the node, then the symbol table.
    ArgList arguments;
    arguments.append(rule);
    arguments.append(source.symbols);
    Held answer(analyser->methodCall("analyse", &arguments));
    ASSERT_NE(answer.get(), nullptr);
    EXPECT_TRUE(answer->isA("FLSysInteger"));
    // The shell wraps the plain result in an integer object. It is 0 because nothing binds X in
    // p(X).
    EXPECT_EQ(static_cast<int>(*static_cast<FLSysInteger*>(answer.get())), 0);
  }
  shown.clear();
  {
    // A string is not a parse tree node, and help takes no arguments, so both calls are turned
    // down with a null answer.
    ArgList arguments;
    arguments.append(string.get());
    arguments.append(source.symbols);
    EXPECT_EQ(analyser->methodCall("analyse", &arguments), nullptr);
    EXPECT_EQ(analyser->methodCall("help", &arguments), nullptr);
  }
  // The capture has to be in place before help is called, because the text goes to the channel and
  // not into the answer.
  ChannelCapture help(helpChannel);
  Held self(analyser->methodCall("help", nullptr));
  // A command without a value of its own answers the analyser itself, not a new object.
  EXPECT_EQ(self.get(), analyser.get());
  EXPECT_EQ(help.text(),
            "\n                    Online help for class SemanticAnalyser\n\n\n"
            "You can apply the following member functions to an instance of \n"
            "class SemanticAnalyser via F-Logic shell : \n\n"
            "    - help\n    - isOk\n          returns  0 (object is corrupted)  or  1\n"
            "    - isA@(string)\n          string : classname\n          returns  1 (object belongs to class)  or  0\n"
            "    - print@(OutputChannel)\n          OutputChannel : e.g. answerChannel\n"
            "    - display@(OutputChannel)\n          OutputChannel : e.g. answerChannel\n"
            "    - analyse@(ParseTreeNode)\n\n\n");

  // Both commands write to the same capture, so their order matters: the two lines of display come
  // first, then print's short form without a line end.
  ChannelCapture out(systemChannel);
  Held shown1(analyser->methodCall("display", nullptr));
  Held shown2(analyser->methodCall("print", nullptr));
  EXPECT_EQ(out.text(), "This is a normal SemanticAnalyser. \nThere are no further informations.\naSemanticAnalyser");
  EXPECT_TRUE(analyser->isA("SemanticAnalyser"));
  EXPECT_TRUE(analyser->isA("FLSysObject"));
}

TEST(SemanticAnalyserTest, ClassObjectMakesAnalysersWithoutArguments) {
  Held meta(new SemanticAnalyserMeta);
  ShownErrors shown;
  // No argument list at all is the one form of "new" tried here that makes an analyser.
  Held made(meta->methodCall("new", nullptr));
  ASSERT_NE(made.get(), nullptr);
  EXPECT_TRUE(made->isA("SemanticAnalyser"));
  Held integer(new FLSysInteger(1));
  ArgList arguments;
  arguments.append(integer.get());
  // One argument too many gives a null answer, and the next check shows that this happens without
  // a message.
  EXPECT_EQ(meta->methodCall("new", &arguments), nullptr);
  EXPECT_EQ(shown.messages(), std::vector<std::string>{});
  EXPECT_TRUE(meta->isA("SemanticAnalyserMeta"));
  ChannelCapture out(systemChannel);
  Held printed(meta->methodCall("print", nullptr));
  // The class object prints the bare class name, whereas an instance prints it with a leading "a".
  EXPECT_EQ(out.text(), "SemanticAnalyser");
}

}  // namespace
}  // namespace tarno::compilertest
