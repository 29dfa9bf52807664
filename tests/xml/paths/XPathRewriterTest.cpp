// The path rewriter over parsed Wexa statements: each statement is read,
// rewritten in place and printed back. Fresh variables print as "_"; their
// identities are checked through the rule's variables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "compiler/analysis/RewrittenPathCheck.h"
#include "language/FLiteral.h"
#include "language/FLiteralList.h"
#include "language/WexaMolecule.h"
#include "language/parser/WexaTestSupport.h"
#include "xml/paths/XPathRewriter.h"

namespace tarno {
namespace {

// Feeds Wexa text through parsing, in-place rewriting and printing, and compares the outcome with
// expected text. The fixture keeps one reader and one rewriter for a whole test, so statements
// read in the same test share the reader's symbols. The helper rewrite() gathers what the tests
// look at, the printed rule as well as messages and fresh variable names, because the rule itself
// is released before it returns. Tests that need a rule too deep to be read build it by hand, call
// unnest directly and release the rule themselves.
struct Rewritten {
  // -1 when the reader gave no rule, otherwise what unnest returned: 1 for a rule that is kept, 0
  // for one that is refused.
  int kept;
  // Ends with a newline when a rule was printed, so expected texts must carry it too.
  std::string printed;
  std::vector<std::string> errors;
  std::vector<std::string> freshNames;  // the rule's "_#" variables, in order of occurrence
  int plain = 0;                        // 1 when the analysis finds nothing left to rewrite
};

// Lets a test choose two of the bounds and leaves the nesting bound at MaxNesting, so a short text
// can reach the bound on literals.
class SmallBoundsRewriter : public XPathRewriter {
 public:
  SmallBoundsRewriter(int levels, long literals) : XPathRewriter(levels, MaxNesting, literals) {}
};

class PathRewriter : public ::testing::Test {
 protected:
  // Releases the rewriter held at the end of the test. A test that puts in another one must
  // release the old one first.
  ~PathRewriter() override { MemoryManager::release(rewriter); }

  // The log is opened before parsing, so errors holds messages of the reader as well as those of
  // the rewriter.
  Rewritten rewrite(const std::string& text) {
    wexatest::ReportLog log;
    FRule* rule = reader.parseOne(text);
    // Without a rule there is nothing to print or analyse; plain keeps its default 0.
    if (!rule) return {-1, "<no statement>", log.messages(), {}};
    int kept = rewriter->unnest(rule, reader.symbols);
    // Unnesting changes the rule itself, so printing has to come after it. A refused rule is
    // printed as well.
    std::string printed = reader.show(rule);
    RewrittenPathCheck check;
    int plain = check.isRewritten(rule);
    std::vector<std::string> fresh;
    // The list may be null and is ours to delete. The names are looked up through the rule, so
    // this must be done before the rule is released.
    if (leda_list<FSymbol>* vars = rule->giveVars()) {
      for (const FSymbol& v : *vars) {
        std::string name = rule->giveVariables()->getName(v);
        // A search that may match only at position 0 is a prefix test: "_#" names are taken, names
        // written in the statement such as "X" are not.
        if (name.rfind("_#", 0) == 0) fresh.push_back(name);
      }
      delete vars;
    }
    MemoryManager::release(rule);
    return {kept, printed, log.messages(), fresh, plain};
  }

  wexatest::WexaReader reader;
  // Owned through a plain pointer so that a test can swap in a rewriter with other bounds.
  XPathRewriter* rewriter = new XPathRewriter();
};

struct Case {
  const char* what;
  const char* text;
  const char* printed;
};

TEST_F(PathRewriter, StatementsPrintedAfterRewriting) {
  // An example of the pattern: in X[a -> Y and b/c and d/e -> Z] the first step of each part stays
  // as a specification of X. The steps b and d get fresh values, and their rests follow as
  // literals on those values, _/c and _/e[self -> {Z}]. A negated molecule that splits this way
  // gives two literals, which is why it ends up inside a nest aggregate.
  const Case cases[] = {
      // Filters of facts and queries become specifications.
      {"fact with a filter", "paul[age -> 42].", "paul[age -> {42}].\n"},
      {"query on a variable", "?- X[age -> 42].", "?- X[age -> {42}].\n"},
      {"path result", "?- paul/age -> X.", "?- paul/age[self -> {X}].\n"},
      {"rule body", "p(X) :- X[a -> Y].", "p(X) :- X[a -> {Y}].\n"},
      {"negated condition on a variable", "?- X[likes -> wine and not age -> 17].",
       "?- X[likes -> {wine}], not X/age[self -> {17}].\n"},
      // The worked example: title and author become specifications, the
      // rest of author/name and the negated condition become literals on
      // fresh variables; the comparison with a number asks for a year whose
      // literal is that number.
      {"worked example", "?- X/book[title -> T and author/name -> N and not @lang and year = 1999].",
       "?- X/book[title -> {T} and author -> {_} and year -> {1999} and self -> {_}], _/name[self -> {N}], "
       "not _/@lang.\n"},
      {"comparison with a string, either side", "?- X[\"A\" = a and @b = #1.5].", "?- X[a -> {\"A\"} and @b -> {#1.5}].\n"},
      {"negated comparison through a longer path", "?- X[not a/b = 2].",
       "?- not X/a/b[self -> {2}].\n"},
      {"comparison with a sum stays", "?- X[b = 1 + 1].", "?- X/b = 1 + 1.\n"},
      {"comparison in a head filter stays", "a[b = 1].", "a[self -> {_}], _/b = 1.\n"},
      {"rooted path with a filter", "?- //book[author/@id -> \"a1\"]/title -> T.",
       "?- root/descendant::book[author -> {_}]/title[self -> {T}], _/@id[self -> {\"a1\"}].\n"},
      {"negated step in a filter", "?- //book[not editor]/author -> A.",
       "?- root/descendant::book[self -> {_}]/author[self -> {A}], not _/editor.\n"},
      // Edge cases.
      {"molecule on a variable with an empty filter is dropped", "?- p(X), X[].", "?- p(X).\n"},
      {"membership of a variable stays", "?- E isa tag.", "?- E isa tag.\n"},
      {"membership with a filter stays", "?- p(E), E isa tag[].", "?- p(E), E isa tag.\n"},
      {"rooted filter literal moves out after the body", "?- p(X), X[b -> 1 and not //a].",
       "?- p(X), X[b -> {1}], not root/descendant::a.\n"},
      {"negation of one literal stays a negated literal", "?- p(X), not X[a -> 1].",
       "?- p(X), not X[a -> {1}].\n"},
      {"negation of two literals becomes a nest aggregate", "?- p(X), not X[a/b -> 1].",
       "?- p(X), not nest{NULL [X] ; X[a -> {_}], _/b[self -> {1}]}.\n"},
      {"positive predicate creates the context variable", "?- //book[q(@id)].",
       "?- root/descendant::book[self -> {_}], q(_/@id).\n"},
      {"negated predicate of one literal", "?- //book[not q(@id)].",
       "?- root/descendant::book[self -> {_}], not q(_/@id).\n"},
      {"attribute step with a signature arrow", "?- X[@a => Y].", "?- X[@a @=> (Y)].\n"},
      {"attribute step with an inheritable arrow", "?- X[@a *-> Y].", "?- X[@a *-> {Y}].\n"},
      {"child step keeps the signature arrow", "?- X[a => Y].", "?- X[a => (Y)].\n"},
      {"step without result gets a fresh value", "?- X[a].", "?- X[a -> {_}].\n"},
      {"longer paths leave their rest as literals", "?- X[a -> Y and b/c and d/e -> Z].",
       "?- X[a -> {Y} and b -> {_} and d -> {_}], _/c, _/e[self -> {Z}].\n"},
      {"filter nested in a value", "?- X[a[b -> 1]].", "?- X[a -> {_[b -> {1}]}].\n"},
      {"nested filter with a longer path", "?- X[a[b/c -> 1]].",
       "?- X[a -> {_[b -> {_}]}], _/c[self -> {1}].\n"},
      {"rule with head and body filters", "a[b -> X] :- X[c -> 1].", "a[b -> {X}] :- X[c -> {1}].\n"},
      {"aggregate bodies are rewritten", "?- count{X ; //book -> X} = N.",
       "?- count{X ; root/descendant::book[self -> {X}]} = N.\n"},
      {"relative argument outside a filter stays", "?- q(self/a).", "?- q(self/a).\n"},
      // Facts of predicates: plain ones are kept as read, paths still
      // become literals.
      {"plain predicate fact", "p(a, 1, \"s\", f(b), [c, d]).", "p(a,1,\"s\",f(b),[c,d]).\n"},
      {"predicate fact with a path argument", "p(a/b).", "p(a/b).\n"},
      {"predicate and molecule in one fact", "p(a), b[c/d -> 1].", "p(a), b[c -> {_}], _/d[self -> {1}].\n"},
  };
  // The cases run on the same reader and rewriter, so one statement must leave nothing behind that
  // changes the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rewritten r = rewrite(c.text);
    EXPECT_EQ(r.kept, 1);
    EXPECT_EQ(r.printed, c.printed);
    EXPECT_TRUE(r.errors.empty());
    // Nothing is left that the analysis would refuse as unrewritten; the
    // self specifications made from results are no relative terms.
    EXPECT_EQ(r.plain, 1);
  }
}

// The printed text shows "_" for both fresh variables and cannot tell them apart. Here one stands
// for the author, joined to _/name, and one for the book, joined to _/@lang. If they were the same
// variable the two conditions would fall together, so the set must hold two names.
TEST_F(PathRewriter, FreshVariablesAreDistinctWithinARule) {
  Rewritten r = rewrite("?- X/book[title -> T and author/name -> N and not @lang and year = 1999].");
  std::set<std::string> distinct(r.freshNames.begin(), r.freshNames.end());
  EXPECT_EQ(distinct.size(), 2u);
  for (const std::string& name : distinct) EXPECT_EQ(name.substr(0, 2), "_#");
}

// A report need not mean refusal: only the negated part is left out, and the rule is kept with the
// rest of its head filter.
TEST_F(PathRewriter, NegationInAHeadFilterIsReportedAndLeftOut) {
  Rewritten r = rewrite("X[a -> 1 and not b -> 2] :- p(X).");
  EXPECT_EQ(r.kept, 1);
  EXPECT_EQ(r.printed, "X[a -> {1}] :- p(X).\n");
  EXPECT_EQ(r.errors, std::vector<std::string>{"Negation in filter in the head of a rule."});
}

TEST_F(PathRewriter, BareVariableHeadIsRefusedBeforeRewriting) {
  // Such a head would be left empty by the rewriting and the rule dropped
  // unseen; the reader refuses it with a message instead.
  Rewritten r = rewrite("X :- p(X).");
  // The value comes from rewrite() itself, which shows that unnest was not reached.
  EXPECT_EQ(r.kept, -1);
  // Must stop the test on failure, since the next line reads the first message.
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("a variable alone is no rule head"), std::string::npos) << r.errors[0];
}

// ?- X[a[a[...[a]...]]]. with the filters nested depth times, built
// directly: reading such a text is itself slow at these depths.
FRule* nestedFilters(wexatest::WexaReader& reader, int depth) {
  // Reading a small statement supplies the outer molecule and a step "a" made with the reader's
  // own symbols. The casts below rely on exactly this text.
  FRule* rule = reader.parseOne("?- X[a].");
  auto* molecule = static_cast<FMolecule*>(rule->giveBody()->giveValue()->head()->giveBody());
  // Still belongs to the filter that was read, so copies of it are taken before that filter is
  // replaced at the end.
  Path* step = static_cast<Path*>(molecule->giveFilter()->giveValue()->head()->giveBody());
  Path* current = step->deepCopy();
  // Each turn puts one more molecule around what was built so far: a, then a[a], then a[a[a]].
  // With depth 2 the finished rule reads X[a[a[a]]].
  for (int i = 0; i < depth; ++i) {
    auto* level = new WexaMolecule(step->deepCopy(), nullptr, nullptr, InhNone, nullptr);
    MemoryManager::release(level->giveLeftPath());  // the copy is held by the molecule now
    auto* literal = new FLiteral(current, false, true);
    auto* filter = new FLiteralList(literal);
    level->setFilter(filter);
    // The molecule now holds the filter, the filter the literal and the literal the path, so these
    // calls give up only the references held here.
    MemoryManager::release(filter);
    MemoryManager::release(literal);
    MemoryManager::release(current);
    current = level;
  }
  auto* literal = new FLiteral(current, false, true);
  auto* filter = new FLiteralList(literal);
  // Replaces the filter that came from the text; step must not be used after this.
  molecule->setFilter(filter);
  MemoryManager::release(filter);
  MemoryManager::release(literal);
  MemoryManager::release(current);
  // The caller has to release the rule.
  return rule;
}

// The two depths lie ten levels either side of the bound, so the test does not fix the exact level
// at which refusal begins. Below it the rule must be kept without a message; above it unnest must
// return 0 with one message.
TEST_F(PathRewriter, DeepFiltersEndAndTooManyLevelsAreRefused) {
  {
    wexatest::ReportLog log;
    FRule* rule = nestedFilters(reader, XPathRewriter::MaxNesting - 10);
    EXPECT_EQ(rewriter->unnest(rule, reader.symbols), 1);
    EXPECT_TRUE(log.messages().empty());
    MemoryManager::release(rule);
  }
  {
    wexatest::ReportLog log;
    FRule* rule = nestedFilters(reader, XPathRewriter::MaxNesting + 10);
    EXPECT_EQ(rewriter->unnest(rule, reader.symbols), 0);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Path expression too complex to rewrite."});
    MemoryManager::release(rule);
  }
}

TEST_F(PathRewriter, TooManyGeneratedLiteralsAreRefused) {
  std::string text = "?- X[";
  // Gives "a/b and a/b and ...", fifty parts. Each leaves its step b as a literal of its own, so
  // the rule grows by about fifty literals.
  for (int i = 0; i < 50; ++i) text += (i ? " and " : "") + std::string("a/b");
  text += "].";
  // Under the default bounds the same text passes, so the refusal below comes from the smaller
  // bound and not from the statement.
  EXPECT_EQ(rewrite(text).kept, 1);

  MemoryManager::release(rewriter);
  // The first bound is set far out of reach, which leaves the limit of 20 literals as the one that
  // fifty parts exceed.
  rewriter = new SmallBoundsRewriter(10000, 20);
  Rewritten refused = rewrite(text);
  EXPECT_EQ(refused.kept, 0);
  EXPECT_EQ(refused.errors, std::vector<std::string>{"Path expression too complex to rewrite."});
}

TEST_F(PathRewriter, SystemObjectTexts) {
  // Has to be in place before print is called, as it collects what goes to the channel.
  ChannelCapture out{systemChannel};
  rewriter->print(systemChannel);
  EXPECT_EQ(out.text(), "anXPathRewriter");
  // The object must answer to its own class name and to that of its base.
  EXPECT_TRUE(rewriter->isA("XPathRewriter"));
  EXPECT_TRUE(rewriter->isA("FLSysObject"));
}

}  // namespace
}  // namespace tarno
