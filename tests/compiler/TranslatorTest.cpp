// The translation of rule bodies: the operators built for each node, the
// condition lists handed to them, the shape of the expression tree, and
// translations that cannot be completed.
#include <algorithm>
#include <string>
#include <vector>

#include "CompilerTestSupport.h"
#include "compiler/analysis/RuleReport.h"
#include "compiler/translation/Translator.h"
#include "compiler/translation/VarPropagator.h"
#include "evaluation/algebra/AlgebraicExpr.h"
#include "evaluation/algebra/Operator.h"
#include "language/FLiteralList.h"
#include "language/PTerm.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"

namespace tarno::compilertest {
namespace {

// Records the condition lists of every object-base operator and join it
// builds, one line each, in the order they are built.
class RecordingTranslator : public Translator {
 public:
  explicit RecordingTranslator(SymTab* symbols) : symbols(symbols) {}

  // Not cleared here, so a second translation with the same object appends its lines to those of
  // the first.
  std::vector<std::string> built;
  // Null until a test sets it to the rule's own variable table, which must happen before
  // translating, because the lines are composed while the translation runs.
  SymTab* variables = nullptr;

 protected:
  // Composes the line before calling the base class and passes the same arguments on, so recording
  // does not alter the translation. In the cases below minus, pi, multipi and aggregation appear
  // in the trees but have no line, so they are not built through this method.
  Operator* newOperator(const OperatorSpec& spec, int operandCount, leda_list<int*>& bindings) override {
    static const char* const kinds[] = {"idmapper", "pred", "isa", "prop", "apply", "merge"};
    // Indexed by the kind, so the names must stand in the order of the enumeration.
    std::string line = kinds[spec.kind];
    if (spec.kind == IdMapperOp || spec.kind == PredOp) line += " " + symbols->getName(spec.symbol);
    line += "/" + std::to_string(spec.arity);
    if (spec.kind == PropOp || spec.kind == ApplyOp) line += " type=" + std::to_string(spec.type);
    if (spec.kind == PropOp) line += " values=" + std::to_string(spec.valueCount);
    // The sum of the operands' pattern widths: 3 for pred[X,Y] with pred[Y], 1 for idmapper[] with
    // pred[X].
    if (spec.kind == MergeOp) line += " total=" + std::to_string(spec.total);
    if (operandCount) line += " n=" + std::to_string(operandCount);
    // Passed variables and operands are counted apart: X < Y after p(X, Y) has kc=2 but n=1,
    // because both variables arrive through one multipi.
    if (passedCount && spec.kind != MergeOp) line += " kc=" + std::to_string(passedCount);
    line += symbolsOf(" pat", lists.resultPattern);
    // The records are bare int arrays without a length, so each width below must match the layout
    // the translator fills in. Here {2,1} for p(X, X) says that argument 2 must equal argument 1.
    line += records(" veq", lists.varEqualities, 2);
    line += records(" aeq", lists.atomEqualities, 3);
    // Operands count from 0 and their columns from 1: {0,2,1,1} for q(X, Y), r(Y, a) equates
    // column 2 of the first operand with column 1 of the second, Y in both.
    line += records(" join", lists.joins, 4);
    // Argument positions count from 1, result columns from 0. For X[m -> Y] the records {1,0} and
    // {3,1} send positions 1 and 3 to columns 0 and 1; position 2 holds the constant m.
    line += records(" mres", lists.matchResults, 2);
    // Operand, operand column, result column: in strcat(X, Y, f(W)) the record {1,1,2} takes
    // column 1 of operand 1, the idmapper for f, into result column 2, which is W.
    line += records(" ores", lists.operandResults, 3);
    // Runs parallel to the constants on the next line: cpos[2,3,5] with const[m,a,b] puts m at 2,
    // a at 3 and b at 5.
    line += numbers(" cpos", lists.constantPositions);
    line += symbolsOf(" const", lists.constants);
    line += numbers(" keys", lists.keyPositions);
    line += numbers(" dc", lists.dontCares);
    // Indexes of operands that supply a key but neither a result column nor a join column, such as
    // the pi below X > 3.
    line += numbers(" konly", lists.keyOnly);
    // Argument position from 0, operand from 0, operand column from 1. In strcat(X, Y, f(W)) the
    // records {0,0,1} and {1,0,2} fill the first two arguments from the multipi, and {2,1,1} fills
    // the third from f(W).
    line += records(" bind", bindings, 3);
    // One flag per operand, 1 where it is a projection of passed variables: strcat has pi[1,0],
    // for the multipi and then the idmapper.
    line += numbers(" pi", lists.piFlags);
    built.push_back(line);
    return Translator::newOperator(spec, operandCount, bindings);
  }

 private:
  std::string nameOf(const FSymbol& s) {
    // Placeholder positions hold a default symbol, which is caught before either table is asked
    // for its name.
    if (s == FSymbol()) return "#";
    if (s.isVar() && variables) return variables->getName(s);
    return symbols->getName(s);
  }
  // An empty list gives no text, not even its label, so an expected line also states which lists
  // are empty.
  std::string symbolsOf(const char* label, const leda_list<FSymbol>& list) {
    if (list.empty()) return "";
    std::string text;
    for (const FSymbol& s : list) text += (text.empty() ? "" : ",") + nameOf(s);
    return std::string(label) + "[" + text + "]";
  }
  template <class List>
  static std::string numbers(const char* label, const List& list) {
    if (list.empty()) return "";
    std::string text;
    for (int v : list) text += (text.empty() ? "" : ",") + std::to_string(v);
    return std::string(label) + "[" + text + "]";
  }
  static std::string records(const char* label, const leda_list<int*>& list, int width) {
    if (list.empty()) return "";
    std::string text;
    for (int* r : list) {
      std::string record;
      for (int i = 0; i < width; ++i) record += (i ? "," : "") + std::to_string(r[i]);
      text += (text.empty() ? "" : ",") + ("{" + record + "}");
    }
    return std::string(label) + "[" + text + "]";
  }
  SymTab* symbols;
};

// The expression as a term of operator names, each with its result pattern
// and, when its literal flag is on, "*": merge[X](pred[X,Y]*,pi[X]).
std::string tree(AlgebraicExpr* expr, SymTab* variables) {
  Operator* op = expr->getOperator();
  std::string text = op->getOperatorName() + "[";
  std::string names;
  for (const FSymbol& v : op->getPattern()) names += (names.empty() ? "" : ",") + variables->getName(v);
  text += names + "]" + (op->giveLiteralFlag() ? "*" : "");
  leda_list<AlgebraicExpr*>& subs = expr->getSubExpressions();
  if (subs.empty()) return text;
  std::string inner;
  // Operands keep the order of the expression, which need not be the order of building: for a[],
  // p(X) the idmapper stands first in the tree but second in `built`.
  for (AlgebraicExpr* sub : subs) inner += (inner.empty() ? "" : ",") + tree(sub, variables);
  return text + "(" + inner + ")";
}

struct Translated {
  std::string shape;                // the tree; empty for a null translation
  std::vector<std::string> built;   // the operators' condition lists
  // The translator's isOk() afterwards, independent of `shape`: a translation that ends in null
  // can still leave 1 here.
  int ok;
};

Translated translate(const std::string& statement) {
  RuleSource source;
  FRule* rule = source.rule(statement);
  // No expected shape equals this text, so an unreadable statement fails its case and cannot pass
  // for a null translation, whose shape is empty.
  if (!rule) return {"(unread)", {}, 0};
  Held translator(new RecordingTranslator(source.symbols));
  translator->variables = rule->giveVariables();
  AlgebraicExpr* expr = translator->translate(rule, source.symbols);
  // Everything is turned into text before the expression is released and `source` goes out of
  // scope, so the answer depends on neither.
  Translated answer{expr ? tree(expr, rule->giveVariables()) : "", translator->built, translator->isOk()};
  MemoryManager::release(expr);
  return answer;
}

struct Case {
  const char* statement;
  const char* shape;
  std::vector<std::string> built;
};

// Expects ok to be 1 in each case, even where the shape is empty: a translation that cannot be
// completed does not count as an error of the translator.
void expectTranslations(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Translated t = translate(c.statement);
    EXPECT_EQ(t.shape, c.shape);
    EXPECT_EQ(t.built, c.built);
    EXPECT_EQ(t.ok, 1);
  }
}

// Operands are built before the merge that joins them. In r(X) :- p(X, Y), q(Y) the pred for p
// still yields Y for the join {0,2,1,1}, while the merge's only ores record, {0,1,0}, keeps X.
TEST(TranslatorTest, LiteralsAndTheirJoins) {
  expectTranslations({
      {"?- q(X, Y), r(Y, a).",
       "merge[X,Y](pred[X,Y],pred[Y])",
       {"pred q/2 pat[X,Y] mres[{1,0},{2,1}]", "pred r/2 pat[Y] mres[{1,0}] cpos[2] const[a]",
        "merge/2 total=3 n=2 pat[X,Y] join[{0,2,1,1}] ores[{0,1,0},{0,2,1}] keys[1,2] bind[{0,0,1},{1,1,1}] "
        "pi[0,0]"}},
      {"?- p(X, X).", "pred[X]", {"pred p/2 pat[X] veq[{2,1}] mres[{1,0}]"}},
      {"?- p(X, a).", "pred[X]", {"pred p/2 pat[X] mres[{1,0}] cpos[2] const[a]"}},
      // Y is needed by no later literal and by nothing after the join
      {"r(X) :- p(X, Y), q(Y).",
       "merge[X](pred[X,Y],pred[Y])",
       {"pred p/2 pat[X,Y] mres[{1,0},{2,1}]", "pred q/1 pat[Y] mres[{1,0}]",
        "merge/2 total=3 n=2 pat[X] join[{0,2,1,1}] ores[{0,1,0}] keys[1,2] bind[{0,0,1},{1,1,1}] pi[0,0]"}},
      {"r(X) :- p(X, Y, Z).", "pred[X]", {"pred p/3 pat[X] mres[{1,0}] dc[2,3]"}},
      {"?- a[], p(X).",
       "merge[X](idmapper[],pred[X])",
       {"pred p/1 pat[X] mres[{1,0}]", "idmapper a/0",
        "merge/2 total=1 n=2 pat[X] ores[{1,1,0}] keys[1,2] konly[0] bind[{0,0,1},{1,1,1}] pi[0,0]"}},
  });
}

// For X < Y after p(X, Y) the comparison yields X and Y again, and the merge equates them with p's
// columns by {0,1,1,1} and {0,2,1,2}. Its total is 2 + 2 = 4, and both result columns are taken
// from operand 0.
TEST(TranslatorTest, PassedVariablesAreProjectedFromWhatWasBuiltBefore) {
  expectTranslations({
      {"?- p(X), X > 3.",
       "merge[X](pred[X],pred[X](pi[X]))",
       {"pred p/1 pat[X] mres[{1,0}]",
        "pred >/2 n=1 kc=1 pat[X] mres[{1,0}] cpos[2] const[3] keys[1] konly[0] bind[{0,0,1}] pi[1]",
        "merge/2 total=2 n=2 pat[X] join[{0,1,1,1}] ores[{0,1,0}] keys[1,2] bind[{0,0,1},{1,1,1}] pi[0,0]"}},
      // two projections fold into one; the placeholder stands at position 2
      {"?- p(X, Y), X < Y.",
       "merge[X,Y](pred[X,Y],pred[X,Y](multipi[X,Y]))",
       {"pred p/2 pat[X,Y] mres[{1,0},{2,1}]",
        "pred </2 n=1 kc=2 pat[X,Y] mres[{1,0},{2,1}] cpos[2] const[#] keys[1] konly[0] bind[{0,0,1},{1,0,2}] "
        "pi[1]",
        "merge/2 total=4 n=2 pat[X,Y] join[{0,1,1,1},{0,2,1,2}] ores[{0,1,0},{0,2,1}] keys[1,2] "
        "bind[{0,0,1},{1,1,1}] pi[0,0]"}},
      // an operand above folded projections is numbered after folding
      {"?- p(X, Y, W), strcat(X, Y, f(W)).",
       "merge[X,Y,W](pred[X,Y,W],pred[X,Y,W](multipi[X,Y],idmapper[W](pi[W])))",
       {"pred p/3 pat[X,Y,W] mres[{1,0},{2,1},{3,2}]",
        "idmapper f/1 n=1 kc=3 pat[W] mres[{1,0}] keys[1] konly[0] bind[{0,0,1}] pi[1]",
        "pred strcat/3 n=2 kc=3 pat[X,Y,W] mres[{1,0},{2,1}] ores[{1,1,2}] cpos[2] const[#] keys[1,3] konly[0] "
        "bind[{0,0,1},{1,0,2},{2,1,1}] pi[1,0]",
        "merge/2 total=6 n=2 pat[X,Y,W] join[{0,1,1,1},{0,2,1,2},{0,3,1,3}] ores[{0,1,0},{0,2,1},{0,3,2}] "
        "keys[1,2] bind[{0,0,1},{1,1,1}] pi[0,0]"}},
      {"?- p(X, Y), Z = X + Y.",
       "merge[X,Y,Z](pred[X,Y],pred[Z,X,Y](apply[X,Y](multipi[X,Y])))",
       {"pred p/2 pat[X,Y] mres[{1,0},{2,1}]",
        "apply/2 type=100 n=1 kc=2 pat[X,Y] mres[{1,0},{2,1}] cpos[2] const[#] keys[1] konly[0] "
        "bind[{0,0,1},{1,0,2}] pi[1]",
        "pred =/2 n=1 kc=2 pat[Z,X,Y] mres[{1,0}] ores[{0,1,1},{0,2,2}] keys[2] bind[{1,0,1}] pi[0]",
        "merge/2 total=5 n=2 pat[X,Y,Z] join[{0,1,1,2},{0,2,1,3}] ores[{0,1,0},{0,2,1},{1,1,2}] keys[1,2] "
        "bind[{0,0,1},{1,1,1}] pi[0,0]"}},
  });
}

// Arithmetic is a value only once its variables are: a comparison or an "="
// over it waits for the literals that bind them, wherever the body puts it.
TEST(TranslatorTest, ArithmeticWaitsForTheLiteralsThatBindItsOperands) {
  // In the second statement k(V1) comes first, V4 = V1 + 1 is then computed from V1, and V1 < V4 +
  // 2 is joined last, once V4 has a value. The query with the same body differs only in the outer
  // pattern, which keeps V1 and V4 where the head h needs neither.
  const std::pair<const char*, const char*> cases[] = {
      {"f :- q(V1, V2), V2 >= V3 + 1, q(V3, V4).",
       "merge[](merge[V2,V3](pred[V2],pred[V3]),pred[V2,V3](pi[V2],apply[V3](pi[V3])))"},
      {"h :- V1 < V4 + 2, V4 = V1 + 1, k(V1).",
       "merge[](merge[V1,V4](pred[V1],pred[V4,V1](apply[V1](pi[V1]))),pred[V1,V4](pi[V1],apply[V4](pi[V4])))"},
      {"?- V1 < V4 + 2, V4 = V1 + 1, k(V1).",
       "merge[V1,V4](merge[V1,V4](pred[V1],pred[V4,V1](apply[V1](pi[V1]))),pred[V1,V4](pi[V1],apply[V4](pi[V4])))"},
      {"?- p(X), X > (Y + 1) * 2, q(Y).",
       "merge[X,Y](merge[X,Y](pred[X],pred[Y]),pred[X,Y](pi[X],apply[Y](apply[Y](pi[Y]))))"},
  };
  for (const auto& [statement, shape] : cases) {
    Translated t = translate(statement);
    EXPECT_EQ(t.shape, shape) << statement;
    EXPECT_EQ(t.ok, 1) << statement;
  }
}

// A prop counts object, method, parameters and values: X[m@(a, Y) ->> {b, Z}] has 1 + 1 + 2 + 2 =
// 6 positions, constants at 2, 3 and 5, variables at 1, 4 and 6. Its type is 0 for -> and 1 for
// ->>. A specification built over another part takes the object from it through keys[1] and bind
// {0,0,1} instead of a join, and carries other columns along by ores, as {0,2,2} does for Y beside
// the new Z.
TEST(TranslatorTest, MoleculesAndPaths) {
  expectTranslations({
      // the first specification is built over the specification, the last over
      // the molecule, which alone is the literal
      {"?- X[m -> Y; n -> Z].",
       "prop[X,Z,Y]*(prop[X,Y])",
       {"prop/3 type=0 values=1 pat[X,Y] mres[{1,0},{3,1}] cpos[2] const[m]",
        "prop/3 type=0 values=1 n=1 pat[X,Z,Y] mres[{1,0},{3,1}] ores[{0,2,2}] cpos[2] const[n] keys[1] "
        "bind[{0,0,1}] pi[0]"}},
      {"?- X:c.", "isa[X]*", {"isa/2 pat[X] mres[{1,0}] cpos[2] const[c]"}},
      {"?- X:c[m -> Y].",
       "prop[X,Y]*(isa[X])",
       {"isa/2 pat[X] mres[{1,0}] cpos[2] const[c]",
        "prop/3 type=0 values=1 n=1 pat[X,Y] mres[{1,0},{3,1}] cpos[2] const[m] keys[1] konly[0] bind[{0,0,1}] "
        "pi[0]"}},
      {"?- X[m ->> {}].", "prop[X]*", {"prop/3 type=1 values=0 pat[X] mres[{1,0}] cpos[2] const[m]"}},
      {"?- X[m@(a, Y) ->> {b, Z}].",
       "prop[X,Y,Z]*",
       {"prop/6 type=1 values=2 pat[X,Y,Z] mres[{1,0},{4,1},{6,2}] cpos[2,3,5] const[m,a,b]"}},
      {"?- p(X), X.m[].",
       "merge[X](pred[X],apply[X]*)",
       {"pred p/1 pat[X] mres[{1,0}]", "apply/2 type=0 pat[X] mres[{1,0}] cpos[2] const[m]",
        "merge/2 total=2 n=2 pat[X] join[{0,1,1,1}] ores[{0,1,0}] keys[1,2] bind[{0,0,1},{1,1,1}] pi[0,0]"}},
      {"?- X.m@(a) = Y.",
       "pred[Y,X](apply[X])",
       {"apply/3 type=0 pat[X] mres[{1,0}] cpos[2,3] const[m,a]",
        "pred =/2 n=1 pat[Y,X] mres[{2,0}] ores[{0,1,1}] keys[1] bind[{0,0,1}] pi[0]"}},
  });
}

TEST(TranslatorTest, ArithmeticCodes) {
  struct Case {
    const char* statement;
    int code;
  };
  for (Case c : {Case{"?- p(X), Y = X + 1.", 100}, Case{"?- p(X), Y = X - 1.", 101}, Case{"?- p(X), Y = X * 2.", 102},
                 Case{"?- p(X), Y = X div 2.", 103}, Case{"?- p(X), Y = X / 2.", 104}}) {
    SCOPED_TRACE(c.statement);
    Translated t = translate(c.statement);
    // The four lines are p, the apply, "=" and the merge, so built[1] is the arithmetic; the
    // assertion keeps a shorter list from being indexed.
    ASSERT_EQ(t.built.size(), 4u);
    // The prefix has 17 characters: "apply/2" (7), " type=" (6), three digits and the space that
    // ends the code.
    EXPECT_EQ(t.built[1].substr(0, 17), "apply/2 type=" + std::to_string(c.code) + " ");
  }
}

// A minus takes the positive part and then the negated literal, or the negated literal alone if
// nothing precedes it. In r(X) :- p(X, Y), not q(Y) the pred for p must still yield Y to feed the
// pi, though the result is X alone. With the grouping [X] the aggregation yields X, so "=" has the
// pattern [Z,X] and the merge joins p by {0,1,1,2}, X being column 2 there.
TEST(TranslatorTest, NegationAndAggregation) {
  expectTranslations({
      {"?- p(X), not q(X).",
       "minus[X](pred[X],pred[X](pi[X]))",
       {"pred p/1 pat[X] mres[{1,0}]", "pred q/1 n=1 kc=1 pat[X] mres[{1,0}] keys[1] konly[0] bind[{0,0,1}] pi[1]"}},
      {"r(X) :- p(X, Y), not q(Y).",
       "minus[X](pred[X,Y],pred[Y](pi[Y]))",
       {"pred p/2 pat[X,Y] mres[{1,0},{2,1}]",
        "pred q/1 n=1 kc=1 pat[Y] mres[{1,0}] keys[1] konly[0] bind[{0,0,1}] pi[1]"}},
      {"?- not q(a).", "minus[](pred[])", {"pred q/1 cpos[1] const[a]"}},
      // a bare constant before a negation is tested for existence
      {"?- a[], not q(a).", "minus[](idmapper[],pred[])", {"pred q/1 cpos[1] const[a]", "idmapper a/0"}},
      {"?- p(X), not X[].", "minus[X](pred[X],pi[X])", {"pred p/1 pat[X] mres[{1,0}]"}},
      // the aggregation and the rest of its literal keep the literal's passed variables
      {"?- p(X), X > count{Y ; q(Y)}.",
       "merge[X](pred[X],pred[X](pi[X],aggregation[]"
       "(pred[Y])))",
       {"pred p/1 pat[X] mres[{1,0}]", "pred q/1 pat[Y] mres[{1,0}]",
        "pred >/2 n=2 kc=1 pat[X] mres[{1,0}] keys[1,2] konly[0,1] bind[{0,0,1},{1,1,1}] pi[1,0]",
        "merge/2 total=2 n=2 pat[X] join[{0,1,1,1}] ores[{0,1,0}] keys[1,2] bind[{0,0,1},{1,1,1}] pi[0,0]"}},
      {"?- p(X), Z = count{Y [X] ; q(X, Y)}, r(Z).",
       "merge[X,Z](merge[X,Z](pred[X],pred[Z,X](aggregation[X](pred[X,Y]))),pred[Z])",
       {"pred p/1 pat[X] mres[{1,0}]", "pred q/2 pat[X,Y] mres[{1,0},{2,1}]",
        "pred =/2 n=1 pat[Z,X] mres[{1,0}] ores[{0,1,1}] keys[2] bind[{1,0,1}] pi[0]",
        "merge/2 total=3 n=2 pat[X,Z] join[{0,1,1,2}] ores[{0,1,0},{1,1,1}] keys[1,2] bind[{0,0,1},{1,1,1}] "
        "pi[0,0]",
        "pred r/1 pat[Z] mres[{1,0}]",
        "merge/2 total=3 n=2 pat[X,Z] join[{0,2,1,1}] ores[{0,1,0},{0,2,1}] keys[1,2] bind[{0,0,1},{1,1,1}] "
        "pi[0,0]"}},
  });
}

// In p(X), not #3.5[] the pred for p is already built when the negated part fails, and the whole
// result is still null. In p(X), Y > X + 1 nothing binds Y, and not even p is built.
TEST(TranslatorTest, BareTermsAndTranslationsThatCannotBeCompleted) {
  expectTranslations({
      {"?- a[].", "idmapper[]", {"idmapper a/0"}},
      {"?- #3.5[].", "", {}},
      {"?- p(X), not #3.5[].", "", {"pred p/1 pat[X] mres[{1,0}]"}},
      // no goal order takes X > 3
      {"?- X > 3.", "", {}},
      {"?- p(X), Y > X + 1.", "", {}},
  });
}

TEST(TranslatorTest, DebugOutputAndDuplicateElimination) {
  struct Case {
    const char* statement;
    const char* debug;
  };
  // In these cases elimination is proposed where the result drops a body variable, _ or Y: p(1,2)
  // and p(1,3) would both give X = 1. The last two keep each variable.
  const Case cases[] = {
      {"?- p(X, _).", "\ntranslate rule body of\n?- p(X,_).\nto \npred\nduplicate elimination proposed"},
      {"r(X) :- p(X, Y).", "\ntranslate rule body of\nr(X) :- p(X,Y).\nto \npred\nduplicate elimination proposed"},
      {"r(X, Y) :- p(X, Y), q(Y).", "\ntranslate rule body of\nr(X,Y) :- p(X,Y), q(Y).\nto \nmerge(pred,pred)\n"},
      {"?- p(X), q(X).", "\ntranslate rule body of\n?- p(X), q(X).\nto \nmerge(pred,pred)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    RuleSource source;
    FRule* rule = source.rule(c.statement);
    ASSERT_NE(rule, nullptr);
    Held translator(new Translator);
    Held on(translator->methodCall("debugOn", nullptr));
    EXPECT_EQ(on.get(), translator.get());
    // Capturing starts after the rule is read and debugging is on, so the text holds only what
    // translate() writes.
    ChannelCapture debug(debugChannel);
    Held expr(translator->translate(rule, source.symbols));
    ASSERT_NE(expr.get(), nullptr);
    EXPECT_EQ(debug.text(), c.debug);
  }
}

TEST(TranslatorTest, ShellCommandsAndClassObject) {
  RuleSource source;
  FRule* rule = source.rule("?- p(X).");
  Held translator(new Translator);
  Held integer(new FLSysInteger(5));
  Held string(new FLSysString("x"));
  ArgList one;
  one.append(integer.get());
  // An unexpected argument makes the command answer null and leaves the switch alone, as the
  // silent translation after it shows. The same goes for debugOff below, after which output still
  // appears.
  EXPECT_EQ(translator->methodCall("debugOn", &one), nullptr);
  {
    ChannelCapture debug(debugChannel);
    Held expr(translator->translate(rule, source.symbols));
    EXPECT_EQ(debug.text(), "");
  }
  Held on(translator->methodCall("debugOn", nullptr));
  EXPECT_EQ(translator->methodCall("debugOff", &one), nullptr);
  {
    ChannelCapture debug(debugChannel);
    Held expr(translator->translate(rule, source.symbols));
    EXPECT_NE(debug.text(), "");
  }
  Held off(translator->methodCall("debugOff", nullptr));
  {
    ChannelCapture debug(debugChannel);
    Held expr(translator->translate(rule, source.symbols));
    EXPECT_EQ(debug.text(), "");
  }
  EXPECT_TRUE(translator->isA("Translator") && translator->isA("PtnScanner") && translator->isA("FLSysObject"));

  Held meta(new TranslatorMeta);
  ShownErrors shown;
  Held plain(meta->methodCall("new", nullptr));
  ASSERT_NE(plain.get(), nullptr);
  EXPECT_TRUE(plain->isA("Translator"));
  Held withInteger(meta->methodCall("new", &one));
  ASSERT_NE(withInteger.get(), nullptr);
  EXPECT_TRUE(withInteger->isA("Translator"));
  EXPECT_EQ(shown.messages(), std::vector<std::string>{});
  ArgList withString;
  withString.append(string.get());
  EXPECT_EQ(meta->methodCall("new", &withString), nullptr);
  EXPECT_EQ(shown.messages(), std::vector<std::string>{"A method was called with an invalid argument."});
  // Without this the message of the string case would remain, and the check that two arguments are
  // refused silently would fail.
  shown.clear();
  ArgList two;
  two.append(integer.get());
  two.append(integer.get());
  EXPECT_EQ(meta->methodCall("new", &two), nullptr);
  EXPECT_EQ(shown.messages(), std::vector<std::string>{});
  EXPECT_TRUE(meta->isA("TranslatorMeta"));
  ChannelCapture out(systemChannel);
  Held printed(meta->methodCall("print", nullptr));
  Held printedTranslator(translator->methodCall("print", nullptr));
  // Two prints without a separator: "Translator" from the class object, then "aTranslator" from
  // the instance.
  EXPECT_EQ(out.text(), "TranslatoraTranslator");
}

TEST(TranslatorTest, LittlePropagationPassesOnlyIntoLiteralsThatNeedIt) {
  RuleSource source;
  FRule* rule = source.rule("?- p(X), q(X, Y), X > Y, not r(Y), s(Y).");
  ASSERT_NE(rule, nullptr);
  Held translator(new Translator);
  Held propagator(new VarPropagator);
  translator->littlePropagation(rule->giveBody(), *propagator.get(), source.symbols);
  std::vector<FLiteral*> literals(rule->giveBody()->giveValue()->begin(), rule->giveBody()->giveValue()->end());
  auto indexOf = [&](FLiteral* l) { return std::find(literals.begin(), literals.end(), l) - literals.begin(); };
  // The literals are numbered p 0, q 1, X > Y 2, not r 3 and s 4. The negation gets Y from 2, the
  // nearest literal before it that has Y, although 2 itself received Y from q.
  std::string passings;
  for (const VarPropagator::VarPassing& p : propagator->givePassings())
    passings += std::to_string(indexOf(p.from)) + "->" + std::to_string(indexOf(p.to)) + ":" +
                rule->giveVariables()->getName(p.variable) + " ";
  // X comes from the nearer q, not from p; the safe q and s receive nothing
  EXPECT_EQ(passings, "1->2:X 1->2:Y 2->3:Y ");
}

TEST(TranslatorTest, AMissingNodeEndsTheTranslationWithoutAnError) {
  RuleSource source;
  FRule* parsed = source.rule("?- p(a, b).");
  ASSERT_NE(parsed, nullptr);
  // Puts null in place of the first argument of p(a, b) and takes the path for b from the parsed
  // rule, so both terms refer to the same path.
  auto* arguments = new leda_list<Path*>;
  arguments->append(nullptr);
  arguments->append(static_cast<PTerm*>(parsed->giveBody()->giveValue()->head()->giveBody())->giveArguments()->tail());
  Held term(new PTerm(source.symbols->getFSymbol("p", InternalName::PredicateSym, 2), arguments, 0, 0));
  Held literal(new FLiteral(term.get(), false, false));
  Held body(new FLiteralList(literal.get()));
  Held rule(new FRule(nullptr, body.get(), parsed->giveVariables(), "", 1, false));
  Held translator(new RecordingTranslator(source.symbols));
  ShownErrors shown;
  EXPECT_EQ(translator->translate(rule.get(), source.symbols), nullptr);
  EXPECT_EQ(translator->isOk(), 1);
  EXPECT_EQ(translator->built, std::vector<std::string>{});
  // reported by the occurrence count and by the translation's own walk
  ASSERT_EQ(shown.reports().size(), 2u);
  for (const Shown& report : shown.reports()) EXPECT_EQ(report.place, "PtnScanner::scan(Path*)");
  // The next translation works as usual.
  Held expr(translator->translate(parsed, source.symbols));
  EXPECT_NE(expr.get(), nullptr);
  EXPECT_EQ(translator->translate(nullptr, source.symbols), nullptr);
}

}  // namespace
}  // namespace tarno::compilertest
