// The visitor's walk order: which hooks fire, in which order, with which
// counts, and how missing nodes and unknown paths are reported.
#include <string>

#include "CompilerTestSupport.h"
#include "compiler/PtnScanner.h"
#include "language/FLiteralList.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/Path.h"

namespace tarno::compilertest {
namespace {

// Writes one word per hook; hooks fired under a negation are marked "!".
class RecordingScanner : public PtnScanner {
 public:
  // Both tables are only borrowed: symbols names constants, functions and predicates, variables
  // names the FVar nodes. They may be null as long as no hook that looks up a name fires.
  explicit RecordingScanner(SymTab* symbols, SymTab* variables) : symbols(symbols), variables(variables) {}
  std::string log;

  // Fires after each literal of a body, inside an aggregate too. The negation mark is already gone
  // by then, so a negated literal closes with "!not end".
  void transpose() override { note("end"); }
  void transpose(FTermList*) override { note("terms"); }
  void transpose(FLiteral*) override { note("not"); }
  void transpose(PTerm* t, int n) override { note("pred:" + symbols->getName(t->givePredicate()) + "/" + num(n)); }
  void transpose(ArithmeticExpr*) override { note("arith"); }
  void transpose(AggExpr*) override { note("agg"); }
  // Here a counts the method's arguments and v its values: n@(a)->Z gives spec:1,1, m->>{a,b}
  // gives spec:0,2 and an empty set gives spec:0,0.
  void transpose(Spec*, int a, int v) override { note("spec:" + num(a) + "," + num(v)); }
  void transpose(FMolecule*) override { note("isa"); }
  void transpose(Reference*, int n) override { note("ref:" + num(n)); }
  void transpose(FunctionTerm* f, int n) override { note(symbols->getName(f->giveValue()) + "/" + num(n)); }
  void transpose(FVar* v) override { note(variables->getName(v->giveRepresentation())); }
  void unspecifiedObj() override { note("obj"); }

 private:
  static std::string num(int n) { return std::to_string(n); }
  // The inherited negated flag is read when the hook fires. The first word gets no leading blank,
  // so the log can be compared as one exact string.
  void note(const std::string& word) { log += (log.empty() ? "" : " ") + std::string(negated ? "!" : "") + word; }
  SymTab* symbols;
  SymTab* variables;
};

TEST(PtnScannerTest, HooksFireAfterTheirSubTermsInAFixedOrder) {
  struct Case {
    const char* statement;
    const char* hooks;
  };
  // An aggregate shows the nesting best. For Y = count{X ; q(X, Y), not r(X)} the left side Y
  // comes first, then the aggregated X, then both inner literals with an "end" each, then "agg",
  // and only then the "=" predicate and the outer "end".
  const Case cases[] = {
      {"?- X:c[m->Y], not q(Y).", "X c/0 isa m/0 Y spec:0,1 end !Y !pred:q/1 !not end"},
      {"?- p(X), X[].", "X pred:p/1 end X obj end"},
      {"?- a[].", "a/0 obj end"},
      {"?- X.m.", "X m/0 ref:0 obj end"},
      {"?- X:c.", "X c/0 isa end"},
      {"?- X::c[m->>{a,b}].", "X c/0 isa m/0 a/0 b/0 spec:0,2 end"},
      {"?- X[m->Y; n@(a)->Z].", "X m/0 Y spec:0,1 n/0 a/0 Z spec:1,1 end"},
      {"?- p(f(X, a)), q.", "X a/0 f/2 pred:p/1 end pred:q/0 end"},
      {"?- X.m@(a, b)[n->Y].", "X m/0 a/0 b/0 ref:2 n/0 Y spec:0,1 end"},
      {"?- Z = X + 1.", "Z X 1/0 arith pred:=/2 end"},
      {"?- p(Y), Y = count{X ; q(X, Y), not r(X)}.",
       "Y pred:p/1 end Y X Y pred:q/2 end !X !pred:r/1 !not end agg pred:=/2 end"},
      {"?- p(X), not X[].", "X pred:p/1 end !X !obj !not end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    RuleSource source;
    FRule* rule = source.rule(c.statement);
    ASSERT_NE(rule, nullptr);
    // Variable names live in the rule's own table, not in the shared symbol table. A new scanner
    // for each case starts with an empty log.
    RecordingScanner scanner(source.symbols, rule->giveVariables());
    scanner.scan(rule->giveBody());
    EXPECT_EQ(scanner.log, c.hooks);
  }
}

TEST(PtnScannerTest, HeadsAreWalkedAsTermLists) {
  RuleSource source;
  FRule* rule = source.rule("p(X), X[m->>{}] :- q(X).");
  ASSERT_NE(rule, nullptr);
  RecordingScanner scanner(source.symbols, rule->giveVariables());
  scanner.scan(rule->giveHead());
  EXPECT_EQ(scanner.log, "X pred:p/1 X m/0 spec:0,0 terms");
  // Cleared so that the last check sees only what the two scans of nothing add.
  scanner.log.clear();
  // An empty term list fires no hook at all, not even "terms", and a null literal list is passed
  // over just as quietly.
  Held empty(new FTermList(nullptr));
  scanner.scan(empty.get());
  scanner.scan(static_cast<FLiteralList*>(nullptr));
  EXPECT_EQ(scanner.log, "");
}

// A path of a class the visitor does not know.
class StrangePath : public Path {
 public:
  // Constant answers are enough here, because the scanner is expected to report this node by its
  // class and not descend into it.
  StrangePath* deepCopy() const override { return new StrangePath; }
  int giveLength() const override { return 1; }
  Relative giveRelative() const override { return RelNotRelative; }
  void appendVars(leda_list<FSymbol>&) const override {}
  int comp(const ParseTreeNode&) const override { return 0; }
};

TEST(PtnScannerTest, MissingNodesAndUnknownPathsAreReportedAndSkipped) {
  RuleSource source;
  SymTab* variables = new SymTab;
  RecordingScanner scanner(source.symbols, variables);
  ShownErrors shown;
  const std::string nullText =
      "Unexpected NULL pointer occured. This might cause an invalid computation in subclass of PtnScanner";

  Held literal(new FLiteral(nullptr, false, false));
  scanner.scan(literal.get());
  scanner.scan(static_cast<FTerm*>(nullptr));
  scanner.scan(static_cast<Path*>(nullptr));
  // The unknown path stands before the variable on purpose: "X" in the log proves that scanning
  // goes on with the next argument, and "pred:p/2" that the skipped one still counts.
  auto* args = new leda_list<Path*>;
  args->append(new StrangePath);
  args->append(new FVar(variables->getFSymbol("X", InternalName::Variable, 0)));
  Held term(new PTerm(source.symbols->getFSymbol("p", InternalName::PredicateSym, 2), args, 0, 0));
  // Must come after the term is built, which has to keep both paths alive for the scan below.
  for (Path* p : *args) MemoryManager::release(p);
  scanner.scan(static_cast<FTerm*>(term.get()));

  EXPECT_EQ(scanner.log, "X pred:p/2");
  // The reports are expected in the order of the scans; the last one comes from inside the term.
  std::vector<Shown> expected = {
      {"Unexpected NULL pointer", nullText, "PtnScanner::scan(FLiteral*)"},
      {"Unexpected NULL pointer", nullText, "PtnScanner::scan(FTerm)"},
      {"Unexpected NULL pointer", nullText, "PtnScanner::scan(Path*)"},
      {"Unknown subclass of Path", "Unknown subclass of Path occured. This subclass of Path won't be scanned.",
       "PtnScanner::scan(Path*)"},
  };
  EXPECT_EQ(shown.reports(), expected);
  MemoryManager::release(variables);
}

TEST(PtnScannerTest, NamesItself) {
  // Null tables will do, since isA fires no hook.
  RecordingScanner scanner(nullptr, nullptr);
  EXPECT_TRUE(scanner.isA("PtnScanner"));
  EXPECT_TRUE(scanner.isA("FLSysObject"));
  EXPECT_FALSE(scanner.isA("Translator"));
}

}  // namespace
}  // namespace tarno::compilertest
