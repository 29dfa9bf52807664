// Head insertion of the document configuration: facts and rule heads reach
// the XML access layer's axis-aware insertions with the right form (single
// value or set), axis, arrow and operands; rule heads are compiled once and
// run per new binding row; over another layer the creator reports and
// inserts as the plain one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "access/DumpFormatters.h"
#include "compiler/analysis/SemanticAnalyser.h"
#include "compiler/translation/Translator.h"
#include "evaluation/Matcher.h"
#include "evaluation/NaiveEval.h"
#include "evaluation/algebra/AlgebraicEval.h"
#include "evaluation/insertion/HeadInsertionSupport.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/parser/FLogicParser.h"
#include "language/parser/WexaParser.h"
#include "objectbase/MainMemOM.h"
#include "support/ShellCall.h"
#include "support/ShellTestSupport.h"
#include "xml/insertion/XMLCreator1.h"
#include "xml/insertion/XMLInsertExpr.h"
#include "xml/paths/XPathRewriter.h"
#include "xml/web/WebTestSupport.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {
namespace {

using testing::Capture;
using testing::shownError;

// Records every axis-aware insertion asked of it from outside (not the ones
// it makes itself), then performs it.
class RecordingXMLAccess : public XMLOMAccess {
 public:
  using XMLOMAccess::XMLOMAccess;

  int insertPath(InternalName host, const InternalName& method, InternalName* args, int n, MethodType type,
                 Axis axis, InternalName& result) override {
    Scope scope(depth);
    int answer = XMLOMAccess::insertPath(host, method, args, n, type, axis, result);
    if (depth == 1) record(host, method, args, n, type, axis, "= " + name(result));
    return answer;
  }
  int insertProp(InternalName host, const InternalName& method, InternalName* args, int n, MethodType type,
                 Axis axis, const InternalName& value) override {
    Scope scope(depth);
    if (depth == 1) record(host, method, args, n, type, axis, name(value));
    return XMLOMAccess::insertProp(host, method, args, n, type, axis, value);
  }
  int insertProp(InternalName host, const InternalName& method, InternalName* args, int n, MethodType type,
                 Axis axis, set<InternalName>& values) override {
    Scope scope(depth);
    std::string members;
    for (const InternalName& v : values) members += (members.empty() ? "" : ", ") + name(v);
    if (depth == 1) record(host, method, args, n, type, axis, "{" + members + "}");
    return XMLOMAccess::insertProp(host, method, args, n, type, axis, values);
  }

  // Fresh nodes print as #1, #2, ... in the order the log first meets them.
  std::string name(const InternalName& x) {
    std::string text;
    makeString(x, text, 1, 0);
    if (text.rfind("f0_", 0) != 0) return text;
    auto [at, added] = fresh.try_emplace(text, "#" + std::to_string(fresh.size() + 1));
    return at->second;
  }

  std::vector<std::string> calls;

 private:
  struct Scope {
    explicit Scope(int& depth) : depth(++depth) {}
    ~Scope() { --depth; }
    int& depth;
  };
  void record(const InternalName& host, const InternalName& method, InternalName* args, int n, MethodType type,
              Axis axis, const std::string& value) {
    static const char* const axes[] = {"",          "child::", "descendant::", "parent::", "ancestor::",
                                       "sibling::", "@",       "self::",       "fn::"};
    static const char* const arrows[] = {"->", "->>", "@->>", "*->", "*->>", "@*->>", "=>", "=>>", "@=>>"};
    std::string line = name(host) + "[" + axes[axis] + name(method);
    for (int i = 0; i < n; ++i) line += (i ? ", " : "@(") + name(args[i]) + (i + 1 == n ? ")" : "");
    line += std::string(" ") + (type >= 0 && type <= 8 ? arrows[type] : std::to_string(type).c_str()) + " " + value;
    calls.push_back(line + "]");
  }
  int depth = 0;
  std::map<std::string, std::string> fresh;
};

class XMLHeadInsertion : public StoreTest {
 protected:
  XMLHeadInsertion() {
    installDumpFormatters();
    creator = new XMLCreator1(access);
  }
  ~XMLHeadInsertion() override {
    for (FRule* r : rules) MemoryManager::release(r);
    MemoryManager::release(rewriter);
    MemoryManager::release(creator);
    MemoryManager::release(access);
  }

  // A statement in the document syntax, its filters rewritten as the
  // program driver of this configuration does.
  FRule* wexa(const std::string& text) {
    FRule* r = testing::readStatement(new WexaParser(), om->getSymTab(), text);
    EXPECT_TRUE(r) << text;
    if (!r) return nullptr;
    EXPECT_TRUE(rewriter->unnest(r, om->getSymTab())) << text;
    rules.push_back(r);
    return r;
  }
  // A statement in the plain syntax (no axes).
  FRule* flogic(const std::string& text) {
    FRule* r = testing::readStatement(new FLogicParser(), om->getSymTab(), text);
    EXPECT_TRUE(r) << text;
    if (r) rules.push_back(r);
    return r;
  }

  Operand* bindings(FRule* r, const std::vector<std::string>& columns,
                    const std::vector<std::vector<InternalName>>& rows, InternalName key = {}) {
    return testing::bindingsFor(r, columns, rows, key);
  }

  // Inserts the head for the bindings (none for a fact); the changed flag.
  int create(FRule* r, Operand* relation = nullptr) {
    creator->setOMChanged(0);
    creator->create(r->giveHead(), relation);
    MemoryManager::release(relation);
    return creator->getOMChanged();
  }
  std::vector<std::string> calls() {
    std::vector<std::string> made;
    made.swap(access->calls);
    return made;
  }
  std::string dump() {
    Capture out{debugChannel};
    om->dump(FLogicOutput);
    return out.text();
  }

  InTemporaryDirectory directory;
  RecordingXMLAccess* access = new RecordingXMLAccess(om);
  XMLCreator1* creator = nullptr;
  XPathRewriter* rewriter = new XPathRewriter();
  std::vector<FRule*> rules;
};

using Calls = std::vector<std::string>;

TEST_F(XMLHeadInsertion, FactsReachTheAxisInsertionsInTheirForm) {
  const struct {
    bool documentSyntax;
    const char* fact;
    Calls calls;
  } cases[] = {
      // A filter on a node: one value along the child axis.
      {true, "paul[age -> 42].", {"paul[child::age ->> 42]"}},
      {true, "paul[@lang -> en].", {"paul[@lang ->> en]"}},
      {true, "paul[kid -> a and kid -> b].", {"paul[child::kid ->> a]", "paul[child::kid ->> b]"}},
      // Without an axis the document layer is asked all the same.
      {false, "paul[m -> c].", {"paul[m -> c]"}},
      // Arguments in their order, whatever order the stack holds them in.
      {false, "paul[m@(a, b, 3) -> c].", {"paul[m@(a, b, 3) -> c]"}},
      // No result or several results: the set form.
      {false, "paul[kids ->> {}].", {"paul[kids ->> {}]"}},
      {false, "paul[kids ->> {a, b}].", {"paul[kids ->> {a, b}]"}},
      {false, "paul[one ->> {a}].", {"paul[one ->> a]"}},
      // A path step's object is the host of what follows it.
      {true, "paul/kid[name -> \"x\"].", {"paul[child::kid ->> = #1]", "#1[child::name ->> \"x\"]"}},
      {false, "paul.boss[age -> 3].", {"paul[boss -> = paul.boss]", "paul.boss[age -> 3]"}},
  };
  for (const auto& c : cases) {
    FRule* fact = c.documentSyntax ? wexa(c.fact) : flogic(c.fact);
    ASSERT_TRUE(fact);
    EXPECT_EQ(create(fact), 1) << c.fact;
    EXPECT_EQ(calls(), c.calls) << c.fact;
  }
}

// The fact reaches the layer's own insertion: a text node standing for the
// literal, found again along the child axis, made once.
TEST_F(XMLHeadInsertion, AFactWithALiteralChildStoresATextNodeOnce) {
  FRule* fact = wexa("paul[age -> 42].");
  ASSERT_TRUE(fact);
  EXPECT_EQ(create(fact), 1);
  InternalName pattern[] = {obj("paul"), obj("age"), InternalName::UndefinedObject};
  Iterator* rows = access->match(MtSet, ChildAxis, pattern, 3, nullptr);
  std::vector<InternalName> nodes;
  for (int more = rows ? rows->first() : 0; more; more = rows->next()) nodes.push_back(rows->atColumn(3));
  MemoryManager::release(rows);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_NE(nodes[0], integer(42));
  EXPECT_EQ(access->resolveAnnotatedLiteral(nodes[0]), integer(42));
  // Inserted again once the creator forgot it (the program changed): the
  // node serves again.
  creator->clear();
  EXPECT_EQ(create(fact), 0);
  EXPECT_EQ(column1(access->match(MtSet, ChildAxis, pattern, 3, nullptr)).size(), 1u);
}

TEST_F(XMLHeadInsertion, RuleHeadsBindTheirPositionsFromEachRow) {
  InternalName x = obj("x"), a1 = obj("a1"), y = obj("y"), z = obj("z");
  const struct {
    const char* rule;
    std::vector<std::string> columns;
    std::vector<std::vector<InternalName>> rows;
    Calls calls;
  } cases[] = {
      // Columns and constants, arguments in their order.
      {"X[m@(A, b) -> Y] :- p(X, A, Y).", {"X", "A", "Y"}, {{x, a1, y}}, {"x[m@(a1, b) -> y]"}},
      {"X[m@(A) -> Y] :- p(X, A, Y).", {"Y", "A", "X"}, {{y, a1, x}}, {"x[m@(a1) -> y]"}},
      // Several results and no result: the set form, constants included.
      {"X[kids ->> {Y, c}] :- p(X, Y).", {"X", "Y"}, {{x, y}, {x, z}}, {"x[kids ->> {y, c}]", "x[kids ->> {z, c}]"}},
      {"X[none ->> {}] :- p(X).", {"X"}, {{x}}, {"x[none ->> {}]"}},
      // A nested path: its object is the host of the outer atom.
      {"X.boss[age -> Y] :- p(X, Y).", {"X", "Y"}, {{x, y}}, {"x[boss -> = x.boss]", "x.boss[age -> y]"}},
  };
  for (const auto& c : cases) {
    FRule* r = flogic(c.rule);
    ASSERT_TRUE(r);
    create(r, bindings(r, c.columns, c.rows));
    EXPECT_EQ(calls(), c.calls) << c.rule;
  }
  EXPECT_NE(dump().find("  kids ->> {y,\n    z,\n    c};\n  none ->> {}]."), std::string::npos) << dump();
}

// X/item[...] in a head makes a new item node for every new row, and for no
// row it has inserted before, under any key and in any later call.
TEST_F(XMLHeadInsertion, ASetValuedChildStepMakesANodePerNewRow) {
  FRule* r = wexa("X/item[name -> N] :- p(X, N).");
  ASSERT_TRUE(r);
  InternalName lib = obj("lib"), a = str("a"), b = str("b"), c = str("c");
  EXPECT_EQ(create(r, bindings(r, {"X", "N"}, {{lib, a}, {lib, b}})), 1);
  EXPECT_EQ(calls(), (Calls{"lib[child::item ->> = #1]", "#1[child::name ->> \"a\"]", "lib[child::item ->> = #2]",
                            "#2[child::name ->> \"b\"]"}));
  EXPECT_EQ(create(r, bindings(r, {"X", "N"}, {{lib, a}, {lib, c}}, obj("k"))), 1);
  EXPECT_EQ(calls(), (Calls{"lib[child::item ->> = #3]", "#3[child::name ->> \"c\"]"}));
  EXPECT_EQ(create(r, bindings(r, {"X", "N"}, {{lib, b}})), 0);
  EXPECT_EQ(calls(), Calls{});

  InternalName pattern[] = {lib, obj("item"), InternalName::UndefinedObject};
  EXPECT_EQ(column1(access->match(MtSet, ChildAxis, pattern, 3, nullptr)).size(), 3u);
}

// An arrow the layer refuses inserts nothing and is no change.
TEST_F(XMLHeadInsertion, ARefusedStepIsNoChange) {
  FRule* r = flogic("X..kids[age -> Y] :- p(X, Y).");
  ASSERT_TRUE(r);
  ReportWatch watch;
  EXPECT_EQ(create(r, bindings(r, {"X", "Y"}, {{obj("x"), obj("y")}})), 0);
  EXPECT_EQ(watch.lastId(), "WrongMetType");
}

TEST(XMLCreatorOverAnotherLayer, ReportsAndInsertsAsThePlainCreator) {
  installDumpFormatters();
  testing::HandlerState handler;
  auto* om = new MainMemOM();
  auto* plain = new OMAccess(om);
  Capture errors{errorChannel};
  auto* creator = new XMLCreator1(plain);
  EXPECT_EQ(errors.text(), shownError("XMLCreator needs an XMLOMAccess."));
  const Error reported = CentralErrorHandler.Actual();
  EXPECT_EQ(reported.giveId(), "WrongOMAccess");
  EXPECT_EQ(reported.giveOrigin(), 6);
  EXPECT_EQ(reported.giveNumber(), 118);
  EXPECT_TRUE(creator->isA("XMLCreator1"));
  EXPECT_TRUE(creator->isA("Creator1"));

  // A fact along the child axis and a rule: stored as plain method values.
  FRule* fact = testing::readStatement(new WexaParser(), om->getSymTab(), "paul[age -> 42].");
  XPathRewriter* rewriter = new XPathRewriter();
  ASSERT_TRUE(fact && rewriter->unnest(fact, om->getSymTab()));
  creator->create(fact->giveHead(), nullptr);
  FRule* rule = testing::readStatement(new FLogicParser(), om->getSymTab(), "X[m -> Y] :- p(X, Y).");
  ASSERT_TRUE(rule);
  InternalName x, y;
  om->addObject(om->getSymTab()->getFSymbol("x", InternalName::FunctionSym, 0), x);
  om->addObject(om->getSymTab()->getFSymbol("y", InternalName::FunctionSym, 0), y);
  SetOperand* rows = testing::bindingsFor(rule, {"X", "Y"}, {{x, y}});
  creator->create(rule->giveHead(), rows);
  EXPECT_EQ(creator->getOMChanged(), 1);
  EXPECT_EQ(errors.text(), shownError("XMLCreator needs an XMLOMAccess."));
  Capture dumped{debugChannel};
  om->dump(FLogicOutput);
  EXPECT_EQ(dumped.text(), "paul [age ->> {42}].\n\nx [m -> y].\n\n");

  for (ManagedObject* o : std::initializer_list<ManagedObject*>{rows, rule, fact, rewriter, creator, plain, om})
    MemoryManager::release(o);
}

TEST_F(XMLHeadInsertion, ClassObjectMakesACreatorOverAnAccessLayer) {
  auto* meta = new XMLCreator1Meta();
  Capture answers{answerChannel};
  meta->print(answerChannel);
  creator->print(answerChannel);
  EXPECT_EQ(answers.text(), "XMLCreator1aXMLCreator1");
  EXPECT_TRUE(meta->isA("XMLCreator1Meta"));
  EXPECT_FALSE(meta->isA("XMLCreator1"));

  testing::HandlerState handler;
  Capture errors{errorChannel};
  ArgList list;
  list.append(access);
  FLSysObject* made = meta->methodCall("new", &list);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isA("XMLCreator1"));
  EXPECT_EQ(errors.text(), "");
  MemoryManager::release(made);
  ArgList wrong;
  wrong.append(om);
  EXPECT_EQ(meta->methodCall("new", &wrong), nullptr);
  EXPECT_EQ(errors.text(), testing::wrongArgument);
  MemoryManager::release(meta);
}

// The bundled wiring: a rule making a child node per body row reaches its
// fixpoint, and evaluating the program again makes no further nodes.
TEST(XMLHeadInsertionInAnEvaluation, ChildNodesAreMadeOncePerRow) {
  installDumpFormatters();
  InTemporaryDirectory directory;
  auto* om = new MainMemOM();
  auto* access = new XMLOMAccess(om);
  auto* creator = new XMLCreator1(access);
  auto* algebra = new AlgebraicEval(access);
  auto* translator = new Translator();
  auto* matcher = new Matcher(translator, creator, algebra, nullptr);
  auto* evaluator = new NaiveEval(matcher, access);

  auto* statements = new leda_list<FRule*>;
  WexaParser* parser = new WexaParser();
  parser->openLine("p(lib, \"a\"). p(lib, \"b\"). X/item[name -> N] :- p(X, N).");
  XPathRewriter* rewriter = new XPathRewriter();
  while (!parser->eof()) {
    int ok = 0;
    if (FRule* r = parser->parse(om->getSymTab(), &ok)) {
      EXPECT_TRUE(rewriter->unnest(r, om->getSymTab()));
      statements->append(r);
    }
  }
  MemoryManager::release(parser);
  auto* program = new FProgram(statements, om->getSymTab());
  SemanticAnalyser* analyser = new SemanticAnalyser();
  ASSERT_TRUE(analyser->analyse(program, program->giveSymbols()));

  auto names = [&] {
    std::vector<std::string> found;
    InternalName lib, item, name;
    for (auto [text, x] : {std::pair{"lib", &lib}, {"item", &item}, {"name", &name}})
      om->addObject(om->getSymTab()->getFSymbol(text, InternalName::FunctionSym, 0), *x);
    InternalName items[] = {lib, item, InternalName::UndefinedObject};
    Iterator* rows = access->match(MtSet, ChildAxis, items, 3, nullptr);
    for (int more = rows ? rows->first() : 0; more; more = rows->next()) {
      InternalName texts[] = {rows->atColumn(3), name, InternalName::UndefinedObject};
      Iterator* inner = access->match(MtSet, ChildAxis, texts, 3, nullptr);
      for (int again = inner ? inner->first() : 0; again; again = inner->next()) {
        std::string shown;
        access->makeString(access->resolveAnnotatedLiteral(inner->atColumn(3)), shown, 1, 0);
        found.push_back(shown);
      }
      MemoryManager::release(inner);
    }
    MemoryManager::release(rows);
    std::sort(found.begin(), found.end());
    return found;
  };
  // The second round runs the rule again over the same rows.
  ASSERT_EQ(evaluator->evaluate(program), 1);
  EXPECT_GE(evaluator->giveRound(), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"\"a\"", "\"b\""}));

  for (ManagedObject* o : std::initializer_list<ManagedObject*>{analyser, program, rewriter, evaluator, matcher,
                                                                translator, algebra, creator, access, om})
    MemoryManager::release(o);
}

}  // namespace
}  // namespace tarno
