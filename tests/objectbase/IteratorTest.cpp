// Row iterators over stored sets, tuples, parameter rows, object-frame
// entries and name tables; the reuse rule for a caller's previous iterator.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ValueTestSupport.h"
#include "objectbase/ExtendedTupleSetIterator.h"
#include "objectbase/MainMemSetFrame.h"
#include "objectbase/NamesIterator.h"
#include "objectbase/OFrameIterator.h"
#include "objectbase/SetIterator.h"
#include "objectbase/TupleSetIterator.h"
#include "runtime/MemoryManager.h"

namespace tarno {
namespace {

using T = InternalName;

// Drives the row iterators through first, next and atColumn over small containers filled in the
// test. The cases cover row order, the ends of the iteration, columns outside a row, the filters
// of OFrameIterator and the reuse of a previous iterator. Iterators get the address of a container
// local to the test or fixture, and each is given back through MemoryManager rather than deleted.
// A ReportWatch tells whether a call reported an error or stayed quiet.
T o(int key) { return T(key, T::Object, 0); }
T i(int value) { return T(value, T::IntegerValue, 0); }
// What atColumn answers when there is no current row or no such column.
const T U = T::UndefinedObject;

// Every row of an iterator, each row as its columns 1..columns.
std::vector<std::vector<T>> rowsOf(Iterator* it, int columns) {
  std::vector<std::vector<T>> rows;
  // The call to first both moves to the first row and tells whether there is one, so an empty
  // container gives no rows. It also restarts an iterator that was used before, which lets tests
  // collect rows repeatedly from one object.
  for (int more = it->first(); more; more = it->next()) {
    std::vector<T> row;
    for (int c = 1; c <= columns; ++c) row.push_back(it->atColumn(c));
    rows.push_back(row);
  }
  return rows;
}

TEST(SetIterator, YieldsElementsInIdentifierOrder) {
  ReportWatch watch;
  NameSet elements;
  // Inserted out of order, so the sorted rows below cannot be an echo of the insertion order.
  for (int k : {103, 101, 102}) elements.insert(o(k));
  SetIterator* it = new SetIterator(&elements);
  EXPECT_EQ(it->width(), 1);
  EXPECT_EQ(rowsOf(it, 1), (std::vector<std::vector<T>>{{o(101)}, {o(102)}, {o(103)}}));
  EXPECT_TRUE(watch.quiet());
  // After the end no row is current and next stays at the end.
  EXPECT_EQ(it->next(), 0);
  MemoryManager::release(it);
}

// The common protocol edges, for every iterator over an empty container and
// around a current row.
TEST(RowIterators, NoRowOutsideTheContainer) {
  ReportWatch watch;
  NameSet noElements;
  set<Tuple> noRows;
  set<ExtendedTuple> noParamRows;
  leda_dictionary<MethodKey, T> noMethods;
  NameTable noNames;
  ObjFrameTable noObjNames;
  SetFrameTable noSetNames;
  struct Case {
    Iterator* it;
    // Whether asking for a column without a current row reports InvalidUse. The set, tuple and
    // object-frame iterators do; the name iterators answer undefined silently.
    bool reports;
  };
  // A null container counts as an empty one for the iterators that are listed with nullptr, and it
  // reports in the same way.
  std::vector<Case> cases = {
      {new SetIterator(&noElements), true},
      {new SetIterator(nullptr), true},
      {new TupleSetIterator(&noRows, 2), true},
      {new TupleSetIterator(nullptr, 2), true},
      {new ExtendedTupleSetIterator(&noParamRows, 3), true},
      {new ExtendedTupleSetIterator(nullptr, 3), true},
      {new OFrameIterator(&noMethods), true},
      {new OFrameIterator(nullptr), true},
      {new ObjNamesIterator(&noObjNames), false},
      {new SetNamesIterator(&noSetNames), false},
      {new PredNamesIterator(&noNames), false},
      {new ParamNamesIterator(&noNames), false},
  };
  for (const Case& c : cases) {
    watch.clear();
    // Without a call to first there is no row to step from, so next must answer 0 and must not
    // start the iteration itself.
    EXPECT_EQ(c.it->next(), 0) << "next before first";
    EXPECT_EQ(c.it->first(), 0);
    EXPECT_EQ(c.it->next(), 0);
    EXPECT_EQ(c.it->atColumn(1), U);
    // After a clear the watch gives "OK" as long as nothing has been reported, so this also proves
    // the silence of the name iterators.
    EXPECT_EQ(watch.lastId(), c.reports ? "InvalidUse" : "OK");
    EXPECT_FALSE(c.it->isA("Iterator"));
    MemoryManager::release(c.it);
  }
}

TEST(RowIterators, ColumnsBeyondTheRowAreUndefined) {
  ReportWatch watch;
  NameSet elements;
  elements.insert(o(101));
  std::vector<T> row = {o(1), o(2)};
  set<Tuple> rows;
  rows.insert(Tuple(row.data(), 2));
  std::vector<T> paramRow = {o(1), o(2), o(3)};
  set<ExtendedTuple> paramRows;
  paramRows.insert(ExtendedTuple(paramRow.data(), 3));
  leda_dictionary<MethodKey, T> methods;
  methods.insert(MethodKey(MtSet, 0, o(105)), o(106));
  ObjFrameTable names;
  // A null frame is enough, since a name iterator delivers the key of an entry and not the frame
  // behind it.
  names.insert(o(101), nullptr);

  struct Case {
    Iterator* it;
    // Columns that must hold a value in the single stored row, followed by those that must come
    // back undefined.
    std::vector<int> good;
    std::vector<int> bad;
    const Error* report;  // null: undefined without a report
  };
  std::vector<Case> cases = {
      {new SetIterator(&elements), {1}, {0, 2}, &SetIterator::InvalidUse},
      {new TupleSetIterator(&rows, 2), {1, 2}, {0, 3}, &TupleSetIterator::InvalidUse},
      // A width beyond the stored rows reads nothing past a row.
      {new TupleSetIterator(&rows, 3), {1, 2}, {3, 4}, &TupleSetIterator::InvalidUse},
      {new ExtendedTupleSetIterator(&paramRows, 3), {1, 2, 3}, {0, 4}, &ExtendedTupleSetIterator::InvalidUse},
      {new OFrameIterator(&methods), {1, 2, 3, 4}, {0, 5}, &OFrameIterator::InvalidUse},
      {new ObjNamesIterator(&names), {1}, {0, 2}, nullptr},
  };
  for (const Case& c : cases) {
    // Columns have a value only while a row is current, so the iterator has to stand on its row
    // before they are read.
    ASSERT_EQ(c.it->first(), 1);
    watch.clear();
    // The arity column of the method stored above is i0, which still differs from the undefined
    // object o0 because the types differ.
    for (int col : c.good) EXPECT_NE(c.it->atColumn(col), U) << col;
    EXPECT_TRUE(watch.quiet());
    for (int col : c.bad) {
      // Clears per column, so that a report caused by one bad column cannot satisfy the check for
      // the next.
      watch.clear();
      EXPECT_EQ(c.it->atColumn(col), U) << col;
      if (c.report)
        EXPECT_TRUE(watch.saw(*c.report)) << col;
      else
        EXPECT_TRUE(watch.quiet()) << col;
    }
    MemoryManager::release(c.it);
  }
}

TEST(InvalidUseRecords, CarryTheirNumbersAndTexts) {
  struct Case {
    const Error& record;
    int number;
    std::string message;
  };
  // The two tuple iterators share origin 6 and number 11, so only the message tells their records
  // apart. Texts are compared exactly, including line breaks and trailing blanks.
  std::vector<Case> cases = {
      {SetIterator::InvalidUse, 7,
       "Invalid use of SetIterator::atColumn(int), the result is an \nundefined object "},
      {TupleSetIterator::InvalidUse, 11,
       "Invalid use of TupleSetIterator::atColumn(int), the result is an \nundefined object "},
      {ExtendedTupleSetIterator::InvalidUse, 11,
       "Invalid use of ExtendedTupleSetIterator::atColumn(int), the result is an \nundefined object "},
      {OFrameIterator::InvalidUse, 6, "Invalid use of OFrameIterator::atColumn(int), the result is \nan undefined object "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.record.giveOrigin(), 6);
    EXPECT_EQ(c.record.giveNumber(), c.number);
    EXPECT_EQ(c.record.Seriousness(), Error::RealError);
    EXPECT_EQ(c.record.giveId(), "InvalidUse");
    EXPECT_EQ(c.record.giveMessage(), c.message);
  }
  EXPECT_EQ(SetIterator::InvalidUse.givePlace(), "::atColumn(int) ");
  EXPECT_EQ(OFrameIterator::InvalidUse.givePlace(), "OFrameIterator::atColumn(int) ");
}

TEST(TupleSetIterators, RowsInRowOrder) {
  // Two rows share their first column, so the second one has to decide: (1,2), (1,3), then (2,1).
  std::vector<std::vector<T>> stored = {{o(2), o(1)}, {o(1), o(3)}, {o(1), o(2)}};
  set<Tuple> rows;
  for (auto& r : stored) rows.insert(Tuple(r.data(), 2));
  TupleSetIterator* it = new TupleSetIterator(&rows, 2);
  EXPECT_EQ(it->width(), 2);
  EXPECT_EQ(rowsOf(it, 2), (std::vector<std::vector<T>>{{o(1), o(2)}, {o(1), o(3)}, {o(2), o(1)}}));
  MemoryManager::release(it);

  // The same check for parameter rows, where the first column settles the order: 4 before 5.
  std::vector<std::vector<T>> params = {{o(5), o(50)}, {o(4), o(40)}};
  set<ExtendedTuple> paramRows;
  for (auto& r : params) paramRows.insert(ExtendedTuple(r.data(), 2));
  ExtendedTupleSetIterator* pit = new ExtendedTupleSetIterator(&paramRows, 2);
  EXPECT_EQ(pit->width(), 2);
  EXPECT_EQ(rowsOf(pit, 2), (std::vector<std::vector<T>>{{o(4), o(40)}, {o(5), o(50)}}));
  MemoryManager::release(pit);
}

// Gives each test a fresh method table with three arrow kinds and arities from 0 to 2. The tests
// recognise a row by its method key, 101 to 106, and the values run in parallel from 201 to 206.
class OFrameIteratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    methods.insert(MethodKey(MtFunc, 0, o(101)), o(201));
    methods.insert(MethodKey(MtFunc, 2, o(102)), o(202));
    methods.insert(MethodKey(MtSet, 0, o(103)), o(203));
    methods.insert(MethodKey(MtFunc, 2, o(104)), o(204));
    methods.insert(MethodKey(MtSetSig, 1, o(105)), o(205));
    methods.insert(MethodKey(MtSet, 2, o(106)), o(206));
  }
  // The methods of the rows an iterator yields.
  static std::vector<int> methodsOf(Iterator* it) {
    std::vector<int> keys;
    // Column 1 holds the method, so its key is enough to identify the row.
    for (auto& row : rowsOf(it, 1)) keys.push_back(row[0].getKey());
    return keys;
  }
  leda_dictionary<MethodKey, T> methods;
};

TEST_F(OFrameIteratorTest, FiltersByArrowKindAndArity) {
  struct Case {
    const char* what;
    MethodType type;
    int arity;
    std::vector<int> expected;
  };
  // MtAny and arity -1 switch their filter off, and two active filters must both match. Rows come
  // grouped by arrow kind before method key, which is why the functional 104 precedes the
  // set-valued 103. MtAttr has no entry and gives no rows.
  std::vector<Case> cases = {
      {"everything", MtAny, -1, {101, 102, 104, 103, 106, 105}},
      {"set-valued data", MtSet, -1, {103, 106}},
      {"functional of arity 2", MtFunc, 2, {102, 104}},
      {"any kind of arity 2", MtAny, 2, {102, 104, 106}},
      {"no such kind", MtAttr, -1, {}},
  };
  for (const Case& c : cases) {
    OFrameIterator* it = new OFrameIterator(&methods, c.type, c.arity);
    EXPECT_EQ(methodsOf(it), c.expected) << c.what;
    MemoryManager::release(it);
  }
  // Leaving out both filters must amount to the same as MtAny with -1: all six rows.
  OFrameIterator* all = new OFrameIterator(&methods);
  EXPECT_EQ(methodsOf(all).size(), 6u);
  MemoryManager::release(all);
}

TEST_F(OFrameIteratorTest, ColumnsAreMethodValueArityAndArrowMarker) {
  ReportWatch watch;
  OFrameIterator* it = new OFrameIterator(&methods, MtSetSig);
  // The width stays 2, for method and value, although columns 3 and 4 can be read as well. They
  // give the arity as an integer name and a marker for the arrow kind.
  EXPECT_EQ(it->width(), 2);
  ASSERT_EQ(it->first(), 1);
  EXPECT_EQ(it->atColumn(1), o(105));
  EXPECT_EQ(it->atColumn(2), o(205));
  EXPECT_EQ(it->atColumn(3), i(1));
  EXPECT_EQ(it->atColumn(4), T::setSignatureSym);
  EXPECT_TRUE(watch.quiet());
  // Only method 105 is a set signature, so the filter leaves a single row.
  EXPECT_EQ(it->next(), 0);
  MemoryManager::release(it);

  struct Marker {
    // A plain int, so that values outside the enumeration, such as 9 and -1, can be passed too.
    int type;
    const T& marker;
  };
  // Each of the nine arrow kinds has its own marker. MtAny is a filter value and no arrow kind, so
  // it gives the undefined object just like numbers out of range.
  std::vector<Marker> markers = {
      {MtFunc, T::funcDataSym},           {MtSet, T::setDataSym},          {MtAttr, T::attrDataSym},
      {MtFuncInherit, T::funcInheritSym}, {MtSetInherit, T::setInheritSym}, {MtAttrInherit, T::attrInheritSym},
      {MtFuncSig, T::funcSignatureSym},   {MtSetSig, T::setSignatureSym},  {MtAttrSig, T::attrSignatureSym},
      {9, U},                             {-1, U},                         {MtAny, U},
  };
  for (const Marker& m : markers) EXPECT_EQ(OFrameIterator::arrowMarker(m.type), m.marker) << m.type;
}

TEST_F(OFrameIteratorTest, ReinitializeSetsTheFiltersOfItsForm) {
  OFrameIterator* it = new OFrameIterator(&methods, MtFunc, 2);
  EXPECT_EQ(methodsOf(it), (std::vector<int>{102, 104}));
  leda_dictionary<MethodKey, T> other;
  other.insert(MethodKey(MtFunc, 0, o(301)), o(1));
  other.insert(MethodKey(MtFunc, 3, o(302)), o(2));
  other.insert(MethodKey(MtSet, 3, o(303)), o(3));
  // The arity filter of 2 has to go because this form does not name one. If it were kept, no row
  // would match, as the new table holds only arities 0 and 3.
  it->reinitialize(&other, MtFunc);
  EXPECT_EQ(it->atColumn(1), U) << "no row is current after reinitialize";
  EXPECT_EQ(methodsOf(it), (std::vector<int>{301, 302}));
  // Now the kind filter goes as well, so the set-valued 303 appears beside the functional methods.
  it->reinitialize(&other);
  EXPECT_EQ(methodsOf(it), (std::vector<int>{301, 302, 303}));
  // Both filters are set again, which leaves only the set-valued method of arity 3.
  it->reinitialize(&other, MtSet, 3);
  EXPECT_EQ(methodsOf(it), (std::vector<int>{303}));
  MemoryManager::release(it);
}

TEST(NamesIterators, NamesInIdentifierOrderWithTheirFlags) {
  NameTable names;
  T literal(102, T::StringValue, 0);
  // The annotation is part of the name, so it has to survive the way through table and iterator.
  // The literal differs in type from its neighbours but still sorts between them, since key 102
  // decides before type.
  literal.makeAnnotatedLiteral();
  SetFrameTable setNames;
  ObjFrameTable objNames;
  MainMemSetFrame frame;
  for (const T& name : {o(103), literal, o(101)}) {
    names.insert(name);
    // One frame serves all three entries, because only the names are looked at.
    setNames.insert(name, &frame);
    objNames.insert(name, nullptr);
  }
  std::vector<Iterator*> its = {new ObjNamesIterator(&objNames), new SetNamesIterator(&setNames),
                                new PredNamesIterator(&names), new ParamNamesIterator(&names)};
  for (Iterator* it : its) {
    EXPECT_EQ(it->width(), 1);
    auto rows = rowsOf(it, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], o(101));
    EXPECT_EQ(rows[1][0], literal);
    // Checks the flag by itself, so a lost annotation is named directly in the failure.
    EXPECT_EQ(rows[1][0].isAnnotatedLiteral(), 1);
    EXPECT_EQ(rows[2][0], o(103));
    MemoryManager::release(it);
  }
}

TEST(RowIterators, EachAnswersOnlyItsOwnClassName) {
  NameSet elements;
  NameTable names;
  ObjFrameTable objNames;
  SetFrameTable setNames;
  // Null containers will do here, as no row is ever requested. The order must match the list of
  // class names below.
  std::vector<Iterator*> its = {new SetIterator(&elements),           new TupleSetIterator(nullptr, 1),
                                new ExtendedTupleSetIterator(nullptr, 1), new OFrameIterator(nullptr),
                                new ObjNamesIterator(&objNames),         new SetNamesIterator(&setNames),
                                new PredNamesIterator(&names),        new ParamNamesIterator(&names)};
  std::vector<std::string> names8 = {"SetIterator",      "TupleSetIterator",  "ExtendedTupleSetIterator",
                                     "OFrameIterator",   "ObjNamesIterator",  "SetNamesIterator",
                                     "PredNamesIterator", "ParamNamesIterator"};
  for (std::size_t k = 0; k < its.size(); ++k) {
    // Entry k of one list belongs to entry k of the other, so isA may be true only where both
    // positions agree.
    for (std::size_t n = 0; n < names8.size(); ++n) EXPECT_EQ(its[k]->isA(names8[n]), k == n) << names8[n];
    // Names of common bases are refused too: isA compares with the iterator's own class and does
    // not follow inheritance.
    EXPECT_FALSE(its[k]->isA("Iterator"));
    EXPECT_FALSE(its[k]->isA("NamesIterator"));
    MemoryManager::release(its[k]);
  }
}

// A caller hands in its previous iterator: the same object comes back when it
// is of the wanted class, re-aimed; any other is destroyed and replaced.
TEST(IteratorReuse, SameClassIsReaimedOtherClassIsReplaced) {
  NameSet first, second;
  first.insert(o(101));
  second.insert(o(201));
  second.insert(o(202));

  // Without a previous iterator a new one is created.
  SetIterator* it = reuseIterator<SetIterator>(nullptr, &first);
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(rowsOf(it, 1).size(), 1u);
  // Puts the iterator on a row, so that the check after re-aiming can show that the position was
  // dropped.
  ASSERT_EQ(it->first(), 1);

  SetIterator* again = reuseIterator<SetIterator>(it, &second);
  // Both pointers now denote one object with one reference, which is why only one of them is
  // released at the end.
  EXPECT_EQ(again, it);
  EXPECT_EQ(again->atColumn(1), U) << "re-aiming clears the position";
  EXPECT_EQ(rowsOf(again, 1), (std::vector<std::vector<T>>{{o(201)}, {o(202)}}));

  leda_dictionary<MethodKey, T> methods;
  OFrameIterator* frameIt = new OFrameIterator(&methods);
  MemoryManager::lock(frameIt);  // a second holder keeps it alive for the check
  EXPECT_TRUE(isForeignIterator<SetIterator>(frameIt));
  EXPECT_FALSE(isForeignIterator<SetIterator>(again));
  // Null is not foreign: there is nothing to give back before a new iterator is made.
  EXPECT_FALSE(isForeignIterator<SetIterator>(nullptr));
  SetIterator* replaced = reuseIterator<SetIterator>(frameIt, &first);
  EXPECT_NE(static_cast<Iterator*>(replaced), static_cast<Iterator*>(frameIt));
  // The count goes from 1 after creation to 2 with the lock, and back to 1 when reuseIterator
  // releases the caller's reference.
  EXPECT_EQ(frameIt->giveUseCount(), 1) << "the handed-in iterator lost the caller's reference";
  EXPECT_EQ(rowsOf(replaced, 1), (std::vector<std::vector<T>>{{o(101)}}));

  // Name iterators of different kinds do not stand in for each other.
  ObjFrameTable names;
  SetFrameTable setTable;
  ObjNamesIterator* objNames = reuseIterator<ObjNamesIterator>(nullptr, &names);
  // The extra reference also keeps the object's address occupied, so the replacement cannot land
  // there and make the pointer comparison meaningless.
  MemoryManager::lock(objNames);
  SetNamesIterator* setNames = reuseIterator<SetNamesIterator>(objNames, &setTable);
  EXPECT_NE(static_cast<Iterator*>(setNames), static_cast<Iterator*>(objNames));
  // Reuse within the same class hands back the same object, here even with the same table.
  EXPECT_EQ(reuseIterator<SetNamesIterator>(setNames, &setTable), setNames);

  // One release per object: the two locked iterators lose the reference taken by the lock, the
  // others the one from their creation.
  MemoryManager::release(frameIt);
  MemoryManager::release(objNames);
  MemoryManager::release(setNames);
  MemoryManager::release(replaced);
  MemoryManager::release(again);
}

}  // namespace
}  // namespace tarno
