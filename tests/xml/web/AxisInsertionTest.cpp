// Insertion along the navigation axes: the document nodes rule heads build,
// text nodes for literals (reused for the same literal), the attribute
// arrows, text() on plain and annotated hosts, the set form, siblings with and
// without parent, and what the axis matching then finds.
#include <gtest/gtest.h>

#include "objectbase/Iterator.h"
#include "xml/web/XMLTestSupport.h"

namespace tarno {
namespace {

using Values = std::vector<InternalName>;

int rowsOf(Iterator* rows) {
  int count = 0;
  if (rows)
    for (int more = rows->first(); more; more = rows->next()) ++count;
  MemoryManager::release(rows);
  return count;
}

TEST_F(XMLTest, ALiteralChildBecomesATextNodeMadeOnce) {
  const InternalName paul = obj("paul"), age = obj("age");
  EXPECT_EQ(xml->insertProp(paul, age, nullptr, 0, MtFunc, ChildAxis, integer(42)), 2);
  const Values held = values(paul, age, MtFunc);
  ASSERT_EQ(held.size(), 1u);
  const InternalName node = held[0];
  EXPECT_TRUE(node.isAnnotatedLiteral());
  EXPECT_EQ(xml->resolveAnnotatedLiteral(node), integer(42));
  EXPECT_EQ(values(node, InternalName::textMethod, MtFunc), Values{integer(42)});
  EXPECT_TRUE(holds(node, age, InhMember));
  EXPECT_TRUE(holds(age, InternalName::SGMLtag, InhMember));
  EXPECT_TRUE(holds(age, InternalName::SGMLnode, InhSubclass));
  // A literal is a value: never a member of the method's class.
  EXPECT_FALSE(holds(integer(42), age, InhMember));
  // The same fact again reuses the node and changes nothing.
  EXPECT_EQ(xml->insertProp(paul, age, nullptr, 0, MtFunc, ChildAxis, integer(42)), 0);
  EXPECT_EQ(values(paul, age, MtFunc), held);
  // Stored and asked for the same way.
  InternalName asked[3] = {paul, age, integer(42)};
  EXPECT_EQ(rowsOf(xml->match(MtFunc, ChildAxis, asked, 3, nullptr)), 1);
  EXPECT_TRUE(reports.quiet());
  // After clearing, the fact is new again.
  xml->clear();
  EXPECT_EQ(xml->insertProp(paul, age, nullptr, 0, MtFunc, ChildAxis, integer(42)), 2);
}

// Many texts under one method: each is found again without reading all.
TEST_F(XMLTest, ManyTextsOfOneHostAreReusedOneByOne) {
  const InternalName lib = obj("lib"), title = obj("title");
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 5000; ++i)
      ASSERT_EQ(xml->insertProp(lib, title, nullptr, 0, MtSet, ChildAxis, integer(i)), round == 0 ? 2 : 0) << i;
  EXPECT_EQ(values(lib, title, MtSet).size(), 5000u);
}

TEST_F(XMLTest, SetValuedChildrenAreLinkedToTheirParent) {
  const InternalName book = obj("book"), author = obj("author"), ann = obj("ann");
  EXPECT_EQ(xml->insertProp(book, author, nullptr, 0, MtSet, ChildAxis, ann), 1);
  EXPECT_TRUE(holds(ann, author, InhMember));
  EXPECT_EQ(xml->getMyParent(ann), book);
  EXPECT_EQ(xml->getMyTag(ann), author);

  // A string child: its text node is the child, the string stays a value.
  const InternalName name = str("Ann");
  EXPECT_EQ(xml->insertProp(ann, obj("name"), nullptr, 0, MtSet, ChildAxis, name), 2);
  // Inserted again: the same text node, nothing new.
  EXPECT_EQ(xml->insertProp(ann, obj("name"), nullptr, 0, MtSet, ChildAxis, name), 0);
  const Values held = values(ann, obj("name"), MtSet);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(xml->getMyParent(held[0]), ann);
  EXPECT_EQ(xml->getMyParent(name), InternalName::UndefinedObject);
  EXPECT_FALSE(holds(name, obj("name"), InhMember));
  InternalName path[3] = {book, InternalName::UndefinedObject, InternalName::UndefinedObject};
  EXPECT_EQ(rowsOf(xml->match(MtSet, DescendantAxis, path, 3, nullptr)), 2);
}

// Heads may link a node below itself: the walks along the links still end.
TEST_F(XMLTest, ANodeLinkedBelowItselfIsWalkedToAnEnd) {
  const InternalName a = obj("a"), b = obj("b"), m = obj("m");
  EXPECT_EQ(xml->insertProp(a, m, nullptr, 0, MtSet, ChildAxis, b), 1);
  EXPECT_EQ(xml->insertProp(b, m, nullptr, 0, MtSet, ChildAxis, a), 1);
  EXPECT_EQ(xml->insertProp(a, m, nullptr, 0, MtSet, ChildAxis, a), 1);
  for (Axis axis : {DescendantAxis, AncestorAxis, ChildAxis, ParentAxis, SiblingAxis}) {
    InternalName pattern[3] = {a, InternalName::UndefinedObject, InternalName::UndefinedObject};
    EXPECT_LE(rowsOf(xml->match(MtSet, axis, pattern, 3, nullptr)), 4) << axis;
  }
}

struct ArrowCase {
  const char* label;
  Axis axis;
  MethodType given;
  int answer;
  MethodType stored;  // MtAny: nothing stored
};

TEST_F(XMLTest, AxesAndArrowsDecideWhatIsStored) {
  const ArrowCase cases[] = {
      {"attribute ->", AttributeAxis, MtFunc, 0, MtAny},
      {"attribute *->", AttributeAxis, MtFuncInherit, 0, MtAny},
      {"attribute =>", AttributeAxis, MtFuncSig, 0, MtAny},
      {"attribute ->>", AttributeAxis, MtSet, 1, MtAttr},
      {"attribute @->>", AttributeAxis, MtAttr, 1, MtAttr},
      {"attribute *->>", AttributeAxis, MtSetInherit, 1, MtAttrInherit},
      {"attribute @*->>", AttributeAxis, MtAttrInherit, 1, MtAttrInherit},
      {"attribute =>>", AttributeAxis, MtSetSig, 1, MtAttrSig},
      {"attribute @=>>", AttributeAxis, MtAttrSig, 1, MtAttrSig},
      {"parent", ParentAxis, MtSet, 0, MtAny},
      {"ancestor", AncestorAxis, MtFunc, 0, MtAny},
      {"self", SelfAxis, MtSet, 0, MtAny},
      {"other function", FuncApplAxis, MtFunc, 0, MtAny},
      {"no axis", NoAxis, MtSet, 1, MtSet},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.label);
    const InternalName host = obj(std::string("h_") + std::to_string(&c - cases)), m = obj("m"), v = obj("v");
    EXPECT_EQ(xml->insertProp(host, m, nullptr, 0, c.given, c.axis, v), c.answer);
    for (MethodType type : {MtFunc, MtSet, MtAttr, MtFuncInherit, MtSetInherit, MtAttrInherit, MtFuncSig, MtSetSig,
                            MtAttrSig})
      EXPECT_EQ(values(host, m, type), type == c.stored ? Values{v} : Values{}) << type;
  }
  // No navigation facts without an axis, nor along the attribute axis.
  EXPECT_FALSE(holds(obj("v"), obj("m"), InhMember));
  EXPECT_FALSE(holds(obj("m"), InternalName::SGMLtag, InhMember));
  EXPECT_TRUE(reports.quiet());
}

TEST_F(XMLTest, ArrowsOutsideTheAxisFormsAreRefused) {
  const InternalName a = obj("a"), m = obj("m");
  InternalName result;
  EXPECT_EQ(xml->insertProp(a, m, nullptr, 0, MtPlus, ChildAxis, obj("v")), 0);
  EXPECT_TRUE(reports.saw(OMAccess::WrongMetType));
  reports.clear();
  EXPECT_EQ(xml->insertPath(a, m, nullptr, 0, MtSet, NoAxis, result), 0);
  EXPECT_TRUE(reports.saw(OMAccess::WrongMetType));
  EXPECT_TRUE(values(a, m, MtSet).empty());
  // Arithmetic without an axis is computed.
  reports.clear();
  EXPECT_EQ(xml->insertPath(integer(1), integer(2), nullptr, 0, MtPlus, NoAxis, result), 0);
  EXPECT_EQ(result, integer(3));
  EXPECT_TRUE(reports.quiet());
}

TEST_F(XMLTest, SetValuedPathsMakeAFreshNodePerCall) {
  const InternalName lib = obj("lib"), book = obj("book");
  InternalName first, second;
  EXPECT_EQ(xml->insertPath(lib, book, nullptr, 0, MtSet, ChildAxis, first), 1);
  EXPECT_EQ(xml->insertPath(lib, book, nullptr, 0, MtSet, ChildAxis, second), 1);
  EXPECT_NE(first, second);
  EXPECT_EQ(values(lib, book, MtSet), (Values{first, second}));
  for (const InternalName& x : {first, second}) {
    EXPECT_TRUE(holds(x, book, InhMember));
    EXPECT_EQ(xml->getMyParent(x), lib);
  }
  // A single-valued path is the one value, made once.
  InternalName t1, t2;
  EXPECT_EQ(xml->insertPath(first, obj("title"), nullptr, 0, MtFunc, ChildAxis, t1), 1);
  EXPECT_EQ(xml->insertPath(first, obj("title"), nullptr, 0, MtFunc, ChildAxis, t2), 0);
  EXPECT_EQ(t1, t2);
}

TEST_F(XMLTest, SiblingsGoBelowTheParentAndNowhereWithoutOne) {
  const InternalName lib = obj("lib"), book = obj("book"), b1 = obj("b1"), note = obj("note");
  xml->insertProp(lib, book, nullptr, 0, MtSet, ChildAxis, b1);
  EXPECT_EQ(xml->insertProp(b1, note, nullptr, 0, MtSet, SiblingAxis, obj("n1")), 1);
  EXPECT_EQ(values(lib, note, MtSet), Values{obj("n1")});
  EXPECT_TRUE(values(b1, note, MtSet).empty());
  EXPECT_EQ(xml->getMyParent(obj("n1")), lib);

  // lib has no parent: nothing is stored, on the undefined object least of all.
  InternalName result;
  set<InternalName> members;
  members.insert(obj("n3"));
  EXPECT_EQ(xml->insertProp(lib, note, nullptr, 0, MtSet, SiblingAxis, obj("n2")), 0);
  EXPECT_EQ(xml->insertPath(lib, note, nullptr, 0, MtFunc, SiblingAxis, result), 0);
  EXPECT_EQ(xml->insertProp(lib, note, nullptr, 0, MtSet, SiblingAxis, members), 0);
  EXPECT_TRUE(bare(InternalName::UndefinedObject));
  EXPECT_FALSE(holds(obj("n3"), note, InhMember));
}

TEST_F(XMLTest, TextMakesTheHostAnAnnotatedLiteralThenJoins) {
  const InternalName title = obj("title"), book = obj("book");
  xml->insertProp(book, obj("t"), nullptr, 0, MtFunc, NoAxis, title);
  EXPECT_EQ(xml->insertProp(title, obj("text"), nullptr, 0, MtFunc, FuncApplAxis, str("T1")), 1);
  InternalName annotated = title;
  annotated.makeAnnotatedLiteral();
  EXPECT_EQ(xml->resolveAnnotatedLiteral(annotated), str("T1"));
  EXPECT_EQ(values(annotated, InternalName::textMethod, MtFunc), Values{str("T1")});
  // Once the equalities are applied the annotated form stands for the host.
  EXPECT_NE(xml->makeEqual(), 0);
  EXPECT_EQ(values(book, obj("t"), MtFunc), Values{annotated});

  // More text on the annotated literal joins the texts, once.
  EXPECT_EQ(xml->insertProp(annotated, obj("text"), nullptr, 0, MtSet, FuncApplAxis, str("T2")), 1);
  EXPECT_EQ(xml->resolveAnnotatedLiteral(annotated), str("T1T2"));
  EXPECT_EQ(xml->insertProp(annotated, obj("text"), nullptr, 0, MtSet, FuncApplAxis, str("T2")), 0);
  EXPECT_EQ(xml->resolveAnnotatedLiteral(annotated), str("T1T2"));
  EXPECT_EQ(xml->insertProp(annotated, obj("text"), nullptr, 0, MtSet, FuncApplAxis, integer(7)), 1);
  EXPECT_EQ(xml->resolveAnnotatedLiteral(annotated), str("T1T27"));

  // A number recorded first is replaced, not joined.
  InternalName n = obj("n");
  n.makeAnnotatedLiteral();
  xml->recordAnnotatedLiteral(n, integer(1));
  xml->insertProp(n, obj("text"), nullptr, 0, MtFunc, FuncApplAxis, str("x"));
  EXPECT_EQ(xml->resolveAnnotatedLiteral(n), str("x"));

  // Clearing the object base forgets what the annotated literals stood for.
  xml->clear();
  EXPECT_EQ(xml->resolveAnnotatedLiteral(n), n);
  EXPECT_EQ(xml->resolveAnnotatedLiteral(annotated), annotated);
}

TEST_F(XMLTest, TheSetFormLinksObjectMembersOnly) {
  const InternalName book = obj("book"), kw = obj("kw");
  set<InternalName> members;
  for (const InternalName& v : {obj("k1"), str("k2"), integer(3)}) members.insert(v);
  EXPECT_NE(xml->insertProp(book, kw, nullptr, 0, MtSet, ChildAxis, members), 0);
  EXPECT_EQ(values(book, kw, MtSet).size(), 3u);
  EXPECT_TRUE(holds(obj("k1"), kw, InhMember));
  EXPECT_TRUE(holds(obj("k1"), book, InhParent));
  for (const InternalName& literal : {str("k2"), integer(3)}) {
    EXPECT_FALSE(holds(literal, kw, InhMember));
    EXPECT_FALSE(holds(literal, book, InhParent));
    EXPECT_FALSE(literal.isAnnotatedLiteral());
  }
  // No tag facts in the set form; without an axis no links either.
  EXPECT_FALSE(holds(kw, InternalName::SGMLtag, InhMember));
  set<InternalName> plain;
  plain.insert(obj("p1"));
  xml->insertProp(book, obj("q"), nullptr, 0, MtSet, NoAxis, plain);
  EXPECT_FALSE(holds(obj("p1"), obj("q"), InhMember));
}

}  // namespace
}  // namespace tarno
