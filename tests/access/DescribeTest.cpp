// The built-in "describe": the method keys of one host or of every object,
// with or without the values of their applications, restricted by the bound
// arguments; and the arrow an arrow object or arrow string names.
#include "access/AccessTestSupport.h"
#include "access/iterators/DescIter.h"
#include "access/iterators/DescIterWithResult.h"
#include "access/iterators/DummyIterator.h"

namespace tarno {

namespace {

using Rows = std::vector<std::string>;

}  // namespace

// Builds a small object base and compares the rows of describe as text. A row reads host, method,
// arity, arrow, so "o,f,1," followed by the scalar arrow is the key of f with one argument; a
// fifth column holds a value when one is asked for.
class Describe : public AccessTest {
 protected:
  // o[a -> 1], o[b ->> {2, 3}], o[f@(1) -> x], o[f@(2) -> y], p[a -> 4]
  void example() {
    // The names are registered up front and in this order, because the tests expect hosts in
    // identifier order: o has to come before p.
    for (const char* name : {"o", "p", "a", "b", "f", "x", "y"}) obj(name);
    fact("o", "a", {}, integer(1));
    set<InternalName> values;
    values.insert(integer(2));
    values.insert(integer(3));
    access->insertProp(obj("o"), obj("b"), nullptr, 0, MtSet, values);
    fact("o", "f", {integer(1)}, obj("x"));
    fact("o", "f", {integer(2)}, obj("y"));
    fact("p", "a", {}, integer(4));
  }
  InternalName at(const std::string& name) { return name.empty() ? unbound : obj(name); }
  // The number of arguments selects the form of the query: four give the method keys, five also
  // give the values. An unbound entry leaves its column free.
  Rows describe(std::vector<InternalName> args) {
    return rows(access->describe(args.data(), static_cast<int>(args.size())));
  }
};

TEST_F(Describe, MethodKeysOfAHostInTheOrderOfItsFrame) {
  example();
  const std::string to = text(InternalName::funcDataSym), toSet = text(InternalName::setDataSym);
  // Scalar methods come before set methods, so f precedes b although b was filled first. The
  // arguments of an application are no part of a key: f@(1) and f@(2) together give the one row
  // "o,f,1".
  EXPECT_EQ(describe({obj("o"), unbound, unbound, unbound}),
            (Rows{"o,a,0," + to, "o,f,1," + to, "o,b,0," + toSet}));
  EXPECT_EQ(describe({obj("o"), obj("f"), unbound, unbound}), Rows{"o,f,1," + to});
  EXPECT_EQ(describe({obj("o"), unbound, integer(0), unbound}), (Rows{"o,a,0," + to, "o,b,0," + toSet}));
  EXPECT_EQ(describe({obj("o"), unbound, unbound, InternalName::setDataSym}), Rows{"o,b,0," + toSet});
  // The arrow may also be given as its string.
  InternalName setArrow = access->mapStrToObj("\"->>\"", InternalName::StringValue);
  EXPECT_EQ(describe({obj("o"), unbound, unbound, setArrow}), Rows{"o,b,0," + toSet});
}

TEST_F(Describe, BoundArityAndArrowArguments) {
  example();
  const std::string to = text(InternalName::funcDataSym);
  // The integer part of a number; no number matches no key.
  EXPECT_EQ(describe({obj("o"), unbound, real(1.9f), unbound}), Rows{"o,f,1," + to});
  // A string is no number even when it reads 1, and 1e30 lies far beyond the range of an int. Both
  // must give no rows; taking them as unbound would list all keys of o.
  EXPECT_EQ(describe({obj("o"), unbound, str("1"), unbound}), Rows{});
  EXPECT_EQ(describe({obj("o"), unbound, real(1e30f), unbound}), Rows{});
  // An arrow argument that names no arrow: a one-row iterator without its row.
  Iterator* none = access->describe(std::vector<InternalName>{obj("o"), unbound, unbound, obj("a")}.data(), 4);
  // An empty answer is still an iterator, not a null pointer, so a caller can step through it
  // without a special case. Its type is checked before rows runs through it.
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->isA(DummyIterator::ClassName));
  EXPECT_EQ(rows(none), Rows{});
}

TEST_F(Describe, AFreeHostListsEveryObjectInIdentifierOrder) {
  example();
  const std::string to = text(InternalName::funcDataSym);
  EXPECT_EQ(describe({unbound, obj("a"), unbound, unbound}), (Rows{"o,a,0," + to, "p,a,0," + to}));
  Rows all = describe({unbound, unbound, unbound, unbound});
  // Three keys of o and one of p. Objects without methods, such as x and the method names
  // themselves, add no row.
  EXPECT_EQ(all.size(), 4u);
  EXPECT_EQ(all.back(), "p,a,0," + to);
}

TEST_F(Describe, ValuesOfApplicationsMemberByMember) {
  example();
  const std::string to = text(InternalName::funcDataSym), toSet = text(InternalName::setDataSym);
  // With values there is one row per application and member, so f now gives two rows that differ
  // in the last column alone; the argument 1 or 2 is not shown.
  EXPECT_EQ(describe({obj("o"), obj("f"), integer(1), unbound, unbound}), (Rows{"o,f,1," + to + ",x", "o,f,1," + to + ",y"}));
  EXPECT_EQ(describe({obj("o"), obj("b"), unbound, unbound, unbound}), (Rows{"o,b,0," + toSet + ",2", "o,b,0," + toSet + ",3"}));
  // A bound value filters single members: of {2, 3} the row with 3 remains, not the whole set.
  EXPECT_EQ(describe({obj("o"), obj("b"), integer(0), unbound, integer(3)}), Rows{"o,b,0," + toSet + ",3"});
  EXPECT_EQ(describe({obj("o"), unbound, unbound, unbound, unbound}),
            (Rows{"o,a,0," + to + ",1", "o,f,1," + to + ",x", "o,f,1," + to + ",y", "o,b,0," + toSet + ",2",
                  "o,b,0," + toSet + ",3"}));
  EXPECT_EQ(describe({unbound, unbound, unbound, unbound, integer(4)}), Rows{"p,a,0," + to + ",4"});
}

TEST_F(Describe, MisuseIsReported) {
  example();
  // Built directly, the iterator takes -1 for a free arity and MtAny for a free arrow. It has four
  // columns, so asking for column 5 gives unbound and a report.
  auto* keys = new HostSpecDescIter(obj("o"), unbound, -1, MtAny, access);
  ASSERT_EQ(keys->first(), 1);
  EXPECT_EQ(keys->atColumn(5), unbound);
  EXPECT_TRUE(reports.saw(DescIter::InvalidUse));
  MemoryManager::release(keys);

  reports.clear();
  // This iterator works on one given host; an unbound host is reported and gives no rows.
  EXPECT_EQ(rows(new HostSpecDescIter(unbound, unbound, -1, MtAny, access)), Rows{});
  EXPECT_TRUE(reports.saw(DescIter::InvalidInit));

  auto* values = new DescIterWithResult(obj("o"), unbound, unbound, -1, MtAny, access);
  reports.clear();
  // The iterator has not been moved to a first row yet, so no column can be read. The reports are
  // cleared after construction to tie the report to this call.
  EXPECT_EQ(values->atColumn(1), unbound);
  EXPECT_TRUE(reports.saw(DescIterWithResult::InvalidUse));
  EXPECT_TRUE(values->isA("DescIterWithResult"));
  MemoryManager::release(values);
}

TEST_F(Describe, ArrowTypesOfArrowObjectsAndStrings) {
  const std::vector<std::pair<InternalName, MethodType>> objects = {
      {InternalName::funcDataSym, MtFunc},         {InternalName::setDataSym, MtSet},
      {InternalName::attrDataSym, MtAttr},         {InternalName::funcInheritSym, MtFuncInherit},
      {InternalName::setInheritSym, MtSetInherit}, {InternalName::attrInheritSym, MtAttrInherit},
      {InternalName::funcSignatureSym, MtFuncSig}, {InternalName::setSignatureSym, MtSetSig},
      {InternalName::attrSignatureSym, MtAttrSig},
  };
  for (const auto& [arrow, type] : objects) EXPECT_EQ(access->InternalName2ArrowType(arrow), type) << type;
  const std::vector<std::pair<InternalName, MethodType>> others = {
      {str("->>"), MtSet}, {str("@=>>"), MtAttrSig}, {unbound, MtAny}, {str("=>>>"), MtAny},
      {str(""), MtAny},    {str("x"), MtAny},       {obj("x"), MtAny}, {integer(1), MtAny},
  };
  // Strings must match an arrow exactly: "=>>>" gives MtAny. An unbound name and an object that is
  // no arrow give MtAny alike, so this result cannot tell a free arrow from a wrong one, which
  // describe answers differently.
  for (const auto& [arrow, type] : others) EXPECT_EQ(access->InternalName2ArrowType(arrow), type) << text(arrow);
}

}  // namespace tarno
