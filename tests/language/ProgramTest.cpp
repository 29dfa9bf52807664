// Rules and programs: statement kinds, source text, copies, linking and the
// shell commands of a program.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "LanguageCoreFixture.h"
#include "runtime/FLSysString.h"

namespace tarno::langtest {
namespace {

// Builds rules and programs from parse tree nodes and checks their kind, printed text, order,
// copies, linking and the answers of the shell commands asFacts, lastQuery and save. The helpers
// fact, query and program make the input, text prints a program, and call sends a command through
// methodCall. Nodes are counted by reference: Held looks after some of them, while nodes kept in
// raw pointers are released by hand. A failed command answers null and leaves the name of its
// error in errors, so the two failures of save are kept apart by a reset.
class ProgramTest : public LanguageCoreTest {
 protected:
  // A null body makes the rule a fact; in query below a null head makes it a query.
  FRule* fact(const char* name, const char* arg) { return rule(head({p(name, {c(arg)})}), nullptr); }
  FRule* query(FLiteralList* b) { return rule(nullptr, b); }
  FProgram* program(std::initializer_list<FRule*> rules) {
    auto* prog = new FProgram(new leda_list<FRule*>, symbols);
    for (FRule* r : rules) {
      prog->append(r);
      // The program's list holds a reference of its own after append, so the one from creating the
      // rule is given up here and the rule lives as long as the program.
      MemoryManager::release(r);
    }
    return prog;
  }
  std::string text(FProgram* prog) {
    Printout out;
    out.out() << *prog;
    return out.text();
  }
  // A non-null answer comes with a reference for the caller, who must release it even when the
  // answer is an object the caller already holds, as with save.
  FLSysObject* call(FProgram* prog, const std::string& name, std::initializer_list<FLSysObject*> args = {}) {
    ArgList list;
    for (FLSysObject* a : args) list.append(a);
    return prog->methodCall(name, &list);
  }
  ErrorWatch errors;
};

TEST_F(ProgramTest, StatementKindsAndTheirSourceText) {
  struct Case {
    FRule* rule;
    FRule::RuleType kind;
    const char* text;
  };
  // The kind follows from which lists are there and filled. A head without body goals is a Fact,
  // whether the body is null or an empty list, but the empty list still prints its arrow: "p(a) :-
  // ." against "p(a).". Without head terms and goals the rule is an EmptyRule, printed as "." for
  // an empty head list and as "?- ." for a null head.
  const Case cases[] = {
      {fact("p", "a"), FRule::Fact, "p(a).\n"},
      {rule(head({p("p", {v("X")})}),
            body({lit(p("q", {v("X")})), lit(p("r", {v("X")}), true)})),
       FRule::Rule, "p(X) :- q(X), not r(X).\n"},
      {query(body({lit(p("q", {v("X")}))})), FRule::Query, "?- q(X).\n"},
      {rule(head({p("p", {c("a")})}), body({})), FRule::Fact, "p(a) :- .\n"},
      {rule(head({}), nullptr), FRule::EmptyRule, ".\n"},
      {rule(nullptr, nullptr), FRule::EmptyRule, "?- .\n"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.rule->analyze(), k.kind);
    EXPECT_EQ(show(k.rule), k.text);
    MemoryManager::release(k.rule);
  }
}

TEST_F(ProgramTest, ARulePrintsWithItsOwnVariables) {
  Held<FRule> r(rule(head({p("p", {v("X")})}), body({lit(p("q", {v("X"), v("Y")}), true)})));
  Printout out;
  // No variable table is passed in, so the names X and Y must come from the table the rule itself
  // holds.
  r->print(out.out(), symbols, nullptr);
  EXPECT_EQ(out.text(), "p(X) :- not q(X,Y).\n");
  EXPECT_TRUE(r->isNegated());
  EXPECT_EQ(r->giveVariables(), variables);

  Printout shell;
  // The qualified call picks the base class version, which writes the shell name of the object
  // instead of its source text.
  r->ParseTreeNode::print(shell.out());
  EXPECT_EQ(shell.text(), "aFRule");

  // X stands in both head and body but is listed once, hence two variables. The list belongs to
  // the caller, who deletes it.
  leda_list<FSymbol>* vars = r->giveVars();
  EXPECT_EQ(vars->length(), 2);
  delete vars;
}

// A rule read without variables gets its table only when one is asked for;
// until then it prints, copies and names variables as with an empty one, and
// the table it gets is its own.
TEST_F(ProgramTest, ARuleWithoutVariablesMakesItsTableOnRequest) {
  // Passes null for both tables. The rule keeps its own reference to the head, so the one made by
  // head is released once the rule is built.
  auto withoutTable = [](FTermList* h) {
    auto* r = new FRule(h, nullptr, nullptr, "f", 1, false);
    MemoryManager::release(h);
    return r;
  };
  Held<FRule> fact(withoutTable(head({p("p", {c("a")})})));
  Held<FRule> other(withoutTable(head({p("q", {c("b")})})));
  // Rules without a table name their variables through one common table, so nothing may ever be
  // added to it on behalf of a single rule.
  EXPECT_EQ(fact->namingVariables(), other->namingVariables());
  EXPECT_EQ(show(fact.get()), "p(a).\n");
  Held<FRule> copy(fact->deepCopy());
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_EQ(show(copy.get()), "p(a).\n");

  SymTab* own = fact->giveVariables();
  ASSERT_NE(own, nullptr);
  // The table is made on the first request and kept; a second request must not replace it, or
  // variables entered in between would lose their names.
  EXPECT_EQ(fact->giveVariables(), own);
  EXPECT_EQ(fact->namingVariables(), own);
  own->createNewSymbol(InternalName::Variable, 0);
  // A fresh variable in one rule's table is no name in another's.
  EXPECT_NE(other->namingVariables(), own);
  // The copy was taken before the original had a table, so this request makes one for the copy
  // alone.
  EXPECT_NE(copy->giveVariables(), own);
  EXPECT_EQ(show(fact.get()), "p(a).\n");
}

TEST_F(ProgramTest, RuleCopiesOwnTheirTables) {
  Held<FRule> original(rule(head({p("p", {v("X")})}), body({lit(p("q", {v("X")}))})));
  FRule* copy = original->deepCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->giveVariables(), original->giveVariables());
  // Two rules compare as equal although their variables live in different tables.
  EXPECT_EQ(copy->preComp(*original.get()), 0);
  EXPECT_EQ(copy->fileName(), "test.flp");
  EXPECT_EQ(copy->finishedAt(), 1);
  MemoryManager::release(variables);  // the original still holds the fixture's table
  // Rules built by the fixture get the table in this member, so it must point to a live one again
  // after the release.
  variables = new SymTab;
  Printout out;
  copy->print(out.out(), symbols, nullptr);
  EXPECT_EQ(out.text(), "p(X) :- q(X).\n");
  MemoryManager::release(copy);

  // With head, body and tables all null, the copy has nothing to clone but must still carry over
  // the line number 7.
  Held<FRule> fresh(new FRule(nullptr, nullptr, nullptr, "f", 7, true));
  Held<FRule> empty(fresh->deepCopy());
  EXPECT_FALSE(empty->isAtomized());
  EXPECT_EQ(empty->finishedAt(), 7);
}

TEST_F(ProgramTest, RulesOrderByHeadThenBody) {
  Held<FRule> a(fact("p", "a")), b(fact("p", "b"));
  Held<FRule> q(query(body({lit(p("q", {c("a")}))})));
  EXPECT_EQ(a->preComp(*b.get()), -1);
  // The missing head decides alone: the query has a body and the fact has none, yet the query
  // comes first.
  EXPECT_EQ(q->preComp(*a.get()), -1) << "a missing head is smaller";
  EXPECT_EQ(a->preComp(*a.get()), 0);
}

TEST_F(ProgramTest, ProgramTextAndWalk) {
  // A null rule list is accepted and behaves as an empty program, both in its text and in the
  // walk.
  Held<FProgram> empty(new FProgram(nullptr, symbols));
  EXPECT_EQ(text(empty.get()), "/* This FProgram is empty */ \n");
  EXPECT_EQ(empty->first(), nullptr);

  Held<FProgram> prog(program({fact("p", "a"), query(body({lit(p("p", {v("X")}))}))}));
  EXPECT_EQ(text(prog.get()), "p(a).\n?- p(X).\n");
  std::string kinds;
  // first and succ step through positions, and a null position ends the loop. analyze returns the
  // kind at a position and hands the rule out through its second argument.
  for (auto it = prog->first(); it; it = prog->succ(it)) {
    FRule* r = nullptr;
    kinds += std::to_string(prog->analyze(it, r));
    EXPECT_NE(r, nullptr);
  }
  // The digits of the two kinds in program order: 1 for the fact, 3 for the query.
  EXPECT_EQ(kinds, "13");
  FRule* none = nullptr;
  EXPECT_EQ(prog->analyze(nullptr, none), 0);

  errors.reset();
  // On a program this reports an error and still returns an empty list, which the caller has to
  // delete.
  leda_list<FSymbol>* vars = prog->giveVars();
  EXPECT_TRUE(vars->empty());
  delete vars;
  EXPECT_EQ(errors.lastId(), "FProgramGiveVarsCalled");
}

TEST_F(ProgramTest, LinkingMovesRulesAndTakesTheOtherTable) {
  Held<FProgram> first(program({fact("p", "a")}));
  Held<SymTab> otherTable(new SymTab);
  // Kept in a raw pointer because it is released in the middle of the test, to show that the moved
  // rule and the table outlive it.
  FProgram* second = new FProgram(new leda_list<FRule*>, otherTable.get());
  FRule* r = fact("p", "b");
  second->append(r);
  first->simpleLink(second);
  EXPECT_TRUE(second->giveParsetree()->empty());
  MemoryManager::release(second);
  EXPECT_EQ(first->giveParsetree()->length(), 2);
  EXPECT_EQ(first->giveParsetree()->tail(), r);
  // One reference is the test's own and the other belongs to the list of first; second has left
  // none behind.
  EXPECT_EQ(r->giveUseCount(), 2);
  MemoryManager::release(r);
  EXPECT_EQ(first->giveSymbols(), otherTable.get());
}

TEST_F(ProgramTest, ProgramCopiesAreDeep) {
  Held<FProgram> prog(program({fact("p", "a"), fact("q", "b")}));
  Held<FProgram> copy(prog->deepCopy());
  EXPECT_NE(copy->giveSymbols(), prog->giveSymbols());
  EXPECT_NE(copy->giveParsetree()->head(), prog->giveParsetree()->head());
  // Equal by content, although the rules and the symbol table are separate objects.
  EXPECT_EQ(copy->preComp(*prog.get()), 0);
  EXPECT_EQ(text(copy.get()), "p(a).\nq(b).\n");
}

TEST_F(ProgramTest, AsFactsCopiesEveryHeadTermOfAProgramOfFacts) {
  // The second fact has two head terms, so two rules give a flat list of three terms.
  Held<FProgram> facts(program({fact("p", "a"), rule(head({p("q", {c("b")}), p("r", {c("c")})}), nullptr)}));
  FLSysObject* answer = call(facts.get(), "asFacts");
  ASSERT_NE(answer, nullptr);
  auto* list = static_cast<FTermList*>(answer);
  EXPECT_EQ(show(list), "p(a), q(b), r(c)");
  // The terms are copies, so the caller may release the list without touching the program.
  EXPECT_NE(list->head(), facts->giveParsetree()->head()->giveHead()->head());
  MemoryManager::release(answer);

  // One rule that is not a fact is enough to refuse the whole program.
  Held<FProgram> mixed(program({fact("p", "a"), query(body({lit(p("p", {v("X")}))}))}));
  EXPECT_EQ(call(mixed.get(), "asFacts"), nullptr);
  EXPECT_EQ(errors.lastId(), "NotOnlyFacts");
}

TEST_F(ProgramTest, LastQueryAnswersTheBodyOfTheLastQuery) {
  Held<FProgram> prog(program({query(body({lit(p("q", {c("a")}))})), fact("p", "a"),
                               query(body({lit(p("q", {c("b")}))}))}));
  FLSysObject* answer = call(prog.get(), "lastQuery");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(show(static_cast<FLiteralList*>(answer)), "q(b)");
  // The answer is the body itself, not a copy, so it is shared with the program.
  EXPECT_EQ(answer, prog->giveParsetree()->tail()->giveBody());
  MemoryManager::release(answer);  // the caller's own reference

  Held<FProgram> noQuery(program({fact("p", "a")}));
  EXPECT_EQ(call(noQuery.get(), "lastQuery"), nullptr);
  EXPECT_EQ(errors.lastId(), "NoQuery");
}

TEST_F(ProgramTest, SaveWritesTheProgramTextAndReadsNoOtherArguments) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/tarno-save-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  struct Case {
    FProgram* prog;
    std::string file;
    std::string want;
  };
  // In the second case the string holds a backslash before each inner quote. Saving puts a
  // backslash before both of these characters, so each pair becomes three backslashes and a quote,
  // while the outer quotes stay as they are.
  const Case cases[] = {
      {program({fact("p", "a"), rule(head({p("p", {v("X")})}), body({lit(p("q", {v("X")}))}))}), dir + "/prog.flp",
       "p(a).\np(X) :- q(X).\n"},
      {program({rule(head({p("s", {str("\"say \\\"hi\\\"\"")})}), nullptr)}), dir + "/str.flp",
       "s(\"say \\\\\\\"hi\\\\\\\"\").\n"},
      {program({}), dir + "/empty.flp", "/* This FProgram is empty */ \n"},
  };
  for (const Case& k : cases) {
    Held<FLSysString> name(new FLSysString(k.file));
    FLSysObject* answer = call(k.prog, "save", {name.get()});
    EXPECT_EQ(answer, k.prog);
    // Gives up the reference that came with the answer. The program itself lives on until its own
    // release at the end of the pass.
    MemoryManager::release(answer);
    std::ifstream in(k.file);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), k.want);
    std::remove(k.file.c_str());
    MemoryManager::release(k.prog);
  }

  Held<FProgram> prog(program({fact("p", "a")}));
  Held<FLSysString> missing(new FLSysString(dir + "/no/such/dir/x.flp"));
  EXPECT_EQ(call(prog.get(), "save", {missing.get()}), nullptr);
  EXPECT_EQ(errors.lastId(), "CannotOpenFile");
  errors.reset();
  EXPECT_EQ(call(prog.get(), "save"), nullptr);
  EXPECT_EQ(errors.lastId(), "WrongNumberOfArguments");
  // rmdir removes only an empty directory, so each saved file has to be deleted first.
  rmdir(dir.c_str());
}

}  // namespace
}  // namespace tarno::langtest
