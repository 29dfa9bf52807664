// Terms, predicate terms and term lists: source forms, order, structural
// equality, variables, copies and subsumption.
#include "LanguageCoreFixture.h"
#include "support/ChannelCapture.h"
#include "language/FctOrPred.h"
#include "language/SMethResult.h"

namespace tarno::langtest {
namespace {

using IT = InternalName;

// Checks term nodes from the outside: each test builds small nodes, largely through the fixture's
// short helpers, and compares their text, order or equality with fixed expectations. Printing with
// names needs the symbols and variables tables, which turn the keys held in nodes back into text.
// Nodes are reference counted: table rows hold raw pointers that the loop releases after its last
// check, while many nodes outside the tables sit in Held. Several tests release a node early on
// purpose, to see that the list, result or term it was given to keeps a reference of its own.
class TermTest : public LanguageCoreTest {};

TEST_F(TermTest, FunctionTermsAndListsPrintInSourceSyntax) {
  struct Case {
    const char* want;
    Path* term;
  };
  // A list is a chain of cons cells, and its last tail decides the form. With nil at the end,
  // cons(a, cons(b, nil)) gives [a,b]; another tail follows a bar, so cons(a, 5) gives [a|5]. nil
  // standing alone prints as nil, not as [].
  const Case cases[] = {
      {"f(a,X)", c("f", {c("a"), v("X")})},
      {"a", c("a")},
      {"nil", nil()},
      {"[a,b]", cons(c("a"), cons(c("b"), nil()))},
      {"[a|X]", cons(c("a"), v("X"))},
      {"[a|f(b)]", cons(c("a"), c("f", {c("b")}))},
      {"[1,2]", cons(num("1"), cons(num("2"), nil()))},
      {"[a|5]", cons(c("a"), num("5"))},
      {"[[a],b]", cons(cons(c("a"), nil()), cons(c("b"), nil()))},
      {"4", num("4")},
      {"-7", num("-7")},
      {"#1.5", term(symbols->getFSymbol("1.5", IT::FloatValue, 0), {})},
      {"\"plain\"", str("\"plain\"")},
      // A string prints with the escapes the grammar reads back.
      {"\"a\\\"b\\\\c\\nd\\te\"", str("\"a\"b\\c\nd\te\"")},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(show(k.term), k.want);
    MemoryManager::release(k.term);
  }
}

TEST_F(TermTest, WithoutTablesRawIdentifiersAreWritten) {
  Held<FunctionTerm> t(c("f", {v("X")}));
  Printout out;
  t->print(out.out(), nullptr, nullptr);
  // The key of f is read from the term, so the test does not depend on how many symbols exist
  // already. The variable is written as a fixed v1, which holds only while X has key 1 here.
  FSymbol f = t->giveValue();
  EXPECT_EQ(out.text(), "f" + std::to_string(f.getKey()) + "(v1)");
}

TEST_F(TermTest, EnclosedTermsPrintInParentheses) {
  Held<FunctionTerm> t(c("a"));
  Held<FVar> x(v("X"));
  t->enclInParant();
  x->enclInParant();
  EXPECT_EQ(show(t.get()), "(a)");
  EXPECT_EQ(show(x.get()), "(X)");
  Printout out;
  // printAsObject meets a term that is already enclosed; it must give (a), not ((a)).
  t->printAsObject(out.out(), symbols, variables);
  EXPECT_EQ(out.text(), "(a)") << "identifier terms add no parentheses of their own";
}

TEST_F(TermTest, ResultsWrittenBehindTermsPrintAfterThem) {
  // X -> paul, o -> X, and in parentheses (X -> paul), as a query is echoed.
  auto withResult = [&](Path* term, Path* value) {
    // Each reference the lambda holds is released as soon as the next owner has the object: value
    // after the result is built, result after the term has it. The term then keeps the whole chain
    // alive, which the later prints rely on.
    auto* result = new SMethResult(ArSet, value);
    MemoryManager::release(value);
    term->setResult(result);
    MemoryManager::release(result);
    return term;
  };
  Held<Path> variable(withResult(v("X"), c("paul")));
  Held<Path> object(withResult(c("o"), v("X")));
  Held<Path> enclosed(withResult(v("X"), c("paul")));
  // The parentheses go round the term together with its result, giving (X -> paul) and not (X) ->
  // paul.
  enclosed->enclInParant();
  EXPECT_EQ(show(variable.get()), "X -> paul");
  EXPECT_EQ(show(object.get()), "o -> X");
  EXPECT_EQ(show(enclosed.get()), "(X -> paul)");
}

// A variables table that names variables by their values, as the answer
// printer's does.
class ValueTable : public SymTab {
 public:
  // Key 1 gets a value with a dot in it, which must come out unquoted; other keys get a "_#" name,
  // the form that prints as a bare underscore. The using line below keeps further getName
  // overloads of the base visible, since an override hides them.
  std::string getName(const FSymbol& s) const override { return s.getKey() == 1 ? "a.b" : "_#41"; }
  using SymTab::getName;
};

TEST_F(TermTest, VariablesPrintThroughTheVariablesTable) {
  Held<ValueTable> values(new ValueTable);
  Held<FVar> named(new FVar(FSymbol(1, IT::Variable, 0)));
  Held<FVar> anonymous(new FVar(FSymbol(2, IT::DontCareVariable, 0)));
  struct Case {
    FVar* var;
    // Passed on as the last argument of print: 1 asks for parentheses round a named variable, but
    // an anonymous one stays "_" even then.
    int parenthesize;
    const char* want;
  };
  // The first two rows share one node and Held owns both variables, so this loop releases nothing,
  // unlike the other tables.
  const Case cases[] = {{named.get(), 0, "a.b"}, {named.get(), 1, "(a.b)"}, {anonymous.get(), 1, "_"}};
  for (const Case& k : cases) {
    Printout out;
    k.var->print(out.out(), symbols, values.get(), k.parenthesize);
    EXPECT_EQ(out.text(), k.want);
  }
  Held<FVar> dontCare(v("_A"));
  EXPECT_EQ(show(dontCare.get()), "_A") << "only \"_#\" names are anonymous";
}

TEST_F(TermTest, PredicateTermsAndBuiltInsPrintInTheirForms) {
  struct Case {
    const char* want;
    PTerm* term;
  };
  // The two numbers after the arguments of perl are the positions where its first and second list
  // begin: with c, X, Y, Z and 1, 3 the lists are [X,Y] and [Z], and equal numbers leave the first
  // one empty. match and pmatch carry no such numbers. With four arguments they print flat;
  // otherwise what follows the first two is halved, the odd one going to the second list, so a, c,
  // e splits into [a] and [c,e].
  const Case cases[] = {
      {"p(a,X)", p("p", {c("a"), v("X")})},
      {"q", p("q", {})},
      {"X < Y", builtin("<", {v("X"), v("Y")})},
      {"X = Y", builtin("=", {v("X"), v("Y")})},
      {"integer(X)", builtin("integer", {v("X")})},
      {"strlen(S,L)", builtin("strlen", {v("S"), v("L")})},
      {"equiv(A,B)", builtin("equiv", {v("A"), v("B")})},
      {"string2integer(S,I)", builtin("string2integer", {v("S"), v("I")})},
      {"strcat(A,B,C)", builtin("strcat", {v("A"), v("B"), v("C")})},
      {"match(S,P,L1,L2)", builtin("match", {v("S"), v("P"), v("L1"), v("L2")})},
      {"match(s,p,[a,b],[c,d])", builtin("match", {c("s"), c("p"), c("a"), c("b"), c("c"), c("d")})},
      {"pmatch(s,p,[a],[c,e])", builtin("pmatch", {c("s"), c("p"), c("a"), c("c"), c("e")})},
      {"match(s,p,[],[])", builtin("match", {c("s"), c("p")})},
      {"perl(c,[X,Y],[Z])", builtin("perl", {c("c"), v("X"), v("Y"), v("Z")}, 1, 3)},
      {"perl(c,[],[])", builtin("perl", {c("c")}, 1, 1)},
      {"perl(c,[],[X])", builtin("perl", {c("c"), v("X")}, 1, 1)},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(show(k.term), k.want);
    MemoryManager::release(k.term);
  }
  // Without a symbols table a built-in prints like any predicate.
  Held<PTerm> less(builtin("<", {v("X"), v("Y")}));
  Printout out;
  // Only the symbols table is left out, so the operator falls back to its raw key while X and Y
  // keep their names.
  less->print(out.out(), nullptr, variables);
  EXPECT_EQ(out.text(), "b" + std::to_string(less->givePredicate().getKey()) + "(X,Y)");
}

TEST_F(TermTest, TermListsSeparateWithCommaBlankAndShowNull) {
  Held<FTermList> list(new FTermList(nullptr));
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(show(list.get()), "");
  FTerm* a = c("a");
  list->append(a);
  MemoryManager::release(a);
  // The cast picks the overload for a single term; a bare nullptr would fit the one that takes a
  // list just as well.
  list->append(static_cast<FTerm*>(nullptr));
  FTerm* q = p("q", {v("X")});
  list->append(q);
  MemoryManager::release(q);
  // The null element counts towards the length, though the copy made below leaves it out.
  EXPECT_EQ(list->length(), 3);
  EXPECT_EQ(show(list.get()), "a, NULL, q(X)");
  // q was released above and is still valid, because the list holds its own reference; search
  // finds the position of that very node.
  EXPECT_EQ(list->contents(list->search(q)), q);

  Held<FTermList> copy(list->deepCopy());
  EXPECT_EQ(show(copy.get()), "a, q(X)") << "a copy drops null elements";
  EXPECT_NE(copy->head(), list->head());
  // Here source and target are the same list, so the end must be settled before elements are
  // added; following the growing end would never stop. Two elements become four.
  copy->append(copy.get());
  EXPECT_EQ(show(copy.get()), "a, q(X), a, q(X)") << "a list appended to itself doubles once";
  Held<FLiteralList> literals(body({lit(p("q", {c("a")}))}));
  literals->append(literals.get());
  EXPECT_EQ(show(literals.get()), "q(a), q(a)");
}

TEST_F(TermTest, NodesOrderByClassNameThenByTheirClassOrder) {
  struct Case {
    ParseTreeNode* a;
    ParseTreeNode* b;
    // The exact result of preComp for a against b, not just its sign; the swapped call must return
    // the negated number.
    int want;
  };
  const Case cases[] = {
      // "FVar" sorts before "FunctionTerm" ('V' < 'u'), whatever the symbols.
      {v("Z"), c("a"), -1},
      {c("f", {c("a")}), c("g", {c("a")}), -1},
      {c("f", {c("a")}), c("f", {c("a"), c("b")}), -1},
      {c("f", {c("b")}), c("f", {c("a")}), 1},
      {c("f", {v("X")}), c("f", {v("X")}), 0},
      {p("p", {v("X")}), p("p", {v("X")}), 0},
      {lit(p("p", {c("a")}), true), lit(p("p", {c("a")})), 1},
      {lit(p("p", {c("a")})), lit(p("p", {c("b")})), -1},
      {lit(p("p", {c("a")})), c("a"), -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(show(k.a) + " vs " + show(k.b));
    // The order must be antisymmetric and the operators must agree with it. For f(a) and g(a),
    // preComp gives -1, so == is false, < is true and >= is false.
    EXPECT_EQ(k.a->preComp(*k.b), k.want);
    EXPECT_EQ(k.b->preComp(*k.a), -k.want);
    EXPECT_EQ(*k.a == *k.b, k.want == 0);
    EXPECT_EQ(*k.a < *k.b, k.want < 0);
    EXPECT_EQ(*k.a >= *k.b, k.want >= 0);
    MemoryManager::release(k.a);
    MemoryManager::release(k.b);
  }
}

// A node class whose order does not exist, to see the operators refuse it.
class Unordered : public FTerm {
 public:
  using ParseTreeNode::print;
  // Prints nothing, so that text seen in the test below can only come from the base class.
  void print(OutputChannel&, SymTab*, SymTab*) const override {}
  Unordered* deepCopy() const override { return nullptr; }
  void appendVars(leda_list<FSymbol>&) const override {}
  // -2 lies outside the -1, 0 and 1 of a real comparison and tells the operators that there is no
  // order.
  int comp(const ParseTreeNode&) const override { return -2; }
};

TEST_F(TermTest, OperatorsRefuseNodesWithoutOrder) {
  ErrorWatch errors;
  Held<Unordered> a(new Unordered), b(new Unordered);
  // With no order each operator answers false, so != is not the negation of == here. Code that
  // takes one for the opposite of the other goes wrong on such nodes.
  EXPECT_FALSE(*a.get() == *b.get());
  EXPECT_FALSE(*a.get() != *b.get());
  EXPECT_FALSE(*a.get() <= *b.get());
  EXPECT_EQ(errors.lastId(), "NoOrderPossible");
  errors.reset();
  Printout out;
  a->print(out.out(), symbols, variables);
  // The qualified call bypasses virtual dispatch and runs the print of FTerm itself, which writes
  // "..." and reports an error.
  static_cast<FTerm*>(a.get())->FTerm::print(out.out(), symbols, variables);
  EXPECT_EQ(out.text(), "...");
  EXPECT_EQ(errors.lastId(), "FTermPrintCalled");
}

TEST_F(TermTest, DeepEqualityIsStructural) {
  struct Case {
    ParseTreeNode* a;
    ParseTreeNode* b;
    bool want;
  };
  // The kind of a node counts as well as its text: the function term f(a) and the predicate term
  // f(a) print alike yet differ, and so do the variable X and the constant X.
  const Case cases[] = {
      {c("f", {v("X"), c("a")}), c("f", {v("X"), c("a")}), true},
      {c("f", {v("X")}), c("f", {v("Y")}), false},
      {c("f", {c("a")}), p("f", {c("a")}), false},
      {v("X"), v("X"), true},
      {v("X"), c("X"), false},
      {p("p", {c("a")}), p("p", {c("a")}), true},
      {lit(p("p", {c("a")}), true), lit(p("p", {c("a")}), true), true},
      {lit(p("p", {c("a")}), true), lit(p("p", {c("a")})), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(show(k.a) + " vs " + show(k.b));
    EXPECT_EQ(bool(k.a->deepEqual(*k.b)), k.want);
    MemoryManager::release(k.a);
    MemoryManager::release(k.b);
  }
}

TEST_F(TermTest, ListsCompareOnlyTheirClassesForEquality) {
  ChannelCapture captured(errorChannel);
  Held<FTermList> a(head({c("a")})), b(head({c("b")}));
  Held<FLiteralList> l(body({}));
  // The lists [a] and [b] count as equal because only their class is looked at, and each call also
  // writes a message. To compare contents, walk the elements.
  const bool sameClass = a->deepEqual(*b.get());
  const bool otherClass = a->deepEqual(*l.get());
  EXPECT_TRUE(sameClass);
  EXPECT_FALSE(otherClass);
  EXPECT_EQ(captured.text(),
            "Pure virtually called : ParseTreeNode::deepEqual() on FTermList\n"
            "Pure virtually called : ParseTreeNode::deepEqual() on FTermList\n");
}

TEST_F(TermTest, VariablesAreListedOnceInOrderOfOccurrence) {
  Held<PTerm> t(p("p", {v("X"), c("f", {v("Y"), v("X")}), v("_"), v("Y")}));
  // p(X,f(Y,X),_,Y) holds five variable positions but three variables, listed as X, Y and the
  // anonymous one. The caller owns the returned list and deletes it below.
  leda_list<FSymbol>* vars = t->giveVars();
  ASSERT_EQ(vars->length(), 3);
  EXPECT_EQ(variables->getName(vars->head()), "X");
  EXPECT_EQ(variables->getName(vars->tail()).substr(0, 2), "_#");
  delete vars;

  set<FSymbol> bound;
  bound.insert(var("X"));
  EXPECT_FALSE(t->allVarsBounded(bound));
  // Adds Y and the anonymous variable to the set; X is there already, so the size becomes 3 and
  // not 4.
  t->addVariables(bound);
  EXPECT_EQ(bound.size(), 3);
  EXPECT_TRUE(t->allVarsBounded(bound));
}

TEST_F(TermTest, CopiesShareNothingButSymbols) {
  Held<PTerm> original(p("p", {c("f", {v("X")}), cons(c("a"), nil())}));
  Held<PTerm> copy(original->deepCopy());
  EXPECT_TRUE(copy->deepEqual(*original.get()));
  EXPECT_NE(copy->giveArguments(), original->giveArguments());
  EXPECT_NE(copy->giveArguments()->head(), original->giveArguments()->head());
  EXPECT_EQ(show(copy.get()), "p(f(X),[a])");

  // The delta form shares the argument nodes, which outlive the original.
  FSymbol delta = symbols->createNewSymbol("delta", IT::PredicateSym, 2);
  // Kept as a raw pointer because it must be released while the term built from it is still in
  // use.
  PTerm* source = p("p", {c("a"), v("X")});
  Held<PTerm> shared(new PTerm(delta, *source));
  EXPECT_EQ(shared->giveArguments()->head(), source->giveArguments()->head());
  MemoryManager::release(source);
  EXPECT_EQ(symbols->getName(delta).substr(0, 3), "p2_");
  EXPECT_EQ(show(shared.get()), symbols->getName(delta) + "(a,X)");

  // New arguments: the caller's references pass to the term.
  Path* b = c("b");
  // The symbol was made with arity 2, yet the term now prints one argument: printing follows the
  // argument list, not the arity.
  shared->setArguments(list({b}));
  EXPECT_EQ(show(shared.get()), symbols->getName(delta) + "(b)");
  // The single reference now belongs to the term, so b must not be released here as well.
  EXPECT_EQ(b->giveUseCount(), 1);
}

TEST_F(TermTest, APathCopyKeepsOnlyMethodResults) {
  Held<FunctionTerm> t(c("o"));
  Path* value = v("X");
  MethResult* result = new SMethResult(ArFunc, value);
  MemoryManager::release(value);
  t->setResult(result);
  MemoryManager::release(result);
  Held<FunctionTerm> copy(t->deepCopy());
  ASSERT_NE(copy->giveResult(), nullptr);
  // The copy has a result object of its own, and isA below shows that it kept the derived class
  // although the pointer type is MethResult.
  EXPECT_NE(copy->giveResult(), t->giveResult());
  EXPECT_TRUE(copy->giveResult()->isA("SMethResult"));
}

TEST_F(TermTest, SubsumptionBindsEachVariableOnce) {
  struct Case {
    IdTerm* general;
    IdTerm* special;
    bool want;
  };
  // Matching goes one way: variables of the general term take on parts of the special one, never
  // the reverse, so X covers f(b) but a does not cover X. In f(X,X) over f(b,c) the first argument
  // binds X to b, and c then conflicts with it.
  const Case cases[] = {
      {c("f", {v("X"), c("a")}), c("f", {c("b"), c("a")}), true},
      {c("f", {v("X"), v("X")}), c("f", {c("b"), c("b")}), true},
      {c("f", {v("X"), v("X")}), c("f", {c("b"), c("c")}), false},
      {c("f", {v("X")}), c("g", {c("b")}), false},
      {c("f", {v("X")}), c("f", {c("b"), c("c")}), false},
      {c("a"), c("a"), true},
      {c("a"), c("b"), false},
      {c("f", {c("g", {v("Y")})}), c("f", {c("g", {c("b")})}), true},
      {v("X"), c("f", {c("b")}), true},
      {c("a"), v("X"), false},
      // Equal numbers stand for the same value.
      {num("5"), num("5"), true},
      {num("5"), num("6"), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(show(k.general) + " over " + show(k.special));
    // Each row needs empty bindings. X bound to b by the first row would otherwise spoil the later
    // row where X has to cover f(b).
    leda_dictionary<FSymbol, IdTerm*> bindings;
    EXPECT_EQ(bool(k.general->subsume(k.special, bindings)), k.want);
    MemoryManager::release(k.general);
    MemoryManager::release(k.special);
  }
}

TEST_F(TermTest, ShellFaceOfNodes) {
  Held<FunctionTerm> t(c("a"));
  Printout out;
  // The qualified name reaches the base version that takes no tables. Both outputs run together in
  // one channel, and the text ends in a raw key, so another numbering of symbols changes it.
  t->ParseTreeNode::print(out.out());
  t->display(out.out());
  EXPECT_EQ(out.text(), "aFunctionTermf39");
  for (const char* name : {"FunctionTerm", "IdTerm", "Path", "FTerm", "ParseTreeNode"}) EXPECT_TRUE(t->isA(name));
  EXPECT_FALSE(t->isA("FLSysObject"));
  EXPECT_FALSE(t->isA("FVar"));
  EXPECT_EQ(t->giveLength(), 1);
  EXPECT_EQ(t->giveRelative(), RelNotRelative);
}

TEST_F(TermTest, CarrierHoldsArgumentsUntilTheTermTakesThem) {
  Path* a = c("a");
  leda_list<Path*>* args = list({a});
  auto* carrier = new FctOrPred("f", args);
  // The test gives up its reference while the carrier is still in use, so the carrier has to hold
  // one.
  MemoryManager::release(a);
  EXPECT_EQ(carrier->giveIdentifier(), "f");
  auto* t = new FunctionTerm(symbols->getFSymbol("f", IT::FunctionSym, 1), carrier->giveArguments());
  // Once the carrier is gone the term must still print its argument, and the count of 1 below is
  // the term's own reference.
  MemoryManager::release(carrier);
  EXPECT_EQ(show(t), "f(a)");
  EXPECT_EQ(a->giveUseCount(), 1);
  MemoryManager::release(t);
}

}  // namespace
}  // namespace tarno::langtest
