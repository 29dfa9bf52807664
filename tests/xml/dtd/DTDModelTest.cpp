// The DTD model: specs and their lists, the two merges, element specs with
// their subclass names, and what each object owns.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <vector>

#include "runtime/ManagedRef.h"
#include "xml/dtd/DTDElemSpec.h"
#include "xml/dtd/DTDPropSpec.h"
#include "xml/dtd/DTDPropSpecList.h"
#include "xml/dtd/InternalDTD.h"

namespace tarno {
namespace {

using ListRef = ManagedRef<DTDPropSpecList>;

// "name min max" for each property in the list, in order.
std::string cardinalities(const DTDPropSpecList& list) {
  std::string text;
  for (const DTDPropSpec* spec : *list.getList()) {
    // The separator goes before every entry but the first, so an empty list gives an empty string
    // and the expected texts need no trailing comma.
    if (!text.empty()) text += ", ";
    text += spec->getName() + " " + std::to_string(spec->getMinCard()) + " " + std::to_string(spec->getMaxCard());
  }
  return text;
}

// Answers a raw pointer, so the caller has to adopt it or hand it to an object that takes it over,
// such as a merge or an element spec. The specs stay in the order given.
DTDPropSpecList* listOf(std::initializer_list<DTDPropSpec*> specs) {
  auto* list = new DTDPropSpecList();
  for (DTDPropSpec* spec : specs) list->append(spec);
  return list;
}

TEST(DTDPropSpec, ConstructorsAndValues) {
  ManagedRef<DTDPropSpec> plain = ManagedRef<DTDPropSpec>::adopt(new DTDPropSpec());
  EXPECT_EQ(plain->getName(), "");
  EXPECT_EQ(plain->getMinCard(), 0);
  EXPECT_EQ(plain->getMaxCard(), 0);
  EXPECT_EQ(plain->getType(), "");
  EXPECT_EQ(plain->getInhType(), "");
  EXPECT_EQ(plain->getDefault(), "");
  EXPECT_EQ(plain->getValues(), nullptr);

  // With the string last, the constructor takes a type and leaves the name alone; with the string
  // first, as further down, it takes a name and leaves the type empty.
  ManagedRef<DTDPropSpec> attribute = ManagedRef<DTDPropSpec>::adopt(new DTDPropSpec(0, 1000, "ref"));
  EXPECT_EQ(attribute->getType(), "ref");
  EXPECT_EQ(attribute->getMaxCard(), 1000);
  EXPECT_EQ(attribute->getValues(), nullptr);
  // The value list does not exist until the first value is appended. Code that reads getValues has
  // to expect null for a property without values.
  attribute->appendValue("r");
  attribute->appendValue("g");
  ASSERT_NE(attribute->getValues(), nullptr);
  EXPECT_EQ(attribute->getValues()->size(), 2);
  EXPECT_EQ(attribute->getValues()->head(), "r");
  EXPECT_EQ(attribute->getValues()->tail(), "g");

  ManagedRef<DTDPropSpec> named = ManagedRef<DTDPropSpec>::adopt(new DTDPropSpec("a", 1, 1));
  EXPECT_EQ(named->getName(), "a");
  EXPECT_EQ(named->getType(), "");
}

TEST(DTDPropSpecList, MergesCombineCardinalities) {
  // `sequence` picks mergeAND over mergeOR, the tuples are name, minimum and maximum, and `merged`
  // is the left list afterwards, since a merge works in place.
  struct Case {
    bool sequence;
    std::vector<std::tuple<const char*, int, int>> left, right;
    const char* merged;
  };
  // An OR merge of 0..1000 with 1..1 keeps the wider range, 0..1000; an AND merge of 0..1000 with
  // 1..1000 adds up to 1..2000. A name known only to the right list is appended with its counts
  // unchanged, so c 2 5 lands behind a and b.
  const Case cases[] = {
      {false, {{"a", 1, 1}}, {{"b", 1, 1}}, "a 1 1, b 1 1"},
      {false, {{"a", 1, 1}}, {{"a", 0, 1}}, "a 0 1"},
      {false, {{"a", 0, 1000}, {"b", 1, 1}}, {{"a", 1, 1}, {"c", 2, 5}}, "a 0 1000, b 1 1, c 2 5"},
      {true, {{"a", 1, 1}}, {{"a", 1, 1}}, "a 2 2"},
      {true, {{"a", 0, 1000}}, {{"a", 1, 1000}}, "a 1 2000"},
      {true, {{"a", 1000, 1000}}, {{"a", 1000, 1000}}, "a 2000 2000"},
      {true, {{"a", 1, 1}, {"b", 0, 1}}, {{"b", 1, 1}, {"c", 0, 1}}, "a 1 1, b 1 2, c 0 1"},
      // Sums past the range of int stay at its largest value.
      {true, {{"a", INT_MAX, INT_MAX}}, {{"a", 1, 1000}}, "a 2147483647 2147483647"},
  };
  for (const Case& c : cases) {
    auto make = [](const std::vector<std::tuple<const char*, int, int>>& specs) {
      auto* list = new DTDPropSpecList();
      for (auto [name, min, max] : specs) list->append(new DTDPropSpec(name, min, max));
      return list;
    };
    ListRef left = ListRef::adopt(make(c.left));
    // The right list stays a raw pointer because the merge is handed it; the test neither releases
    // it nor reads it afterwards.
    DTDPropSpecList* right = make(c.right);
    if (c.sequence)
      left->mergeAND(right);
    else
      left->mergeOR(right);
    EXPECT_EQ(cardinalities(*left), c.merged);
  }
}

TEST(DTDPropSpecList, FindAnswersTheFirstOfANameShortAndLong) {
  // The same checks run on a list of two specs and on one of 42, so a lookup that works
  // differently on long lists still has to give the same answers.
  for (int filler : {0, 40}) {
    auto* first = new DTDPropSpec("a", 1, 1);
    auto* second = new DTDPropSpec("a", 0, 5);
    ListRef list = ListRef::adopt(listOf({first}));
    for (int i = 0; i < filler; ++i) list->append(new DTDPropSpec("f" + std::to_string(i), 1, 1));
    // The second spec of the name goes in last with other counts, 0..5, which lets the checks
    // below tell the two apart.
    list->append(second);
    EXPECT_EQ(list->find("a"), first);
    EXPECT_EQ(list->find("A"), nullptr);
    EXPECT_EQ(list->find("missing"), nullptr);
    // A merge updates only the first entry of the name.
    list->mergeAND(listOf({new DTDPropSpec("a", 1, 1)}));
    // The merge adds 1 to the first spec's maximum of 1, giving 2, while the later duplicate keeps
    // its 5.
    EXPECT_EQ(first->getMaxCard(), 2);
    EXPECT_EQ(second->getMaxCard(), 5);
    // A spec put first is the first of its name.
    auto* front = new DTDPropSpec("a", 3, 3);
    list->prepend(front);
    // Lookups have already run by now, so a prepend must also change what find has been answering,
    // not just the order of the list.
    EXPECT_EQ(list->find("a"), front);
    EXPECT_EQ(list->getList()->head(), front);
  }
}

TEST(DTDPropSpecList, SetsCardinalitiesOfEverySpec) {
  ListRef list = ListRef::adopt(listOf({new DTDPropSpec("a", 1, 1), new DTDPropSpec("b", 2, 3)}));
  // Only the minimum changes: b goes from 2..3 to 0..3. Setting both bounds takes both calls.
  list->setMinCard(0);
  EXPECT_EQ(cardinalities(*list), "a 0 1, b 0 3");
  list->setMaxCard(1000);
  EXPECT_EQ(cardinalities(*list), "a 0 1000, b 0 1000");
  list->clear();
  EXPECT_TRUE(list->getList()->empty());
  // Clearing has to reach the lookup as well, or find would still answer a spec the list has let
  // go of.
  EXPECT_EQ(list->find("a"), nullptr);
}

TEST(DTDPropSpecList, MergeOfManyNamesIsLinear) {
  // 100,000 distinct names folded one by one: quadratic lookups would take minutes.
  ListRef list = ListRef::adopt(listOf({new DTDPropSpec("n0", 1, 1)}));
  // Every round merges a list of one new name into the growing one. Scanning the whole list each
  // time would cost about five billion name comparisons in total.
  for (int i = 1; i < 100000; ++i) list->mergeOR(listOf({new DTDPropSpec("n" + std::to_string(i), 1, 1)}));
  // The last name is already there at 1..1, so this merge widens it to 0..1000 and the size stays
  // at 100000.
  list->mergeOR(listOf({new DTDPropSpec("n99999", 0, 1000)}));
  EXPECT_EQ(list->getList()->size(), 100000);
  EXPECT_EQ(list->find("n99999")->getMinCard(), 0);
  EXPECT_EQ(list->find("n99999")->getMaxCard(), 1000);
}

TEST(DTDElemSpec, ListsAndSubclasses) {
  DTDPropSpecList* attributes = listOf({new DTDPropSpec(1, 1, "cdata")});
  DTDPropSpecList* subElements = listOf({new DTDPropSpec("b", 1, 1)});
  ManagedRef<DTDElemSpec> element =
      ManagedRef<DTDElemSpec>::adopt(new DTDElemSpec("a", "elements", attributes, subElements));
  EXPECT_EQ(element->getName(), "a");
  EXPECT_EQ(element->getContent(), "elements");
  // The element holds the very lists it was given, not copies, which is why pointers are compared.
  EXPECT_EQ(element->getAttrSpecs(), attributes);
  EXPECT_EQ(element->getSubElSpecs(), subElements);
  EXPECT_TRUE(element->getSubclasses().empty());

  // Replacing the attribute list lets go of the old one; taking it leaves none.
  DTDPropSpecList* later = listOf({new DTDPropSpec(0, 1, "ref")});
  element->setAttrSpecs(later);
  EXPECT_EQ(element->getAttrSpecs(), later);
  // takeAttrSpecs hands the list over to the caller, so the result is adopted; otherwise nobody
  // would release it.
  ListRef taken = ListRef::adopt(element->takeAttrSpecs());
  EXPECT_EQ(taken.get(), later);
  EXPECT_EQ(element->getAttrSpecs(), nullptr);

  // Names are kept sorted, a name given twice twice; another element's names are copied.
  element->addSubclass("c");
  element->addSubclass("a");
  element->addSubclass("c");
  ManagedRef<DTDElemSpec> other = ManagedRef<DTDElemSpec>::adopt(new DTDElemSpec("b", "", nullptr, nullptr));
  other->addSubclass("b");
  other->addSubclass("z");
  // The sorted names a, c, c take in b and z at their places, not at the end, and the other
  // element keeps its own two.
  element->addSubclasses(other->getSubclasses());
  std::string names;
  for (const std::string& name : element->getSubclasses()) names += name + " ";
  EXPECT_EQ(names, "a b c c z ");
  EXPECT_EQ(other->getSubclasses().size(), 2);
}

TEST(InternalDTD, HoldsThreeListsInOrderAndOwnsTheirSpecs) {
  ManagedRef<InternalDTD> dtd = ManagedRef<InternalDTD>::adopt(new InternalDTD());
  EXPECT_TRUE(dtd->getElementSpecs()->empty());
  EXPECT_TRUE(dtd->getAttributeLists()->empty());
  EXPECT_TRUE(dtd->getSubclassSpecs()->empty());
  auto* a = new DTDElemSpec("a", "empty", nullptr, nullptr);
  auto* b = new DTDElemSpec("b", "any", nullptr, nullptr);
  // A holder of its own keeps `a` alive after the DTD lets go of it.
  ManagedRef<DTDElemSpec> keep(a);
  dtd->appendElementSpec(a);
  dtd->appendElementSpec(b);
  // Attribute lists and subclass declarations are carried by element specs too, here with empty
  // content. They go into lists of their own, so the element specs are still just a and b.
  dtd->appendAttributeList(new DTDElemSpec("a", "", listOf({new DTDPropSpec(1, 1, "id")}), nullptr));
  dtd->appendSubclassSpec(new DTDElemSpec("b", "", nullptr, nullptr));
  EXPECT_EQ(dtd->getElementSpecs()->head(), a);
  EXPECT_EQ(dtd->getElementSpecs()->tail(), b);
  EXPECT_EQ(dtd->getAttributeLists()->size(), 1);
  EXPECT_EQ(dtd->getSubclassSpecs()->size(), 1);
  // The two uses are `keep` and the DTD's list; the raw pointer `a` does not count.
  EXPECT_EQ(a->giveUseCount(), 2);
  // Assigning an empty reference releases the DTD and with it the specs it holds. Only `a` may be
  // read after this, because `keep` still holds it; `b` has no such holder.
  dtd = ManagedRef<InternalDTD>();
  EXPECT_EQ(a->giveUseCount(), 1);
}

}  // namespace
}  // namespace tarno
