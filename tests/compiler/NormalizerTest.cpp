// The atomized normal form: the atoms a statement is split into and their
// order, fresh path variables, negation spread over auxiliary predicates and
// alternative rules, the program level, and the shell interface.
#include <regex>
#include <string>
#include <vector>

#include "CompilerTestSupport.h"
#include "compiler/analysis/RuleReport.h"
#include "compiler/normalform/Normalizer.h"
#include "compiler/normalform/ProgramDriver.h"
#include "language/FLiteralList.h"
#include "language/FProgram.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/PTerm.h"
#include "runtime/FLSysString.h"

namespace tarno::compilertest {
namespace {

// A program of the statements of a text, over the source's table.
FProgram* programOf(RuleSource& source, const std::string& text) {
  auto* program = new FProgram(new leda_list<FRule*>(), source.symbols);
  for (FRule* rule : source.rulesOf(text)) program->append(rule);
  return program;
}

std::string printedProgram(FProgram* program) {
  TextChannel text;
  if (program) program->display(text.channel());
  return text.text();
}

struct Atomized {
  std::string program;
  std::vector<std::string> errors;
};

Atomized atomizeText(const std::string& text) {
  RuleSource source;
  Held program(programOf(source, text));
  Held normalizer(new Normalizer(program.get()));
  ShownErrors shown;
  EXPECT_EQ(normalizer->atomize(), normalizer.get()) << text;
  return {printedProgram(normalizer->giveProgram()), shown.messages()};
}

// The rules that replace each statement of a text, one per line, without
// the program's semantic check.
Atomized atomizeRules(const std::string& text, bool quiet = false) {
  RuleSource source;
  Held program(programOf(source, text));
  Held normalizer(new Normalizer(program.get()));
  if (quiet) normalizer->keepQuietOnDroppedRules();
  ShownErrors shown;
  Atomized result;
  for (FRule* rule : *program->giveParsetree()) {
    leda_list<FRule*>* rules = normalizer->atomize(rule);
    for (FRule* produced : *rules) {
      TextChannel printed;
      produced->print(printed.channel(), source.symbols, nullptr);
      result.program += printed.text();
      MemoryManager::release(produced);
    }
    delete rules;
  }
  result.errors = shown.messages();
  return result;
}

// Generated auxiliary predicates, "p3_17", written without their number.
std::string withoutNumbers(const std::string& text) {
  return std::regex_replace(text, std::regex("\\b(p[0-9]+_)[0-9]+"), "$1@");
}

struct Case {
  const char* source;
  const char* atomized;
};

// Rule variable tables number their entries from 1: with X and N entered,
// the first fresh variable is X3.
TEST(NormalizerTest, StatementsBecomeRulesOverSingleAtoms) {
  const Case cases[] = {
      // A fact keeps all its atoms in one head; a rule gets one rule per head atom.
      {"a[m -> 1; n -> 2].", "a[m -> 1], a[n -> 2].\n"},
      {"a[m -> X; n -> X] :- q(X).", "a[m -> X] :- q(X).\na[n -> X] :- q(X).\n"},
      {"p(X) :- X.father[name -> N].", "p(X) :- X[father -> X3], X3[name -> N].\n"},
      // A set-valued step; the step's variable is made before its left path.
      {"p(Y) :- q(Y..kids).", "p(Y) :- Y[kids ->> {X2}], q(X2).\n"},
      {"p(X) :- q(X.a.b).", "p(X) :- X[a -> X3], X3[b -> X2], q(X2).\n"},
      // Fresh variables skip names the rule already uses.
      {"p(X3) :- X3.a[b -> X4].", "p(X3) :- X3[a -> X5], X5[b -> X4].\n"},
      {"p(X) :- X[a -> 1; b ->> {2, 3}].", "p(X) :- X[a -> 1], X[b ->> {2}], X[b ->> {3}].\n"},
      {"p(X) :- X[b ->> {}].", "p(X) :- X[b ->> {}].\n"},
      {"p(X) :- X : c[a -> 1].", "p(X) :- X:c, X[a -> 1].\n"},
      {"p(X) :- X : c.", "p(X) :- X:c.\n"},
      {"p(X) :- X :: c.", "p(X) :- X::c.\n"},
      // A bare molecule over a variable needs an earlier atom that binds it.
      {"p(X) :- q(X), X[].", "p(X) :- q(X), X[].\n"},
      {"p(X) :- X[], q(X).", "p(X) :- q(X).\n"},
      {"p :- a[].", "p :- a[].\n"},
      {"X[] :- q(X).", ""},
      {"p(X, Z) :- X[m -> Y[n -> Z]].", "p(X,Z) :- Y[n -> Z], X[m -> Y].\n"},
      // Arithmetic is rebuilt over the standing terms, never replaced.
      {"p(Y) :- q(X), Y = X.m + 1.", "p(Y) :- q(X), X[m -> X3], Y = (X3 + 1).\n"},
      {"p(X, Y) :- X[n@(f(X.m)) -> Y].", "p(X,Y) :- X[m -> X3], X[n@(f(X3)) -> Y].\n"},
      // A head with a path stays whole: its atoms would hang on a variable
      // that nothing binds.
      {"X.boss[name -> N] :- q(X, N).", "X.boss[name -> N] :- q(X,N).\n"},
      {"a.b[c -> 1].", "a.b[c -> 1].\n"},
      {"X[m -> Y; n -> Y.k] :- q(X, Y).", "X[m -> Y; n -> Y.k] :- q(X,Y).\n"},
  };
  for (const Case& c : cases) {
    Atomized result = atomizeRules(c.source);
    EXPECT_EQ(result.program, c.atomized) << c.source;
    EXPECT_TRUE(result.errors.empty()) << c.source;
  }
}

// A fact over constants that is already a list of atoms is not copied: the
// produced fact holds the written head itself and prints the same.
TEST(NormalizerTest, FactsOfAtomsShareTheirHead) {
  const struct {
    const char* source;
    bool atomic;
  } cases[] = {
      {"p(1, 2).", true},
      {"p(a, \"s\", 15).", true},
      {"p.", true},
      {"a[m -> 1].", true},
      {"a[m ->> {1}].", true},
      {"a[m@(x, 2) -> 1].", true},
      {"p(1), a[m -> 2].", true},
      {"p(f(1)).", false},
      {"a[m -> 1; n -> 2].", false},
      {"a[m ->> {1, 2}].", false},
      {"a[m ->> {}].", false},
      {"a : c.", false},
      {"a : c[m -> 1].", false},
      {"a.b[c -> 1].", false},
      {"a[m -> b[n -> 1]].", false},
      {"a[m@(f(x)) -> 1].", false},
      {"p(1), p(f(2)).", false},
      {"p(X) :- q(X).", false},
  };
  for (const auto& c : cases) {
    RuleSource source;
    Held program(programOf(source, c.source));
    FRule* written = program->giveParsetree()->head();
    EXPECT_EQ(Normalizer::isAtomicFact(written), c.atomic) << c.source;
    if (!c.atomic) continue;
    Held normalizer(new Normalizer(program.get()));
    leda_list<FRule*>* rules = normalizer->atomize(written);
    ASSERT_EQ(rules->length(), 1) << c.source;
    FRule* produced = rules->head();
    EXPECT_EQ(produced->giveHead(), written->giveHead()) << c.source;
    EXPECT_EQ(produced->giveBody(), nullptr) << c.source;
    EXPECT_EQ(produced->fileName(), "norm") << c.source;
    EXPECT_TRUE(produced->isAtomized()) << c.source;
    TextChannel before, after;
    written->print(before.channel(), source.symbols, nullptr);
    produced->print(after.channel(), source.symbols, nullptr);
    EXPECT_EQ(after.text(), before.text()) << c.source;
    for (FRule* rule : *rules) MemoryManager::release(rule);
    delete rules;
  }
}

TEST(NormalizerTest, NegatedConjunctionsBecomeAuxiliaryPredicatesOrAlternatives) {
  const Case cases[] = {
      {"p(X) :- q(X), not r(X).", "p(X) :- q(X), not r(X).\n"},
      {"p(X) :- q(X), not a[].", "p(X) :- q(X), not a[].\n"},
      // Two safe atoms: one auxiliary rule over the rule's variables, first.
      {"p(X) :- q(X, Y, Z), not X[a -> Y; b -> Z].",
       "p3_@(X,Y,Z) :- X[a -> Y], X[b -> Z].\np(X) :- q(X,Y,Z), not p3_@(X,Y,Z).\n"},
      // A path's own variable is not the rule's: either the path has no
      // value (an auxiliary predicate over the rule's variables), or its value
      // is bound first and the comparison fails for it.
      {"p(X) :- q(X), not X.m > 3.",
       "p1_@(X) :- X[m -> X2].\np(X) :- q(X), not p1_@(X).\np(X) :- q(X), X[m -> X2], not X2 > 3.\n"},
      {"p(X) :- q(X), not X.n.m > 3.",
       "p1_@(X) :- X[n -> X3], X3[m -> X2].\np(X) :- q(X), not p1_@(X).\n"
       "p(X) :- q(X), X[n -> X3], X3[m -> X2], not X2 > 3.\n"},
      // A comparison over the rule's own variables is negated by itself.
      {"p(X) :- q(X, Y), not X[m -> Y; n -> 1], not Y > 3.",
       "p2_@(X,Y) :- X[m -> Y], X[n -> 1].\np(X) :- q(X,Y), not p2_@(X,Y), not Y > 3.\n"},
      // Each negated literal gets its own auxiliary predicate; they come
      // first, in reverse order of their making.
      {"p(X) :- q(X, Y, Z), not X[a -> Y; b -> Z], not Y[c -> X; d -> Z].",
       "p3_@(Y,X,Z) :- Y[c -> X], Y[d -> Z].\np3_@(X,Y,Z) :- X[a -> Y], X[b -> Z].\n"
       "p(X) :- q(X,Y,Z), not p3_@(X,Y,Z), not p3_@(Y,X,Z).\n"},
      // Two heads: every alternative for each head.
      {"a[m -> X; n -> X] :- q(X), not X.m > 3.",
       "p1_@(X) :- X[m -> X2].\na[m -> X] :- q(X), not p1_@(X).\na[m -> X] :- q(X), X[m -> X2], not X2 > 3.\n"
       "a[n -> X] :- q(X), not p1_@(X).\na[n -> X] :- q(X), X[m -> X2], not X2 > 3.\n"},
  };
  for (const Case& c : cases) {
    Atomized result = atomizeRules(c.source);
    EXPECT_EQ(withoutNumbers(result.program), c.atomized) << c.source;
    EXPECT_TRUE(result.errors.empty()) << c.source;
  }
}

TEST(NormalizerTest, AuxiliaryPredicatesAreFreshAndDistinct) {
  Atomized result = atomizeRules("p(X) :- q(X, Y, Z), not X[a -> Y; b -> Z], not Y[c -> X; d -> Z].");
  size_t first = result.program.find("p3_");
  size_t second = result.program.find("p3_", first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(result.program.substr(first, result.program.find('(', first) - first),
            result.program.substr(second, result.program.find('(', second) - second));
}

TEST(NormalizerTest, RuleWhoseNegationYieldsNoAtomIsDropped) {
  Atomized result = atomizeRules("p(X) :- q(X), not X[]. r(X) :- q(X).");
  EXPECT_EQ(result.program, "r(X) :- q(X).\n");
  EXPECT_EQ(result.errors, std::vector<std::string>{"Semantically obscure rule with negation deleted ! "});
  // An evaluator that atomizes only to analyse still evaluates the rule:
  // the rule is left out of the atomized form without a report.
  Atomized quiet = atomizeRules("p(X) :- q(X), not X[]. r(X) :- q(X).", true);
  EXPECT_EQ(quiet.program, "r(X) :- q(X).\n");
  EXPECT_TRUE(quiet.errors.empty());
}

TEST(NormalizerTest, ProgramKeepsQueriesInPlace) {
  Atomized result = atomizeText("a[m -> 1]. ?- a[m -> X]. b[n -> 2].");
  EXPECT_EQ(result.program, "a[m -> 1].\n?- a[m -> X].\nb[n -> 2].\n");
  EXPECT_TRUE(result.errors.empty());
}

TEST(NormalizerTest, ProducedRulesCarryTheNormalFormMarks) {
  RuleSource source;
  Held program(programOf(source, "a[m -> X; n -> X] :- q(X). b[k -> 1]."));
  Held normalizer(new Normalizer(program.get()));
  ASSERT_NE(normalizer->atomize(), nullptr);
  leda_list<FRule*>* rules = normalizer->giveProgram()->giveParsetree();
  ASSERT_EQ(rules->length(), 3);
  for (FRule* rule : *rules) {
    EXPECT_EQ(rule->fileName(), "norm");
    EXPECT_EQ(rule->finishedAt(), 0);
    EXPECT_TRUE(rule->isAtomized());
  }
  // The rules of one head share the body; the fact has none.
  EXPECT_EQ(rules->inf(rules->first())->giveBody(), rules->inf(rules->succ(rules->first()))->giveBody());
  EXPECT_EQ(rules->inf(rules->last())->giveBody(), nullptr);
  EXPECT_EQ(normalizer->giveProgram()->giveSymbols(), source.symbols);
}

TEST(NormalizerTest, ProgramFailingTheCheckKeepsThePreviousResult) {
  RuleSource source;
  Held good(programOf(source, "a[m -> 1]."));
  Held normalizer(new Normalizer(good.get()));
  ASSERT_NE(normalizer->atomize(), nullptr);
  FProgram* before = normalizer->giveProgram();
  // Rebinding through a program that fails the check changes nothing.
  Held bad(programOf(source, "p(X, Y) :- q(X)."));
  Held other(new Normalizer(bad.get()));
  ShownErrors shown;
  EXPECT_EQ(other->atomize(), nullptr);
  EXPECT_EQ(other->giveProgram(), nullptr);
  EXPECT_FALSE(shown.messages().empty());
  EXPECT_EQ(normalizer->giveProgram(), before);
}

TEST(NormalizerTest, InheritanceFlagIsCopied) {
  RuleSource source;
  Held program(programOf(source, "c[m *-> 1]. o : c."));
  Held normalizer(new Normalizer(program.get()));
  ASSERT_NE(normalizer->atomize(), nullptr);
  EXPECT_EQ(normalizer->giveProgram()->giveInheritance(), program->giveInheritance());
  EXPECT_NE(program->giveInheritance(), 0);
}

TEST(NormalizerTest, SingleTermsAtomizeOverACopyOfTheRuleVariables) {
  RuleSource source;
  FRule* rule = source.rule("p(X) :- q(X.a).");
  Held normalizer(new Normalizer(static_cast<FProgram*>(nullptr)));
  normalizer->setRuleVars(rule->giveVariables());
  ASSERT_NE(normalizer->giveRuleVars(), rule->giveVariables());
  Held atoms(new FTermList());
  FTerm* body = rule->giveBody()->giveFirst()->giveBody();
  Held standing(normalizer->atomize(body, atoms.get()));
  EXPECT_EQ(printedNode(atoms.get(), source.symbols, normalizer->giveRuleVars()), "X[a -> X2], q(X2)");
  // A predicate term stands for itself.
  EXPECT_EQ(standing.get(), body);
  // The rule's own table did not gain the fresh variable.
  EXPECT_EQ(rule->giveVariables()->giveNextEntry(), 2);
  normalizer->setRuleVars(nullptr);
  EXPECT_NE(normalizer->giveRuleVars(), nullptr);
}

TEST(NormalizerTest, WithoutProgramOrRuleTableANewTableNamesFreshSymbols) {
  RuleSource source;
  FRule* rule = source.rule("p(X) :- q(X.a).");
  Held normalizer(new Normalizer(static_cast<FProgram*>(nullptr)));
  Held atoms(new FTermList());
  Held standing(normalizer->atomize(rule->giveBody()->giveFirst()->giveBody(), atoms.get()));
  EXPECT_EQ(atoms->length(), 2);
  ASSERT_NE(normalizer->giveRuleVars(), nullptr);
  Held auxiliary(normalizer->create_Predicate(atoms.get(), rule->giveVariables()));
  EXPECT_EQ(printedNode(auxiliary.get(), normalizer->giveRuleVars(), rule->giveVariables()).substr(0, 3), "p1_");
}

TEST(NormalizerTest, NegatedLiteralHandedToTheTermLevelIsReported) {
  RuleSource source;
  FRule* rule = source.rule("p(X) :- q(X), not r(X).");
  Held normalizer(new Normalizer(static_cast<FProgram*>(nullptr)));
  normalizer->setRuleVars(rule->giveVariables());
  Held atoms(new FTermList());
  ShownErrors shown;
  FLiteralList* body = rule->giveBody();
  body->giveFirst();
  EXPECT_EQ(normalizer->atomize(body->giveNext(), atoms.get()), nullptr);
  EXPECT_TRUE(atoms->empty());
  EXPECT_EQ(shown.messages(), std::vector<std::string>{"Unhandled Negation in body of a rule."});
}

// ---- the shell interface ----

class FakeDriver : public ProgramDriver {
 public:
  explicit FakeDriver(FProgram* given) : given(given) {}
  FProgram* program(ArgList*) override { return given; }
  int isA(const std::string& name) const override {
    return name == "FLogicInterpreter" ? 1 : ProgramDriver::isA(name);
  }
  FProgram* given;
};

struct Shell {
  Shell() : placeholder(new FProgram(nullptr, nullptr)), driver(new FakeDriver(placeholder.get())),
            normalizer(new Normalizer(driver.get())) {}
  FLSysObject* call(const std::string& name, FLSysObject* argument = nullptr) {
    ArgList arguments;
    if (argument) arguments.append(argument);
    return normalizer->methodCall(name, argument ? &arguments : nullptr);
  }
  RuleSource source;
  Held<FProgram> placeholder;
  Held<FakeDriver> driver;
  Held<Normalizer> normalizer;
};

TEST(NormalizerTest, ShellCommandsFollowTheTranscript) {
  Shell shell;
  ShownErrors shown;
  ChannelCapture system(systemChannel);
  ChannelCapture answers(answerChannel);
  {
    // Nothing consulted: the placeholder program has no rules.
    Held answer(shell.call("atomize"));
    EXPECT_EQ(answer.get(), shell.normalizer.get());
  }
  EXPECT_EQ(shown.messages(), std::vector<std::string>{"There isn't any own FProgram for Normalizer."});
  EXPECT_EQ(system.text(), "");
  {
    Held answer(shell.call("showProgram"));
    EXPECT_EQ(answer.get(), shell.normalizer.get());
  }
  EXPECT_EQ(shown.messages().back(), "There isn't any atomized FProgram for Normalizer.");

  Held program(programOf(shell.source, "a[m -> 1; n -> 2]. p(X) :- X.father[name -> N]."));
  shell.driver->given = program.get();
  Held copied(shell.call("getProgram"));
  EXPECT_EQ(copied.get(), shell.normalizer.get());
  Held atomized(shell.call("atomize"));
  EXPECT_EQ(system.text(), "FProgram successfully copied ! \nFProgram atomized ! \n");
  Held shownProgram(shell.call("showProgram"));
  EXPECT_EQ(answers.text(), "a[m -> 1], a[n -> 2].\np(X) :- X[father -> X3], X3[name -> N].\n");
  Held given(shell.call("giveProgram"));
  EXPECT_EQ(given.get(), shell.normalizer->giveProgram());
}

TEST(NormalizerTest, CommandsRefuseArguments) {
  Shell shell;
  ChannelCapture system(systemChannel);
  ChannelCapture help(helpChannel);
  Held argument(new FLSysString("x"));
  for (const char* name : {"help", "print", "showProgram", "getProgram", "giveProgram", "atomize"})
    EXPECT_EQ(shell.call(name, argument.get()), nullptr) << name;
  EXPECT_EQ(system.text(), "");
  EXPECT_EQ(help.text(), "");
}

TEST(NormalizerTest, WithoutDriverGetProgramIsReported) {
  Held normalizer(new Normalizer(static_cast<ProgramDriver*>(nullptr)));
  ShownErrors shown;
  EXPECT_EQ(normalizer->getProgram(), nullptr);
  EXPECT_EQ(normalizer->atomize(), nullptr);
  EXPECT_EQ(shown.messages(), (std::vector<std::string>{"Haven't got any FLogicInterpreter.",
                                                        "Haven't got any FLogicInterpreter."}));
}

TEST(NormalizerTest, HelpPrintAndClassObject) {
  Shell shell;
  {
    ChannelCapture help(helpChannel);
    Held answer(shell.call("help"));
    EXPECT_EQ(help.text(),
              "\n                    Online help for class Normalizer\n\n\n"
              "You can apply the following member functions to an instance of \n"
              "class Normalizer via F-Logic shell : \n\n"
              "    - help\n    - isA@(string)\n          string : classname\n"
              "          returns  1 (object belongs to class)  or  0\n"
              "    - print\n          prints type of instance\n"
              "    - showProgram\n          prints FProgram of the Normalizer if exist\n"
              "    - getProgram\n          defines actual FProgram as source\n"
              "    - giveProgram\n          returns Pointer to actual normalized Program\n"
              "    - atomize\n          defines the new normalized FProgram\n\n\n\n");
  }
  {
    ChannelCapture system(systemChannel);
    Held answer(shell.call("print"));
    EXPECT_EQ(system.text(), "aNormalizer\n");
  }
  EXPECT_TRUE(shell.normalizer->isA("Normalizer"));

  Held meta(new NormalizerMeta());
  EXPECT_TRUE(meta->isA("NormalizerMeta"));
  ArgList arguments;
  arguments.append(shell.driver.get());
  Held made(meta->methodCall("new", &arguments));
  ASSERT_NE(made.get(), nullptr);
  EXPECT_TRUE(made->isA("Normalizer"));
  ShownErrors shown;
  EXPECT_EQ(meta->methodCall("new", nullptr), nullptr);
  Held text(new FLSysString("fli"));
  ArgList wrong;
  wrong.append(text.get());
  EXPECT_EQ(meta->methodCall("new", &wrong), nullptr);
}

}  // namespace
}  // namespace tarno::compilertest
