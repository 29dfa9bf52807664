// Head insertion over a small object base: ground heads inserted once, heads
// with variables compiled once and run per new binding row, the row memo, and
// the insert expressions of each atom kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/DumpFormatters.h"
#include "access/OMAccess.h"
#include "evaluation/algebra/SetOperand.h"
#include "evaluation/insertion/Creator1.h"
#include "evaluation/insertion/HeadInsertionSupport.h"
#include "evaluation/insertion/TupleDictionaryTree.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/parser/FLogicParser.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "objectbase/OM.h"
#include "support/ShellTestSupport.h"

namespace tarno {
namespace {

// Owns an object base with an access layer over it and a creator over that. A test parses a rule,
// builds a relation of bindings, passes both to create() and compares the dump with the expected
// text.
class HeadInsertion : public ::testing::Test {
 protected:
  HeadInsertion() {
    installDumpFormatters();
    access = new OMAccess(om);
    creator = new Creator1(access);
  }
  // Goes from user to used: rules first, then the creator, its access layer, and the object base
  // last, because each was built on the next.
  ~HeadInsertion() override {
    for (FRule* rule : rules) MemoryManager::release(rule);
    MemoryManager::release(creator);
    MemoryManager::release(access);
    MemoryManager::release(om);
  }

  // The fixture keeps each rule until it is torn down, so tests must not release what they get
  // here.
  FRule* rule(const std::string& text) {
    FRule* r = testing::readStatement(new FLogicParser(), om->getSymTab(), text);
    rules.push_back(r);
    return r;
  }

  // Registers the name as a function symbol without arguments and returns the identifier that
  // addObject fills in.
  InternalName object(const std::string& name) {
    InternalName x;
    om->addObject(om->getSymTab()->getFSymbol(name, InternalName::FunctionSym, 0), x);
    return x;
  }

  SetOperand* bindings(FRule* r, const std::vector<std::string>& columns,
                       const std::vector<std::vector<InternalName>>& rows, InternalName key = {}) {
    return testing::bindingsFor(r, columns, rows, key);
  }

  // The change flag is reset first, so the result speaks for this call alone. It is a flag and not
  // a count: two new rows also give 1. The relation is released here and must not be used
  // afterwards; ground heads pass null.
  int create(FRule* r, Operand* relation) {
    creator->setOMChanged(0);
    creator->create(r->giveHead(), relation);
    MemoryManager::release(relation);
    return creator->getOMChanged();
  }

  std::string dump() {
    ChannelCapture out{debugChannel};
    om->dump(FLogicOutput);
    return out.text();
  }

  MainMemOM* om = new MainMemOM();
  OMAccess* access = nullptr;
  Creator1* creator = nullptr;
  std::vector<FRule*> rules;
};

// The two zeros have different grounds. The second create finds the head in the creator's memo;
// after clear() the head is run again, but the object base does not change.
TEST_F(HeadInsertion, AGroundHeadIsInsertedOncePerMemoLifetime) {
  FRule* fact = rule("p(a, b).");
  EXPECT_EQ(create(fact, nullptr), 1);
  EXPECT_EQ(create(fact, nullptr), 0);
  creator->clear();
  EXPECT_EQ(create(fact, nullptr), 0);  // stored already: inserting changes nothing
  EXPECT_EQ(dump(), "p(a,b).\n\n");
}

TEST_F(HeadInsertion, RowsAreInsertedOnceEvenUnderTwoKeys) {
  FRule* r = rule("q(X, c) :- p(X).");
  InternalName a = object("a"), b = object("b");
  Operand* rows = bindings(r, {"X"}, {{a}, {b}});
  EXPECT_EQ(create(r, rows), 1);
  // The memo goes by the columns of a row and not by its key, so moving a under key b brings
  // nothing new.
  EXPECT_EQ(create(r, bindings(r, {"X"}, {{a}}, b)), 0);  // same row, another key
  EXPECT_EQ(dump(), "q(a,c).\nq(b,c).\n\n");
}

// One binding row leads to four facts: the class, the value of age and two members of kids.
TEST_F(HeadInsertion, MoleculeHeadsInsertClassBeforeMethodsAndSets) {
  FRule* r = rule("X : person[age -> Y; kids ->> {c1, c2}] :- p(X, Y).");
  InternalName ann = object("ann");
  EXPECT_EQ(create(r, bindings(r, {"X", "Y"}, {{ann, InternalName(30, InternalName::IntegerValue, 0)}})), 1);
  EXPECT_EQ(dump(), "ann : person.\nann [age -> 30;\n  kids ->> {c1,\n    c2}].\n\n");
}

TEST_F(HeadInsertion, FunctionTermsAndPathsGiveTheStoredObject) {
  FRule* terms = rule("q(f(X)) :- p(X).");
  ASSERT_TRUE(terms);
  EXPECT_EQ(create(terms, bindings(terms, {"X"}, {{InternalName(41, InternalName::IntegerValue, 0)}})), 1);
  FRule* path = rule("r(X.boss) :- p(X).");
  ASSERT_TRUE(path);
  // Evaluating X.boss for ann creates the object ann.boss and stores it as her boss, so the dump
  // shows a method entry besides the r fact.
  EXPECT_EQ(create(path, bindings(path, {"X"}, {{object("ann")}})), 1);
  EXPECT_EQ(dump(), "ann [boss -> ann.boss].\n\nq(f(41)).\n\nr(ann.boss).\n\n");
}

// A head variable the bindings do not have (a rule that skipped the checks)
// is reported once per insertion, and that term inserts nothing.
TEST_F(HeadInsertion, AHeadVariableMissingFromTheBindingsInsertsNothing) {
  ErrorChannelCapture errors{2};
  FRule* r = rule("q(X, Y), s(X) :- p(X).");
  // Three rows give one message, not three. The result is still 1, because s(X) needs X alone and
  // is inserted for each row.
  EXPECT_EQ(create(r, bindings(r, {"X"}, {{object("a")}, {object("b")}, {object("c")}})), 1);
  EXPECT_EQ(errors.text(), "\n*** ERROR : There is no variable pattern corresponding to variable\n\n");
  EXPECT_EQ(dump(), "s(a).\ns(b).\ns(c).\n\n");
}

// A ground head term whose computation the access layer refuses stores
// nothing (c is not made equal to the stand-in result 0); the other terms
// are stored.
TEST_F(HeadInsertion, AGroundHeadWithARefusedComputationIsDropped) {
  ErrorChannelCapture errors{2};
  // a is a plain name and not a number, so the sum is refused. The 1 comes from p(c), the other
  // term of the same head.
  EXPECT_EQ(create(rule("c = a + 1, p(c)."), nullptr), 1);
  EXPECT_EQ(create(rule("d = 2 + 1."), nullptr), 1);
  EXPECT_EQ(create(rule("q(c)."), nullptr), 1);
  // Runs before the dump so that an equation kept for c would have taken effect by then; p(c) and
  // q(c) must still show c.
  creator->makeEqual();
  EXPECT_EQ(errors.text(),
            "\n*** ERROR : got invalid arguments for arithmetic expression while object insertion, \n therefore "
            "object insertion is aborted\n\n");
  EXPECT_EQ(dump(), "p(c).\n\nq(c).\n\n");
}

TEST_F(HeadInsertion, AggregatesInHeadsAreReported) {
  ErrorChannelCapture errors{2};
  FRule* r = rule("q(X) :- p(X).");
  (void)r;
  // The typed null picks the transpose for aggregates. The report must come without looking into
  // the expression.
  creator->transpose(static_cast<AggExpr*>(nullptr));
  EXPECT_EQ(errors.text(), "\n*** ERROR : Aggregation is not allowed in rule head\n\n");
}

TEST(RowMemo, RecordsEachRowOnce) {
  // A one-row iterator whose values the test can change in place. Columns count from 1, as in the
  // real iterators.
  struct Row : Iterator {
    std::vector<InternalName> values;
    int first() override { return 1; }
    int next() override { return 0; }
    InternalName atColumn(int c) override { return values[c - 1]; }
    int width() const override { return static_cast<int>(values.size()); }
    bool isA(const std::string&) const override { return false; }
  };
  TupleDictionaryTree memo;
  auto* row = new Row();
  row->values = {InternalName(1, InternalName::IntegerValue, 0), InternalName(2, InternalName::IntegerValue, 0)};
  EXPECT_EQ(memo.checkAndInsert(row, 1), 0);
  EXPECT_EQ(memo.checkAndInsert(row, 1), 1);
  // The same iterator object with one changed column is a new row, so the memo must go by the
  // values and not by the iterator.
  row->values[1] = InternalName(3, InternalName::IntegerValue, 0);
  EXPECT_EQ(memo.checkAndInsert(row, 1), 0);
  for (int i = 0; i < 1000; ++i) {
    row->values[0] = InternalName(i, InternalName::IntegerValue, 0);
    memo.checkAndInsert(row, 1);
  }
  // The loop gives the rows (0, 3) to (999, 3), of which (1, 3) is known already. That makes 999
  // new rows besides the two from before.
  EXPECT_EQ(memo.size(), 1001u);
  MemoryManager::release(row);
}

}  // namespace
}  // namespace tarno
