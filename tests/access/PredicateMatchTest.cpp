// Predicate and function-term atoms over the stored tuples, built-in
// predicates kept apart, and iterators read one after another.
#include "access/AccessTestSupport.h"
#include "access/iterators/BigIterator.h"
#include "access/iterators/FuncOrPredIter.h"
#include "objectbase/ValueTestSupport.h"

namespace tarno {

namespace {

using Rows = std::vector<std::string>;

}  // namespace

class PredicateMatch : public AccessTest {
 protected:
  PredicateMatch() {
    for (auto [a, b, c] : {std::tuple{"i", 5, "x"}, {"i", 6, "y"}, {"j", 5, "z"}, {"k", 7, "x"}}) {
      InternalName row[3] = {obj(a), integer(b), obj(c)};
      access->insert(pred("p", 3), row, 3);
    }
    access->insert(pred("flag", 0), nullptr, 0);
  }
  Rows ask(const std::string& name, std::vector<InternalName> args) {
    const int n = static_cast<int>(args.size());
    return rows(access->match(pred(name, n), args.data(), n, nullptr));
  }
  InternalName term(const std::string& f, std::vector<InternalName> args) {
    InternalName x;
    access->insert(sym(f, static_cast<int>(args.size())), args.data(), static_cast<int>(args.size()), x);
    return x;
  }
};

TEST_F(PredicateMatch, TuplesThatAgreeWithTheBoundArguments) {
  struct Case {
    const char* what;
    std::vector<InternalName> args;
    Rows expected;
  };
  const std::vector<Case> cases = {
      {"all bound, stored", {obj("i"), integer(5), obj("x")}, {"i,5,x"}},
      {"all bound, absent", {obj("i"), integer(5), obj("y")}, {}},
      {"leading bound", {obj("i"), unbound, unbound}, {"i,5,x", "i,6,y"}},
      {"middle bound", {unbound, integer(5), unbound}, {"i,5,x", "j,5,z"}},
      {"last bound", {unbound, unbound, obj("x")}, {"i,5,x", "k,7,x"}},
      {"none bound", {unbound, unbound, unbound}, {"i,5,x", "i,6,y", "j,5,z", "k,7,x"}},
      {"no match", {obj("q"), unbound, unbound}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ask("p", c.args), c.expected);
  }
  EXPECT_EQ(ask("missing", {unbound}), Rows{});
  // A predicate of another arity is another predicate.
  EXPECT_EQ(ask("p", {unbound, unbound}), Rows{});
  // A 0-ary predicate holds by its frame.
  EXPECT_EQ(ask("flag", {}).size(), 1u);
  EXPECT_EQ(ask("other", {}).size(), 0u);
}

TEST_F(PredicateMatch, BuiltInPredicatesNeverReadStoredTuples) {
  InternalName row[2] = {integer(1), integer(2)};
  om->addPredicate(FSymbol(pred("lt", 2).getKey(), InternalName::BuiltInSym, 2), row, 2);
  Iterator* it = access->match(builtIn("lt", 2), row, 2, nullptr);
  EXPECT_TRUE(it == nullptr || it->first() == 0);
  MemoryManager::release(it);
}

TEST_F(PredicateMatch, PreviousIteratorsAreReinitialisedInPlace) {
  InternalName first[3] = {obj("i"), unbound, unbound};
  Iterator* it = access->match(pred("p", 3), first, 3, nullptr);
  InternalName second[3] = {obj("k"), unbound, unbound};
  Iterator* again = access->match(pred("p", 3), second, 3, it);
  EXPECT_EQ(again, it);
  EXPECT_EQ(rows(again), Rows{"k,7,x"});
  // Anything but a FuncOrPredIter handed in is released, not reinterpreted.
  InternalName isaPattern[3] = {obj("i"), unbound, unbound};
  Iterator* foreign = access->matchSpec(obj("i"), unbound, InhMember, nullptr);
  Iterator* fresh = access->match(pred("p", 3), isaPattern, 3, foreign);
  EXPECT_TRUE(fresh->isA("FuncOrPredIter"));
  EXPECT_EQ(rows(fresh), (Rows{"i,5,x", "i,6,y"}));
  InternalName args[1] = {integer(1)};
  Iterator* foreign2 = access->matchSpec(obj("i"), unbound, InhMember, nullptr);
  Iterator* termIt = access->match(obj("f"), args, 1, unbound, foreign2);
  EXPECT_TRUE(termIt->isA("FuncOrPredIter"));
  MemoryManager::release(termIt);
}

TEST_F(PredicateMatch, FunctionTermsWithTheirObjects) {
  const InternalName f12 = term("f", {integer(1), integer(2)});
  const InternalName f13 = term("f", {integer(1), integer(3)});
  term("f", {integer(2), integer(2)});
  term("g", {integer(1)});
  const std::string o12 = text(f12), o13 = text(f13);
  InternalName functor = sym("f", 2);
  auto ask = [&](std::vector<InternalName> args, InternalName result) {
    return rows(access->match(functor, args.data(), 2, result, nullptr));
  };
  EXPECT_EQ(ask({integer(1), integer(2)}, f12), Rows{"f," + std::string("1,2,") + o12});
  EXPECT_EQ(ask({integer(1), integer(2)}, f13), Rows{});
  EXPECT_EQ(ask({integer(1), integer(2)}, unbound), Rows{"f,1,2," + o12});
  EXPECT_EQ(ask({integer(1), unbound}, unbound), (Rows{"f,1,2," + o12, "f,1,3," + o13}));
  EXPECT_EQ(ask({unbound, unbound}, f13), Rows{"f,1,3," + o13});
  EXPECT_EQ(ask({unbound, unbound}, unbound).size(), 3u);
  // A function symbol without terms, or without an object at all.
  EXPECT_EQ(rows(access->match(sym("h", 2), std::vector<InternalName>{unbound, unbound}.data(), 2, unbound,
                               nullptr)),
            Rows{});
}

TEST_F(PredicateMatch, WrongTypesAreReportedAtFirst) {
  ReportWatch reports;
  InternalName row[1] = {unbound};
  auto* it = new FuncOrPredIter(row, 1, MtSet, pred("p", 1), om);
  EXPECT_EQ(it->first(), 0);
  EXPECT_TRUE(reports.saw(FuncOrPredIter::InvalidMet));
  EXPECT_EQ(it->atColumn(1), unbound);
  MemoryManager::release(it);
}

TEST(BigIteratorTest, ReadsItsIteratorsOneAfterAnother) {
  auto* om = new MainMemOM();
  auto* access = new OMAccess(om);
  auto predicate = [&](const std::string& name, int rows) {
    FSymbol p = om->getSymTab()->getFSymbol(name, InternalName::PredicateSym, 1);
    for (int i = 0; i < rows; ++i) {
      InternalName row(i, InternalName::IntegerValue, 0);
      access->insert(p, &row, 1);
    }
    InternalName free;
    return access->match(p, &free, 1, nullptr);
  };
  auto* empty = new BigIterator();
  EXPECT_EQ(empty->first(), 0);
  EXPECT_EQ(empty->next(), 0);
  MemoryManager::release(empty);
  auto* big = new BigIterator();
  Iterator* two = predicate("two", 2);
  Iterator* none = predicate("none", 0);
  Iterator* three = predicate("three", 3);
  EXPECT_EQ(big->append(two), 1);
  EXPECT_EQ(big->append(none), 0);
  EXPECT_EQ(big->append(nullptr), 0);
  EXPECT_EQ(big->append(three), 1);
  std::vector<int> values;
  for (int more = big->first(); more; more = big->next()) values.push_back(big->atColumn(1).getKey());
  EXPECT_EQ(values, (std::vector<int>{0, 1, 0, 1, 2}));
  // Nothing is taken once reading has started; the refused one stays ours.
  Iterator* late = predicate("late", 1);
  EXPECT_EQ(big->append(late), 0);
  EXPECT_EQ(late->giveUseCount(), 1);
  MemoryManager::release(late);
  MemoryManager::release(none);
  // A second first() starts over.
  EXPECT_EQ(big->first(), 1);
  EXPECT_EQ(big->atColumn(1).getKey(), 0);
  EXPECT_EQ(big->width(), 1);
  MemoryManager::release(big);
  MemoryManager::release(access);
  MemoryManager::release(om);
}

}  // namespace tarno
