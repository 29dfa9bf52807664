// Signature atoms: signatures pass to subclasses with argument classes
// narrowed and result classes widened, in a fixed row order, each row once;
// the host bound or free, reuse, reports and the access switch.
#include "access/AccessTestSupport.h"
#include "access/iterators/BasicLeftSigIter.h"
#include "access/iterators/EnhLeftSigIter.h"
#include "access/iterators/EnhRightSigIter.h"
#include "support/ShellCall.h"

namespace tarno {

namespace {

using Rows = std::vector<std::string>;

// Fails the expansion of its first signature row once.
class FirstRowUnexpandable : public EnhLeftSigIter {
 public:
  using EnhLeftSigIter::EnhLeftSigIter;
  // The post-increment makes the first call return 0, which the walk takes as a row it cannot
  // expand; from the second call on the base class does the work.
  int initializeIsaIterators() override { return failed++ ? EnhLeftSigIter::initializeIsaIterators() : 0; }
  int failed = 0;
};

}  // namespace

// A pattern position left free is written as an empty string in these helpers, and at() turns it
// into the unbound name.
class SignatureMatch : public AccessTest {
 protected:
  void declare(std::initializer_list<const char*> names) {
    for (const char* name : names) obj(name);
  }
  void subclass(const std::string& d, const std::string& c) { access->insert(obj(d), obj(c), InhSubclass); }
  InternalName at(const std::string& name) { return name.empty() ? unbound : obj(name); }
  // c[m@(args) => result] stored.
  void signature(const std::string& c, const std::string& m, std::vector<std::string> args, const std::string& r,
                 MethodType type = MtFuncSig) {
    // insertProp takes a bare array and a count, so the names are resolved into a local vector
    // first.
    std::vector<InternalName> a;
    for (const auto& x : args) a.push_back(obj(x));
    access->insertProp(obj(c), obj(m), a.data(), static_cast<int>(a.size()), type, obj(r));
  }
  // The layout is host, method, arguments, result, so the width is the number of arguments plus
  // three. The literal 4 passed with an atom further down stands for one argument.
  std::vector<InternalName> atom(const std::string& host, const std::string& m, std::vector<std::string> args,
                                 const std::string& r) {
    std::vector<InternalName> p{at(host), at(m)};
    for (const auto& x : args) p.push_back(at(x));
    p.push_back(at(r));
    return p;
  }
  Rows ask(const std::string& host, const std::string& m, std::vector<std::string> args, const std::string& r,
           MethodType type = MtFuncSig) {
    auto p = atom(host, m, args, r);
    return rows(access->match(type, p.data(), static_cast<int>(p.size()), nullptr));
  }
  // c1 :: c0, c0[m@(a) => r], a1 :: a, r :: r1
  void example() {
    // Each host class gets two argument classes (a, a1) times two result classes (r, r1), four
    // rows in all. The object b is linked to nothing and serves as an argument that must not
    // match.
    declare({"c0", "c1", "m", "a", "a1", "r", "r1", "b"});
    subclass("c1", "c0");
    signature("c0", "m", {"a"}, "r");
    subclass("a1", "a");
    subclass("r", "r1");
  }
};

TEST_F(SignatureMatch, ArgumentsNarrowAndResultsWidenInOdometerOrder) {
  example();
  // The argument runs through a and a1 before the result moves on from r to r1.
  EXPECT_EQ(ask("c1", "m", {""}, ""), (Rows{"c1,m,a,r", "c1,m,a1,r", "c1,m,a,r1", "c1,m,a1,r1"}));
  // With every position bound one row is left, reached by narrowing a to a1 and widening r to r1
  // at the same time.
  EXPECT_EQ(ask("c1", "m", {"a1"}, "r1"), Rows{"c1,m,a1,r1"});
  EXPECT_EQ(ask("c1", "m", {"b"}, "r"), Rows{});
  EXPECT_EQ(ask("c1", "", {""}, "r1"), (Rows{"c1,m,a,r1", "c1,m,a1,r1"}));
  // Two free arguments: the first changes fastest.
  signature("c0", "k", {"a", "a"}, "r");
  EXPECT_EQ(ask("c0", "k", {"", ""}, "r"), (Rows{"c0,k,a,a,r", "c0,k,a1,a,r", "c0,k,a,a1,r", "c0,k,a1,a1,r"}));
}

TEST_F(SignatureMatch, MembershipPassesNoSignature) {
  example();
  declare({"o"});
  // The link is InhMember where subclass() would use InhSubclass; that alone makes the answer
  // empty.
  access->insert(obj("o"), obj("c0"), InhMember);
  EXPECT_EQ(ask("o", "m", {""}, ""), Rows{});
}

TEST_F(SignatureMatch, ARowFromTwoClassesComesOnce) {
  example();
  // c1 now states itself what it also gets from c0, so the same row is reachable through two
  // classes.
  signature("c1", "m", {"a"}, "r");
  EXPECT_EQ(ask("c1", "m", {"a"}, "r"), Rows{"c1,m,a,r"});
  EXPECT_EQ(ask("c1", "m", {""}, ""), (Rows{"c1,m,a,r", "c1,m,a1,r", "c1,m,a,r1", "c1,m,a1,r1"}));
}

TEST_F(SignatureMatch, ASetOfResultClassesIsReadMemberByMember) {
  declare({"c0", "m", "r", "s", "q", "x"});
  subclass("r", "q");
  subclass("s", "q");
  set<InternalName> results;
  results.insert(obj("r"));
  results.insert(obj("s"));
  access->insertProp(obj("c0"), obj("m"), nullptr, 0, MtSetSig, results);
  // r gives r and then its superclass q; s gives s, and its q is left out because it has already
  // been answered. That is why q stands between the two members.
  EXPECT_EQ(ask("c0", "m", {}, "", MtSetSig), (Rows{"c0,m,r", "c0,m,q", "c0,m,s"}));
  EXPECT_EQ(ask("c0", "m", {}, "s", MtSetSig), Rows{"c0,m,s"});
  EXPECT_EQ(ask("c0", "m", {}, "q", MtSetSig), Rows{"c0,m,q"});
  EXPECT_EQ(ask("c0", "m", {}, "x", MtSetSig), Rows{});
}

TEST_F(SignatureMatch, AFreeHostListsEveryClassBelowTheSignatureGroupedByHost) {
  example();
  declare({"c2", "other", "n"});
  subclass("c2", "c1");
  signature("other", "n", {"a"}, "r");
  // Three hosts (c0, c1 and c2, which is two links below the signature) times four rows make
  // twelve; the class other has no signature for m.
  const Rows expected = {"c0,m,a,r", "c0,m,a1,r", "c0,m,a,r1", "c0,m,a1,r1", "c1,m,a,r", "c1,m,a1,r",
                         "c1,m,a,r1", "c1,m,a1,r1", "c2,m,a,r",  "c2,m,a1,r", "c2,m,a,r1", "c2,m,a1,r1"};
  // With the method bound only the classes below its signatures are tried;
  // walking every object gives the same rows in the same order.
  EXPECT_EQ(ask("", "m", {""}, ""), expected);
  Rows all = ask("", "", {""}, "");
  Rows withM;
  for (const auto& row : all)
    if (row.find(",m,") != std::string::npos) withM.push_back(row);
  EXPECT_EQ(withM, expected);
  // The four extra rows come from other with method n: one host, two argument classes, two result
  // classes.
  EXPECT_EQ(all.size(), expected.size() + 4);
}

TEST_F(SignatureMatch, TheFreeHostIteratorIsReinitialisedWhenHandedBack) {
  example();
  auto p = atom("", "m", {""}, "");
  Iterator* it = access->matchSig(MtFuncSig, p.data(), 4, nullptr);
  ASSERT_NE(it, nullptr);
  EXPECT_TRUE(it->isA(EnhRightSigIter::ClassName));
  // The iterator is run to its end first, so the reuse below starts from a used up walk and not
  // from a fresh one.
  for (int more = it->first(); more; more = it->next()) {
  }
  auto q = atom("", "m", {"a1"}, "r");
  Iterator* again = access->matchSig(MtFuncSig, q.data(), 4, it);
  EXPECT_EQ(again, it);
  // The new pattern must replace the old one completely: a1 and r are bound now, which leaves one
  // row for each of the two hosts.
  EXPECT_EQ(rows(again), (Rows{"c0,m,a1,r", "c1,m,a1,r"}));

  // A bound host always gets a new iterator; other types get none.
  auto left = atom("c1", "m", {""}, "");
  Iterator* fresh = access->matchSig(MtFuncSig, left.data(), 4, access->matchSig(MtFuncSig, p.data(), 4, nullptr));
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->isA(EnhLeftSigIter::ClassName));
  MemoryManager::release(fresh);
  EXPECT_EQ(access->matchSig(MtFunc, left.data(), 4, nullptr), nullptr);
}

TEST_F(SignatureMatch, WithoutSignatureAccessOnlyStoredSignaturesAnswer) {
  example();
  testing::call(*access, "setAccess", {"inheritance"});
  EXPECT_EQ(ask("c1", "m", {""}, "r"), Rows{});
  // The stored row comes back as it is, without a1 for the argument; the next line shows that r is
  // not widened to r1 either.
  EXPECT_EQ(ask("c0", "m", {""}, "r"), Rows{"c0,m,a,r"});
  EXPECT_EQ(ask("c0", "m", {""}, "r1"), Rows{});
}

TEST_F(SignatureMatch, ReportsAndRefusals) {
  example();
  auto p = atom("c1", "m", {""}, "");
  auto* it = new EnhLeftSigIter(MtFuncSig, p.data(), 4, access);
  reports.clear();
  EXPECT_EQ(it->atColumn(1), unbound);
  EXPECT_EQ(reports.lastId(), "InvaliddUse");
  EXPECT_EQ(reports.lastNumber(), 109);
  ASSERT_EQ(it->first(), 1);
  // Columns count from 1 to the width of 4, so 0 and 5 are the nearest ones outside on either
  // side.
  for (int column : {0, 5}) {
    reports.clear();
    EXPECT_EQ(it->atColumn(column), unbound);
    EXPECT_EQ(reports.lastId(), "InvaliddUse");
  }
  reports.clear();
  it->reinitialize(MtFuncSig, p.data(), 4, access);
  EXPECT_EQ(reports.lastId(), "NotImplemented");
  // The refused call leaves the current row in place, so column 1 can still be read.
  EXPECT_EQ(it->atColumn(1), obj("c1"));
  MemoryManager::release(it);

  auto free = atom("", "m", {""}, "");
  reports.clear();
  // The left iterator needs a bound host and the right one, tested next, a free host. Given the
  // wrong kind, each reports and yields no rows.
  EXPECT_EQ(rows(new BasicLeftSigIter(MtFuncSig, free.data(), 4, access)), Rows{});
  EXPECT_EQ(reports.lastId(), "IllegalArgument");
  reports.clear();
  EXPECT_EQ(rows(new EnhRightSigIter(MtFuncSig, p.data(), 4, access)), Rows{});
  EXPECT_EQ(reports.lastId(), "IllegalArgument");
  EXPECT_EQ(reports.lastNumber(), 116);

  auto widened = atom("c1", "m", {""}, "r1");
  auto* basic = new BasicLeftSigIter(MtFuncSig, widened.data(), 4, access);
  reports.clear();
  EXPECT_EQ(basic->isSubclassOf(unbound, obj("a")), 0);
  EXPECT_EQ(reports.lastId(), "IllegalCall");
  EXPECT_EQ(basic->isSubclassOf(obj("a1"), obj("a")), 1);
  EXPECT_EQ(basic->isSubclassOf(obj("a"), obj("a1")), 0);
  // The basic iterator finds c0's signature for c1 and accepts the wider result r1, but it answers
  // the argument as stored: there is no row for a1.
  EXPECT_EQ(rows(basic), Rows{"c1,m,a,r1"});
}

TEST_F(SignatureMatch, AnUnexpandableFirstRowDoesNotEndTheWalk) {
  example();
  // In the example a1 has no subclass and r1 no superclass, so this signature expands to exactly
  // one row. Had c0's row been expanded as well, there would be four.
  signature("c1", "m", {"a1"}, "r1");
  auto p = atom("c1", "m", {""}, "");
  auto* it = new FirstRowUnexpandable(MtFuncSig, p.data(), 4, access);
  // c0's row (the first class) is skipped; c1's own row is expanded.
  EXPECT_EQ(rows(it), Rows{"c1,m,a1,r1"});
}

TEST_F(SignatureMatch, ASecondWalkGivesTheSameRows) {
  example();
  auto p = atom("c1", "m", {""}, "");
  Iterator* it = access->match(MtFuncSig, p.data(), 4, nullptr);
  Rows once;
  for (int more = it->first(); more; more = it->next()) once.push_back(row(it));
  // Rows are answered once per walk, so first() must also forget which rows were given before;
  // otherwise the second walk would come back empty.
  EXPECT_EQ(rows(it), once);
}

}  // namespace tarno
