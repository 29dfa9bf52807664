// The operators that match atoms against a small object base: predicates,
// id-terms, class membership, method specifications (with stored and
// written sets), paths, and whole expressions of a rule body.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "access/OMAccess.h"
#include "evaluation/algebra/AlgebraTestSupport.h"
#include "evaluation/algebra/AlgebraicEval.h"
#include "evaluation/algebra/AlgebraicExpr.h"
#include "evaluation/algebra/Apply.h"
#include "evaluation/algebra/IdMapper.h"
#include "evaluation/algebra/Isa.h"
#include "evaluation/algebra/Merge.h"
#include "evaluation/algebra/Operand2.h"
#include "evaluation/algebra/Pi.h"
#include "evaluation/algebra/Pred.h"
#include "evaluation/algebra/Prop.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/Frame.h"
#include "objectbase/MainMemOM.h"
#include "support/ChannelCapture.h"

namespace tarno {
namespace {

using Lines = std::vector<std::string>;

// Each test stores a few facts, describes an atom by numbered argument positions in a Conditions
// object, builds an operator from those lists and compares the computed result as text. The
// fixture owns an access layer over an in-memory store, and its helpers form one path: pred() or
// prop() builds an operator, run() computes it and gives up the inputs, rows() flattens and
// releases the result. Facts have to be stored before the operator runs. An operator belongs to
// the test that made it and is released there.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// One fixture object serves one test, so every test starts with an empty store and its own symbol
// table. Tests reach both through access and symbols; a test may replace access as long as it
// releases the old one, since the destructor releases whatever access then points to.
class ObjectBaseOperatorTest : public ::testing::Test {
 protected:
  ObjectBaseOperatorTest() {
    auto* store = new MainMemOM();
    access = new OMAccess(store);
    // The access layer keeps the store alive from here on, which is why the local pointer can
    // still be used on the next line after its reference is given up.
    MemoryManager::release(store);
    // A borrowed pointer into the store: it is not released in the destructor and lasts only as
    // long as some access layer holds that store.
    symbols = store->getSymTab();
  }
  ~ObjectBaseOperatorTest() override { MemoryManager::release(access); }

  FSymbol name(const std::string& text) { return symbols->getFSymbol(text, InternalName::FunctionSym, 0); }
  // Interning a name with name() does not make it an object; this call also registers it in the
  // store. Tests for unknown constants rely on that difference.
  InternalName object(const std::string& text) {
    InternalName x;
    access->addObject(name(text), x);
    return x;
  }
  FSymbol predicate(const std::string& text, int arity) {
    return symbols->getFSymbol(text, InternalName::PredicateSym, arity);
  }
  // An empty row is valid and stores a predicate of arity 0 as holding.
  void fact(const FSymbol& p, Row args) { access->insert(p, args.data(), static_cast<int>(args.size())); }
  std::string text(const InternalName& x) {
    std::string t;
    access->makeString(x, t, 0, 0);
    return t;
  }
  // Each key and row of a result in order, as texts: "true: 1 a".
  Lines rows(Operand* result) {
    Lines lines;
    // Result iterators are walked with first() and then next(), both of which give zero at the
    // end, and their columns count from 1.
    Iterator* keys = result->getOperandIterator(nullptr);
    Iterator* context = nullptr;
    for (int more = keys->first(); more; more = keys->next()) {
      InternalName key = keys->atColumn(1);
      // An undefined key marks a result that has no identifier of its own, as for predicates, and
      // is printed as "true".
      std::string head = key == undef() ? "true:" : text(key) + ":";
      // The previous context iterator is handed back in for reuse, so a single release after the
      // loop is enough.
      context = result->getContextIterator(key, context);
      bool any = false;
      // A key may have no context at all, in which case the row loop is skipped and the key is
      // still reported below.
      for (int row = context ? context->first() : 0; row; row = context->next()) {
        std::string line = head;
        for (int i = 1; i <= context->width(); ++i) line += " " + text(context->atColumn(i));
        lines.push_back(line);
        any = true;
      }
      // A key without rows prints as its bare head, "k:" for instance, so it stays distinct from a
      // missing key, which leaves no line.
      if (!any) lines.push_back(head);
    }
    // The iterators go before the result they walk over. Releasing the result here means a caller
    // can pass run(...) straight in and must not touch that result again.
    MemoryManager::release(context);
    MemoryManager::release(keys);
    MemoryManager::release(result);
    return lines;
  }
  // Takes over the caller's reference to every input, so operands can be built inside the call,
  // and a second run needs new ones. The operator itself stays with the caller.
  Operand* run(Operator* op, std::vector<Operand*> inputs = {}) {
    leda_list<Operand*> list;
    for (Operand* input : inputs) list.append(input);
    Operand* result = op->compute(list, access);
    // Inputs are given up only after compute() has returned, because the operator reads them while
    // it works.
    for (Operand* input : inputs) MemoryManager::release(input);
    return result;
  }

  // Here n is the number of operands that run() will pass: 0 when the atom is matched against
  // stored facts alone, 1 when an earlier result supplies keys.
  Pred* pred(const FSymbol& p, int arity, Conditions& c, int n = 0) {
    return new Pred("pred", arity, p, n, c.variableEqualities, c.atomEqualities, c.joins, c.matchVariables,
                    c.operandVariables, c.constantPositions, c.constants, c.keyPositions, c.pattern, c.dontCare,
                    c.keyOnly, 0, 0, c.bindings, c.piFlags);
  }
  // The arity counts host, method, parameters and values together, while values counts the last
  // group alone: {a, X} gives 2 + 2 = 4, and one parameter more gives 5. The axis is fixed to
  // NoAxis, so a step along an axis has to call the constructor itself.
  Prop* prop(int arity, MethodType type, int values, Conditions& c, int n = 0) {
    return new Prop("prop", arity, type, NoAxis, n, values, c.variableEqualities, c.atomEqualities, c.joins,
                    c.matchVariables, c.operandVariables, c.constantPositions, c.constants, c.keyPositions,
                    c.pattern, c.dontCare, c.keyOnly, c.bindings, c.piFlags);
  }

  OMAccess* access;
  SymTab* symbols;
};

TEST_F(ObjectBaseOperatorTest, PredicateTraceIsExact) {
  FSymbol p = predicate("p", 2);
  fact(p, {num(1), object("a")});
  fact(p, {num(2), object("b")});
  Conditions c;
  // A record pairs an atom position, counted from 1, with a result column, counted from 0:
  // position 1 goes to column 0.
  c.matchVariables = records({{1, 0}});
  // This list and constants run in parallel: the constant appended first belongs to the first
  // position listed, so the two must be filled in the same order.
  c.constantPositions = ints({2});
  c.constants.append(name("a"));
  c.pattern = vars({1});
  Pred* op = pred(p, 2, c);
  ChannelCapture debug(debugChannel);
  // The debug switch is static and affects all operators, so it is turned off again before
  // anything else is computed.
  Operator::debugOn();
  Lines result = rows(run(op));
  Operator::debugOff();
  MemoryManager::release(op);
  EXPECT_EQ(result, Lines{"true: 1"});
  // The comparison covers the whole trace, so any further output to the debug channel during the
  // run fails here. "_#1,0" is variable 1 in column 0, the pair set in matchVariables.
  EXPECT_EQ(debug.text(), "\nPredicate : p(_#1,a)\nvar :  _#1,0 | \nRESULT : \ntrue\n   v1/1  \n\n\n");
}

TEST_F(ObjectBaseOperatorTest, PredicateEdges) {
  FSymbol p = predicate("p", 2), held0 = predicate("go", 0), never = predicate("stop", 0), empty = predicate("e", 1);
  fact(p, {num(1), num(1)});
  fact(p, {num(1), num(2)});
  // The fact without arguments is what makes "go" hold; "stop" has none and must give no key at
  // all, not a key without rows.
  fact(held0, {});
  struct Case {
    const char* what;
    FSymbol symbol;
    int arity;
    std::function<void(Conditions&)> lists;
    Lines expected;
  };
  Case cases[] = {
      {"p(X, X)", p, 2, [](Conditions& c) {
         // Position 2 must equal position 1, so p(1,1) passes and p(1,2) is dropped.
         c.variableEqualities = records({{2, 1}});
         c.matchVariables = records({{1, 0}});
         c.pattern = vars({1});
       }, {"true: 1"}},
      {"p(X, unknown)", p, 2, [this](Conditions& c) {
         c.matchVariables = records({{1, 0}});
         c.constantPositions = ints({2});
         // The symbol is interned but was never added as an object, so no stored argument can
         // equal it and the result is empty.
         c.constants.append(symbols->getFSymbol("nowhere", InternalName::FunctionSym, 3));
         c.pattern = vars({1});
       }, {}},
      {"p(X, _): rows that agree on X are one", p, 2, [](Conditions& c) {
         c.matchVariables = records({{1, 0}});
         // With position 2 ignored, p(1,1) and p(1,2) both reduce to X = 1, and the result holds
         // that row once.
         c.dontCare.insert(2);
         c.pattern = vars({1});
       }, {"true: 1"}},
      {"p(Y, X): every stored row, columns swapped", p, 2, [](Conditions& c) {
         // Position 1 goes to column 1 and position 2 to column 0, so the stored p(1,2) comes out
         // as "2 1".
         c.matchVariables = records({{1, 1}, {2, 0}});
         c.pattern = vars({1, 2});
       }, {"true: 1 1", "true: 2 1"}},
      {"go", held0, 0, [](Conditions&) {}, {"true:"}},
      {"stop", never, 0, [](Conditions&) {}, {}},
      {"e(X) without tuples", empty, 1, [](Conditions& c) {
         c.matchVariables = records({{1, 0}});
         c.pattern = vars({1});
       }, {}},
  };
  for (Case& test : cases) {
    // The lists are built afresh per case, since entries left from one atom would constrain the
    // next.
    Conditions c;
    test.lists(c);
    Pred* op = pred(test.symbol, test.arity, c);
    EXPECT_EQ(rows(run(op)), test.expected) << test.what;
    MemoryManager::release(op);
  }
}

TEST_F(ObjectBaseOperatorTest, StoredPredicateFiltersByTheOperandsKeys) {
  // p(X, Y) with Y keyed by an earlier result whose keys are 2 and 9.
  FSymbol p = predicate("p", 2);
  fact(p, {num(1), num(2)});
  fact(p, {num(3), num(4)});
  Conditions c;
  c.matchVariables = records({{1, 0}});
  // Position 2 is restricted to the keys of the operand. Key 2 admits p(1,2), p(3,4) fails because
  // 4 is not a key, and key 9 meets no fact.
  c.keyPositions = ints({2});
  c.pattern = vars({1});
  c.piFlags = ints({0});
  c.keyOnly = intSet({0});
  Pred* op = pred(p, 2, c, 1);
  // The operand has no variables, just two keys with empty rows, so it can filter but adds no
  // column to the result.
  EXPECT_EQ(rows(run(op, {relation({}, {{num(2), {}}, {num(9), {}}})})), Lines{"true: 1"});
  MemoryManager::release(op);
}

TEST_F(ObjectBaseOperatorTest, RuleBodyOfTwoPredicatesJoined) {
  // q(X, Y), r(Y, a): X and Y where both hold.
  FSymbol q = predicate("q", 2), r = predicate("r", 2);
  fact(q, {num(1), num(2)});
  fact(q, {num(3), num(4)});
  fact(r, {num(2), object("a")});
  fact(r, {num(4), object("b")});
  Conditions first;
  // The left operand yields (1,2) and (3,4) for X and Y.
  first.matchVariables = records({{1, 0}, {2, 1}});
  first.pattern = vars({1, 2});
  Conditions second;
  // The right operand yields Y = 2 alone, since r(4,b) fails on the constant a.
  second.matchVariables = records({{1, 0}});
  second.constantPositions = ints({2});
  second.constants.append(name("a"));
  second.pattern = vars({2});
  Pred* left = pred(q, 2, first);
  Pred* right = pred(r, 2, second);
  Conditions join;
  join.keyPositions = ints({1, 2});
  // Both result columns are taken from operand 0: its column 1 goes to result column 0 and its
  // column 2 to result column 1.
  join.operandVariables = records({{0, 1, 0}, {0, 2, 1}});
  // Column 2 of operand 0 must equal column 1 of operand 1, which is the shared Y. Of (1,2) and
  // (3,4) only the first finds its partner 2.
  join.joins = records({{0, 2, 1, 1}});
  join.pattern = vars({1, 2});
  join.bindings = records({{0, 0, 1}, {1, 1, 1}});
  join.piFlags = ints({0, 0});
  auto* merge = new Merge("merge", 2, 2, join.variableEqualities, join.atomEqualities, join.joins,
                          join.matchVariables, join.operandVariables, join.constantPositions, join.constants,
                          join.keyPositions, join.pattern, join.dontCare, join.keyOnly, 3, join.bindings,
                          join.piFlags);
  auto* top = new AlgebraicExpr(merge, 0, 0);
  auto* leftExpr = new AlgebraicExpr(left, 0, 0);
  auto* rightExpr = new AlgebraicExpr(right, 0, 0);
  // Linking order decides operand numbers: the q expression is operand 0 and the r expression
  // operand 1, as the join records assume.
  top->linkSubExpr(leftExpr);
  top->linkSubExpr(rightExpr);
  // The expression tree holds its operators and subexpressions, so the local references can go
  // before evaluation. The root is left out because it is still used and is released at the end.
  for (ManagedObject* local : std::initializer_list<ManagedObject*>{merge, left, right, leftExpr, rightExpr})
    MemoryManager::release(local);

  AlgebraicEval eval(access);
  EXPECT_EQ(rows(eval.evaluate(top, nullptr)), Lines{"true: 1 2"});
  ChannelCapture debug(debugChannel);
  top->display(debugChannel);
  EXPECT_EQ(debug.text(), "merge(pred,pred)");
  MemoryManager::release(top);
}

TEST_F(ObjectBaseOperatorTest, IdTerms) {
  FSymbol f = symbols->getFSymbol("f", InternalName::FunctionSym, 2);
  InternalName t1, t2, t3;
  // The temporary Row lives until the end of this statement, long enough for the call to read it.
  // The last argument receives the identifier of the new term.
  access->insert(f, Row{num(1), num(1)}.data(), 2, t1);
  access->insert(f, Row{num(1), num(2)}.data(), 2, t2);
  access->insert(f, Row{num(3), num(3)}.data(), 2, t3);
  // Called for its effect alone: k must exist as an object for the arity 0 lookup further down to
  // find it.
  object("k");
  auto idMapper = [&](int arity, const FSymbol& symbol, Conditions& c) {
    return new IdMapper("idmapper", arity, symbol, 0, c.variableEqualities, c.atomEqualities, c.joins,
                        c.matchVariables, c.operandVariables, c.constantPositions, c.constants, c.keyPositions,
                        c.pattern, c.dontCare, c.keyOnly, c.bindings, c.piFlags);
  };
  Conditions all;
  all.matchVariables = records({{1, 0}, {2, 1}});
  all.pattern = vars({1, 2});
  IdMapper* op = idMapper(2, f, all);
  // Keys are the identifiers of the terms themselves, with their arguments as the row, and the
  // expected heads are built from those identifiers.
  EXPECT_EQ(rows(run(op)), (Lines{text(t1) + ": 1 1", text(t2) + ": 1 2", text(t3) + ": 3 3"}));
  MemoryManager::release(op);

  Conditions same;
  // Both arguments must agree, so f(1,1) and f(3,3) remain and f(1,2) is dropped.
  same.variableEqualities = records({{2, 1}});
  same.matchVariables = records({{1, 0}});
  same.pattern = vars({1});
  op = idMapper(2, f, same);
  EXPECT_EQ(rows(run(op)), (Lines{text(t1) + ": 1", text(t3) + ": 3"}));
  MemoryManager::release(op);

  Conditions none;
  op = idMapper(0, name("k"), none);
  // An object of arity 0 gives its own identifier as key and no columns, hence the bare head.
  EXPECT_EQ(rows(run(op)), Lines{"k:"});
  MemoryManager::release(op);
  // This name is interned but is no object, so there is no key either.
  op = idMapper(0, symbols->getFSymbol("unheard", InternalName::FunctionSym, 4), none);
  EXPECT_EQ(rows(run(op)), Lines{});
  MemoryManager::release(op);
}

TEST_F(ObjectBaseOperatorTest, ClassMembership) {
  InternalName ann = object("ann"), bob = object("bob"), person = object("person"), student = object("student");
  access->insert(ann, person, InhMember);
  access->insert(bob, student, InhMember);
  // The subclass link is what brings bob into the answer: he is a member of student, and student
  // lies below person. Without it ann alone would match.
  access->insert(student, person, InhSubclass);
  auto isa = [&](InheritanceType kind, Conditions& c) {
    return new Isa("isa", 2, kind, 0, c.variableEqualities, c.atomEqualities, c.joins, c.matchVariables,
                   c.operandVariables, c.constantPositions, c.constants, c.keyPositions, c.pattern, c.dontCare,
                   c.keyOnly, c.bindings, c.piFlags);
  };
  Conditions members;
  members.matchVariables = records({{1, 0}});
  members.constantPositions = ints({2});
  members.constants.append(name("person"));
  members.pattern = vars({1});
  Isa* op = isa(InhMember, members);
  FSymbol x = var(1), y = var(2);
  // Starts at a value that is no valid answer here, so the 0 checked below must have been written
  // by the call.
  int column = 5;
  EXPECT_EQ(op->representsHost(x, column), 1);
  EXPECT_EQ(column, 0);
  // Variable 2 does not occur in the atom, so it cannot stand for the host.
  EXPECT_EQ(op->representsHost(y, column), 0);
  ChannelCapture debug(debugChannel);
  Operator::debugOn();
  EXPECT_EQ(rows(run(op)), (Lines{"ann: ann", "bob: bob"}));
  Operator::debugOff();
  // Just the head of the trace is compared, which leaves the text that follows free to change.
  EXPECT_TRUE(startsWith(debug.text(), "\nIsa-Relationship : _#1 : person\nvar :  _#1,0 | \n")) << debug.text();
  // From now on this operator files its rows under "true" instead of under the member, while the
  // rows themselves stay the same.
  op->enableLiteralFlag();
  EXPECT_EQ(rows(run(op)), (Lines{"true: ann", "true: bob"}));
  MemoryManager::release(op);
}

TEST_F(ObjectBaseOperatorTest, MethodSpecifications) {
  // h is created before g, and the expected lists below give h's rows first.
  InternalName h = object("h"), g = object("g"), m = object("m"), kids = object("kids");
  InternalName a = object("a"), b = object("b"), c = object("c");
  access->insertProp(h, m, nullptr, 0, MtFunc, num(5));
  access->insertProp(h, object("best"), nullptr, 0, MtFunc, a);
  set<InternalName> hKids, gKids;
  hKids.insert(a);
  hKids.insert(b);
  gKids.insert(b);
  gKids.insert(c);
  access->insertProp(h, kids, nullptr, 0, MtSet, hKids);
  access->insertProp(g, kids, nullptr, 0, MtSet, gKids);

  struct Case {
    const char* what;
    int arity;
    MethodType type;
    int values;
    std::function<void(Conditions&)> lists;
    Lines expected;
  };
  Case cases[] = {
      {"h[m -> X]", 3, MtFunc, 1, [&](Conditions& l) {
         // In a method specification position 1 is the host, position 2 the method, and the values
         // follow from position 3.
         l.constantPositions = ints({1, 2});
         l.constants.append(name("h"));
         l.constants.append(name("m"));
         l.matchVariables = records({{3, 0}});
         l.pattern = vars({1});
       }, {"h: 5"}},
      {"g[m -> X]", 3, MtFunc, 1, [&](Conditions& l) {
         // g has no value stored for m, so it yields no key.
         l.constantPositions = ints({1, 2});
         l.constants.append(name("g"));
         l.constants.append(name("m"));
         l.matchVariables = records({{3, 0}});
         l.pattern = vars({1});
       }, {}},
      {"H[kids ->> X]", 3, MtSet, 1, [&](Conditions& l) {
         l.constantPositions = ints({2});
         l.constants.append(name("kids"));
         // Host and member are both variables, so a host gives one row per member of its set: two
         // for h and two for g.
         l.matchVariables = records({{1, 0}, {3, 1}});
         l.pattern = vars({1, 2});
       }, {"h: h a", "h: h b", "g: g b", "g: g c"}},
      {"H[kids ->> {}]", 3, MtSet, 0, [&](Conditions& l) {
         l.constantPositions = ints({2});
         l.constants.append(name("kids"));
         // Without required elements any host that has a kids set qualifies, whatever is in it,
         // and it appears once.
         l.matchVariables = records({{1, 0}});
         l.pattern = vars({1});
       }, {"h: h", "g: g"}},
      {"H[kids ->> {a, X}]", 4, MtSet, 2, [&](Conditions& l) {
         // The set must contain a, which excludes g with {b, c}. X then ranges over all of h's
         // set, a included, so X = a is a row as well.
         l.constantPositions = ints({2, 3});
         l.constants.append(name("kids"));
         l.constants.append(name("a"));
         l.matchVariables = records({{1, 0}, {4, 1}});
         l.pattern = vars({1, 2});
       }, {"h: h a", "h: h b"}},
      {"h[kids ->> {X, Y}]", 4, MtSet, 2, [&](Conditions& l) {
         l.constantPositions = ints({1, 2});
         l.constants.append(name("h"));
         l.constants.append(name("kids"));
         // X and Y range over the set independently and may coincide: two members give 2 * 2 = 4
         // rows.
         l.matchVariables = records({{3, 0}, {4, 1}});
         l.pattern = vars({1, 2});
       }, {"h: a a", "h: a b", "h: b a", "h: b b"}},
      {"H[kids ->> {a, b}]", 4, MtSet, 2, [&](Conditions& l) {
         // All listed elements must be members. g holds b but not a and is dropped, and h appears
         // once since no variable is left for the elements.
         l.constantPositions = ints({2, 3, 4});
         l.constants.append(name("kids"));
         l.constants.append(name("a"));
         l.constants.append(name("b"));
         l.matchVariables = records({{1, 0}});
         l.pattern = vars({1});
       }, {"h: h"}},
      {"h[best -> {a, X}]: a single value as a set", 4, MtFunc, 2, [&](Conditions& l) {
         // The function value a is treated as the set {a}: the constant a is in it, and X can only
         // be a.
         l.constantPositions = ints({1, 2, 3});
         l.constants.append(name("h"));
         l.constants.append(name("best"));
         l.constants.append(name("a"));
         l.matchVariables = records({{4, 0}});
         l.pattern = vars({1});
       }, {"h: a"}},
      {"h[best -> {b, X}]", 4, MtFunc, 2, [&](Conditions& l) {
         // Against the same one-member set {a} the constant b fails, so no value for X is
         // produced.
         l.constantPositions = ints({1, 2, 3});
         l.constants.append(name("h"));
         l.constants.append(name("best"));
         l.constants.append(name("b"));
         l.matchVariables = records({{4, 0}});
         l.pattern = vars({1});
       }, {}},
  };
  for (Case& test : cases) {
    Conditions l;
    test.lists(l);
    Prop* op = prop(test.arity, test.type, test.values, l);
    EXPECT_EQ(rows(run(op)), test.expected) << test.what;
    MemoryManager::release(op);
  }
}

TEST_F(ObjectBaseOperatorTest, SetElementKeyedByAnOperand) {
  // h[kids ->> {X}] with X the key of an earlier result.
  InternalName h = object("h"), kids = object("kids"), a = object("a"), b = object("b"), z = object("z");
  set<InternalName> hKids;
  hKids.insert(a);
  hKids.insert(b);
  access->insertProp(h, kids, nullptr, 0, MtSet, hKids);
  // z is an object but no member of h's set: beside b it adds nothing, and alone it leaves the
  // result empty.
  for (auto [keys, expected] : {std::pair<std::vector<InternalName>, Lines>{{b, z}, {"h: b"}},
                                std::pair<std::vector<InternalName>, Lines>{{z}, {}}}) {
    Conditions l;
    l.constantPositions = ints({1, 2});
    l.constants.append(name("h"));
    l.constants.append(name("kids"));
    l.keyPositions = ints({3});
    l.operandVariables = records({});
    // The position filtered by the operand's keys is also written to a column, so the surviving
    // key shows up as X.
    l.matchVariables = records({{3, 0}});
    l.pattern = vars({1});
    l.piFlags = ints({0});
    Prop* op = prop(3, MtSet, 1, l, 1);
    // The trailing underscore keeps the local from hiding the fixture's rows(), which is called
    // two lines below.
    std::vector<std::pair<InternalName, Row>> rows_;
    for (const InternalName& k : keys) rows_.push_back({k, {}});
    EXPECT_EQ(rows(run(op, {relation({}, rows_)})), expected);
    MemoryManager::release(op);
  }
}

TEST_F(ObjectBaseOperatorTest, SelfStepOverTheKeysOfAnInput) {
  // op#1[self ->> X] and op#1[self ->> a] over the keys of an earlier
  // result, keys in identifier order or not: one row per key that is its
  // own self, the value filed under its key.
  InternalName h = object("h"), g = object("g"), a = object("a");
  // The step names self as a constant, so it must be a known object even though no fact mentions
  // it. h, g and a were created in that order, which is the order the results are expected in.
  object("self");
  const struct {
    const char* what;
    const char* value;  // nullptr: a variable
    std::vector<InternalName> keys;
    Lines expected;
  } cases[] = {
      {"every key its own self", nullptr, {h, g, a}, {"h: h", "g: g", "a: a"}},
      {"keys filed out of order", nullptr, {a, h, g}, {"h: h", "g: g", "a: a"}},
      {"only the key that is the value", "a", {h, g, a}, {"a:"}},
      {"no key is the value", "a", {h, g}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Conditions l;
    // Position 2 is the method self; position 3 is a constant only when the case gives a value,
    // and otherwise becomes variable 1 further down.
    l.constantPositions = c.value ? ints({2, 3}) : ints({2});
    l.constants.append(name("self"));
    if (c.value) l.constants.append(name(c.value));
    // The host comes from the operand's keys, so the step tests those keys and does not scan the
    // store for hosts.
    l.keyPositions = ints({1});
    l.bindings = records({{0, 0, 1}});
    // With a constant value no variable is left: the matching key has a row without columns and
    // prints as "a:".
    l.matchVariables = c.value ? records({}) : records({{3, 0}});
    l.pattern = c.value ? vars({}) : vars({1});
    l.piFlags = ints({0});
    // Built directly because prop() fixes the axis to NoAxis and this step needs SelfAxis.
    Prop* op = new Prop("prop", 3, MtSet, SelfAxis, 1, 1, l.variableEqualities, l.atomEqualities, l.joins,
                        l.matchVariables, l.operandVariables, l.constantPositions, l.constants, l.keyPositions,
                        l.pattern, l.dontCare, l.keyOnly, l.bindings, l.piFlags);
    std::vector<std::pair<InternalName, Row>> input;
    for (const InternalName& k : c.keys) input.push_back({k, {}});
    // Computed twice: the operator starts each computation afresh.
    EXPECT_EQ(rows(run(op, {relation({}, input)})), c.expected);
    // A second input is built because run() has already released the first.
    EXPECT_EQ(rows(run(op, {relation({}, input)})), c.expected);
    MemoryManager::release(op);
  }
}

TEST_F(ObjectBaseOperatorTest, MethodListing) {
  InternalName h = object("h");
  object("m");
  object("a");
  Conditions l;
  // Positions 1 to 5 are host, method m, one parameter, and the two values a and variable 5; host
  // and second value are left open.
  l.constantPositions = ints({2, 4});
  l.constants.append(name("m"));
  l.constants.append(name("a"));
  // The parameter at position 3 is supplied by the operand, which the trace shows as "op#1".
  l.keyPositions = ints({3});
  l.piFlags = ints({1});
  l.bindings = records({{2, 0, 1}});
  l.pattern = vars({});
  Prop* op = prop(5, MtSet, 2, l, 1);
  FSymbol host = var(1);
  int column = 3;
  // The host variable was given no column in matchVariables, so the operator does not report it as
  // represented.
  EXPECT_EQ(op->representsHost(host, column), 0);
  ChannelCapture debug(debugChannel);
  Operator::debugOn();
  auto* keys = new Operand2();
  keys->insert(h, nullptr);
  // The rows are discarded: the call is made for its trace, and rows() also releases the result.
  rows(run(op, {keys}));
  Operator::debugOff();
  EXPECT_TRUE(startsWith(debug.text(), "\nProperty : _#1[m@(op#1) ->> {a,_#5}]\ncontents of op#1\n")) << debug.text();
  MemoryManager::release(op);
}

TEST_F(ObjectBaseOperatorTest, PathSteps) {
  // name_ carries an underscore because a local called name would hide the fixture's name(), which
  // is used below.
  InternalName h = object("h"), g = object("g"), name_ = object("name"), kids = object("kids");
  InternalName a = object("a"), b = object("b");
  access->insertProp(h, name_, nullptr, 0, MtFunc, a);
  access->insertProp(g, name_, nullptr, 0, MtFunc, a);
  set<InternalName> hKids;
  hKids.insert(a);
  hKids.insert(b);
  access->insertProp(h, kids, nullptr, 0, MtSet, hKids);
  auto apply = [&](MethodType type, Conditions& l) {
    return new Apply("apply", 2, type, NoAxis, 0, l.variableEqualities, l.atomEqualities, l.joins,
                     l.matchVariables, l.operandVariables, l.constantPositions, l.constants, l.keyPositions,
                     l.pattern, l.dontCare, l.keyOnly, l.bindings, l.piFlags);
  };
  Conditions byName;
  byName.constantPositions = ints({2});
  byName.constants.append(name("name"));
  // The object reached by a path step becomes the key and the host goes into the row. Both names
  // lead to a, so key a holds the two rows h and g.
  byName.matchVariables = records({{1, 0}});
  byName.pattern = vars({1});
  Apply* op = apply(MtFunc, byName);
  ChannelCapture debug(debugChannel);
  Operator::debugOn();
  EXPECT_EQ(rows(run(op)), (Lines{"a: h", "a: g"}));
  Operator::debugOff();
  EXPECT_TRUE(startsWith(debug.text(), "\nApply : _#1.name\nvar :  _#1,0 | \n")) << debug.text();
  MemoryManager::release(op);

  Conditions byKids;
  byKids.constantPositions = ints({2});
  byKids.constants.append(name("kids"));
  byKids.matchVariables = records({{1, 0}});
  byKids.pattern = vars({1});
  op = apply(MtSet, byKids);
  EXPECT_EQ(rows(run(op)), (Lines{"a: h", "b: h"}));
  op->enableLiteralFlag();
  // Under the literal flag the members a and b no longer separate the results, so h, reached
  // through both, is listed once.
  EXPECT_EQ(rows(run(op)), (Lines{"true: h"}));
  MemoryManager::release(op);
}

// An access layer that has no iterator over the members of one set.
class SetlessAccess : public OMAccess {
 public:
  SetlessAccess(OM* store, InternalName refused) : OMAccess(store), refused(refused) {}
  Iterator* getSetIterator(const InternalName& set, Iterator* previous) override {
    if (set != refused) return OMAccess::getSetIterator(set, previous);
    // The caller gets null in place of the iterator it handed in, so that iterator is released
    // here; otherwise it would leak on this path.
    MemoryManager::release(previous);
    return nullptr;
  }

 private:
  InternalName refused;
};

TEST_F(ObjectBaseOperatorTest, ASetWithoutMemberIteratorSkipsItsRowOnly) {
  InternalName h = object("h"), g = object("g"), kids = object("kids");
  set<InternalName> hKids, gKids;
  hKids.insert(object("a"));
  gKids.insert(object("b"));
  gKids.insert(object("c"));
  access->insertProp(h, kids, nullptr, 0, MtSet, hKids);
  access->insertProp(g, kids, nullptr, 0, MtSet, gKids);
  InternalName hSet;
  // Fills hSet with the identifier of h's stored kids set, the one value the substitute access
  // layer will refuse.
  access->giveOM()->getObjectFrame(h)->belongsTo(kids, MtSet, 0, hSet);
  // h's set comes first in the scan; g's rows must still be found.
  auto* setless = new SetlessAccess(access->giveOM(), hSet);
  // The new layer has to exist before the old one goes, since it takes the store from it. The
  // store and its symbols stay valid because both layers share it.
  MemoryManager::release(access);
  access = setless;

  Conditions spec;  // H[kids ->> X]
  spec.constantPositions = ints({2});
  spec.constants.append(name("kids"));
  spec.matchVariables = records({{1, 0}, {3, 1}});
  spec.pattern = vars({1, 2});
  Prop* op = prop(3, MtSet, 1, spec);
  // h's member a is missing because its set could not be opened; g's two members must still
  // appear, which shows that the scan skips the row and does not stop.
  EXPECT_EQ(rows(run(op)), (Lines{"g: g b", "g: g c"}));
  MemoryManager::release(op);

  Conditions path;  // H..kids
  path.constantPositions = ints({2});
  path.constants.append(name("kids"));
  path.matchVariables = records({{1, 0}});
  path.pattern = vars({1});
  auto* apply = new Apply("apply", 2, MtSet, NoAxis, 0, path.variableEqualities, path.atomEqualities, path.joins,
                          path.matchVariables, path.operandVariables, path.constantPositions, path.constants,
                          path.keyPositions, path.pattern, path.dontCare, path.keyOnly, path.bindings, path.piFlags);
  // The path step obeys the same rule: a is reachable only through h's set and is absent, while b
  // and c arrive through g.
  EXPECT_EQ(rows(run(apply)), (Lines{"b: g", "c: g"}));
  MemoryManager::release(apply);
}

TEST_F(ObjectBaseOperatorTest, BindingsBeyondTheMatchWidthAreLeftToTheSetHandling) {
  // H[kids ->> {a, X}] with X passed from an earlier result: the binding
  // record names the second element, which lies beyond the atom's match
  // width (host, method, one value); the candidate sets serve it.
  InternalName h = object("h"), g = object("g"), kids = object("kids"), a = object("a"), b = object("b"),
               c = object("c");
  set<InternalName> hKids, gKids;
  hKids.insert(a);
  hKids.insert(b);
  gKids.insert(a);
  gKids.insert(c);
  access->insertProp(h, kids, nullptr, 0, MtSet, hKids);
  access->insertProp(g, kids, nullptr, 0, MtSet, gKids);
  // Both sets contain a, so the passed keys decide: b admits h, c admits g, and z admits neither.
  // In the second case the keys c, b still give h before g.
  for (auto [keys, expected] : {std::pair<std::vector<InternalName>, Lines>{{b}, {"h: h"}},
                                std::pair<std::vector<InternalName>, Lines>{{c, b}, {"h: h", "g: g"}},
                                std::pair<std::vector<InternalName>, Lines>{{object("z")}, {}}}) {
    Conditions l;
    l.constantPositions = ints({2, 3});
    l.constants.append(name("kids"));
    l.constants.append(name("a"));
    l.keyPositions = ints({4});
    l.piFlags = ints({1});
    // Binding records count positions from 0 and keyPositions from 1, so 3 here and 4 above name
    // the same element.
    l.bindings = records({{3, 0, 1}});
    l.matchVariables = records({{1, 0}});
    l.pattern = vars({1});
    Prop* op = prop(4, MtSet, 2, l, 1);
    auto* passed = new Operand2();
    for (const InternalName& k : keys) passed->insert(k, nullptr);
    EXPECT_EQ(rows(run(op, {passed})), expected);
    MemoryManager::release(op);
  }
}

TEST_F(ObjectBaseOperatorTest, ClassObjectMakesAnEvaluatorOverAnAccessLayer) {
  AlgebraicEvalMeta meta;
  ArgList arguments;
  arguments.append(access);
  FLSysObject* made = meta.methodCall("new", &arguments);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isA("AlgebraicEval"));
  // The evaluator must work on the very access layer it was given, so the pointers are compared.
  EXPECT_EQ(static_cast<AlgebraicEval*>(made)->giveAccess(), access);
  MemoryManager::release(made);

  // The capture has to be in place before the failing call, which must both return null and write
  // a message.
  ErrorChannelCapture errors(2);
  EXPECT_EQ(meta.methodCall("new", nullptr), nullptr);
  EXPECT_NE(errors.text(), "");
  ChannelCapture printed(debugChannel);
  meta.print(debugChannel);
  // The class object prints the name of the class it makes, whereas isA() answers to its own name,
  // AlgebraicEvalMeta.
  EXPECT_EQ(printed.text(), "AlgebraicEval");
  EXPECT_TRUE(meta.isA("AlgebraicEvalMeta"));
}

}  // namespace
}  // namespace tarno
