// Method atoms along the document axes over one small document: every axis
// by binding pattern, the one-row answers of self and parent, the function
// application, literals against text nodes, the navigation to parent and
// element name, and the misuse of the axis iterators.
#include "access/AccessTestSupport.h"
#include "access/iterators/EmptyIterator.h"
#include "access/iterators/MatchAxisIterator.h"
#include "access/iterators/ParentIter.h"
#include "access/iterators/SiblingIter.h"
#include "objectbase/ValueTestSupport.h"

namespace tarno {

namespace {

using Rows = std::vector<std::string>;

// The layer of the XML configuration as far as navigation goes.
class DocumentAccess : public OMAccess {
 public:
  explicit DocumentAccess(OM* om) : OMAccess(om) {}
  void standsFor(const InternalName& node, const InternalName& literal) { recordAnnotatedLiteral(node, literal); }
};

}  // namespace

class AxisMatch : public AccessTest {
 protected:
  // doc holds the element b (book) with the children t1, t2 (title) and
  // a (author, attribute id "a1") and the non-element link note -> x; the
  // text node n1 below t1 stands for "T1".
  AxisMatch() {
    MemoryManager::release(access);
    docs = new DocumentAccess(om);
    access = docs;
    for (const char* name : {"doc", "b", "t1", "t2", "a", "n1", "x"}) obj(name);
    om->initializeObject(FSymbol::textMethod, InternalName::textMethod);
    for (const char* tag : {"book", "title", "author"}) access->insert(obj(tag), InternalName::SGMLtag, InhMember);
    access->insert(InternalName::textMethod, InternalName::textMethod, InhMember);
    element("doc", "book", "b");
    element("b", "title", "t1");
    element("b", "title", "t2");
    element("b", "author", "a");
    fact("b", "note", "x", MtSet);
    access->insertProp(obj("a"), obj("id"), nullptr, 0, MtAttr, str("a1"));
    access->insertProp(obj("t1"), InternalName::textMethod, nullptr, 0, MtSet, obj("n1"));
    access->insert(obj("n1"), obj("t1"), InhParent);
    docs->standsFor(obj("n1"), str("T1"));
  }
  void element(const std::string& parent, const std::string& tag, const std::string& node) {
    fact(parent, tag, node, MtSet);
    access->insert(obj(node), obj(parent), InhParent);
    access->insert(obj(node), obj(tag), InhMember);
  }
  InternalName at(const std::string& name) {
    if (name.empty()) return unbound;
    if (name == "text()") return InternalName::textMethod;
    if (name.front() == '"') return str(name.substr(1, name.size() - 2));
    return obj(name);
  }
  Rows along(Axis axis, const std::string& host, const std::string& method, const std::string& result,
             MethodType type = MtSet) {
    InternalName pattern[3] = {at(host), at(method), at(result)};
    return rows(access->match(type, axis, pattern, 3, nullptr));
  }
  DocumentAccess* docs;
};

TEST_F(AxisMatch, RowsPerAxisAndBindingPattern) {
  struct Case {
    const char* what;
    Axis axis;
    const char* host;
    const char* method;
    const char* result;
    Rows expected;
  };
  const std::vector<Case> cases = {
      {"child by name", ChildAxis, "b", "title", "", {"b,title,t1", "b,title,t2"}},
      {"child, any element name", ChildAxis, "b", "", "", {"b,title,t1", "b,title,t2", "b,author,a"}},
      {"child, result bound", ChildAxis, "b", "title", "t2", {"b,title,t2"}},
      {"child, no element name", ChildAxis, "b", "note", "", {}},
      {"child, host free", ChildAxis, "", "author", "", {"b,author,a"}},
      {"text child", ChildAxis, "t1", "text()", "", {"t1,text(),n1"}},
      {"text child by its literal", ChildAxis, "t1", "text()", "\"T1\"", {"t1,text(),\"T1\""}},
      {"text child, another literal", ChildAxis, "t1", "text()", "\"T2\"", {}},
      {"descendant by name", DescendantAxis, "doc", "title", "", {"doc,title,t1", "doc,title,t2"}},
      {"descendant, any", DescendantAxis, "b", "", "", {"b,title,t1", "b,title,t2", "b,author,a", "b,text(),n1"}},
      {"descendant, never the host", DescendantAxis, "b", "book", "", {}},
      {"ancestor, the document has no name", AncestorAxis, "t1", "", "", {"t1,book,b"}},
      {"ancestor by name", AncestorAxis, "n1", "title", "", {"n1,title,t1"}},
      {"parent", ParentAxis, "t1", "", "", {"t1,book,b"}},
      {"parent by its name", ParentAxis, "t1", "book", "", {"t1,book,b"}},
      {"parent by another name", ParentAxis, "t1", "title", "", {}},
      {"parent, result another object", ParentAxis, "t1", "", "doc", {}},
      {"parent without a name: a row without one", ParentAxis, "b", "", "", {"b,,doc"}},
      {"parent without a name, method bound", ParentAxis, "b", "book", "", {}},
      {"parent of the document", ParentAxis, "doc", "", "", {}},
      {"parent, host free", ParentAxis, "", "book", "", {"t1,book,b", "t2,book,b", "a,book,b"}},
      {"parent, host free, text", ParentAxis, "", "title", "", {"n1,title,t1"}},
      {"sibling", SiblingAxis, "t1", "", "", {"t1,title,t2", "t1,author,a"}},
      {"sibling by name", SiblingAxis, "t2", "title", "", {"t2,title,t1"}},
      {"sibling of the root", SiblingAxis, "b", "", "", {}},
      {"attribute", AttributeAxis, "a", "id", "", {"a,id,\"a1\""}},
      {"attribute by value", AttributeAxis, "a", "id", "\"a1\"", {"a,id,\"a1\""}},
      {"self", SelfAxis, "b", "self", "", {"b,self,b"}},
      {"self of a text node by its literal", SelfAxis, "n1", "self", "\"T1\"", {"n1,self,\"T1\""}},
      {"self, result another object", SelfAxis, "b", "self", "a", {}},
      {"self of a free host is the result", SelfAxis, "", "self", "a", {"a,self,a"}},
      {"self with host and result free", SelfAxis, "", "self", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportWatch reports;
    EXPECT_EQ(along(c.axis, c.host, c.method, c.result), c.expected);
    EXPECT_TRUE(reports.quiet()) << reports.lastId();
  }
}

// The self axis re-aims an iterator of its own class from node to node and
// replaces one of another class.
TEST_F(AxisMatch, SelfRowsReaimThePreviousIterator) {
  InternalName b[3] = {obj("b"), obj("self"), unbound};
  InternalName n1[3] = {obj("n1"), obj("self"), str("T1")};
  InternalName other[3] = {obj("b"), obj("self"), obj("a")};
  Iterator* self = access->match(MtSet, SelfAxis, b, 3, nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(access->match(MtSet, SelfAxis, n1, 3, self), self);
  ASSERT_TRUE(self->first());
  EXPECT_EQ(self->atColumn(1), obj("n1"));
  EXPECT_EQ(self->atColumn(3), str("T1"));
  EXPECT_FALSE(self->next());
  EXPECT_EQ(access->match(MtSet, SelfAxis, other, 3, self), self);
  EXPECT_FALSE(self->first());
  EXPECT_EQ(rows(access->match(MtSet, SelfAxis, b, 3, new EmptyIterator())), (Rows{"b,self,b"}));
  MemoryManager::release(self);
}

// Walks with a bound element name take the members of its subclasses; a
// walk down from the document lists the class's members once, other walks
// look at each node met; a node with two parent links is named by the last
// parent that holds it under an element name.
TEST_F(AxisMatch, WalksByClassThroughSubclassesAndOwnParents) {
  for (const char* tag : {"novel", "subtitle"}) access->insert(obj(tag), InternalName::SGMLtag, InhMember);
  access->insert(obj("novel"), obj("book"), InhSubclass);
  access->insert(obj("subtitle"), obj("title"), InhSubclass);
  element("doc", "novel", "b2");
  element("b", "subtitle", "t3");
  access->insert(obj("lone"), obj("book"), InhMember);
  element("b", "author", "s");
  element("b2", "title", "s");
  struct Case {
    const char* what;
    Axis axis;
    const char* host;
    const char* method;
    Rows expected;
  };
  const std::vector<Case> cases = {
      {"from the document, members of a subclass, none outside", DescendantAxis, "doc", "book",
       {"doc,book,b", "doc,book,b2"}},
      {"below an element, members of a subclass", DescendantAxis, "b", "title",
       {"b,title,t1", "b,title,t2", "b,title,t3", "b,title,s"}},
      {"any element name", DescendantAxis, "doc", "",
       {"doc,book,b", "doc,title,t1", "doc,title,t2", "doc,author,a", "doc,text(),n1", "doc,novel,b2",
        "doc,subtitle,t3", "doc,title,s"}},
      {"ancestors by a superclass", AncestorAxis, "s", "book", {"s,book,b", "s,book,b2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(along(c.axis, c.host, c.method, ""), c.expected);
  }
}

// A walk down from a node without parent by an element name reads the
// name's members: a member is a row when its parent links lead up to the
// host (over any number of levels, through a second parent, not around a
// cycle) and a parent holds it under an element name, whichever. A walk from
// an element, which looks at each node below it, agrees.
TEST_F(AxisMatch, WalkFromTheTopByNameKeepsTheMembersBelowTheHost) {
  element("t2", "book", "d1");
  element("d1", "book", "d2");
  element("doc2", "book", "b3");
  element("b", "author", "b4");
  access->insert(obj("b4"), obj("book"), InhMember);
  element("b", "book", "m");
  element("doc2", "book", "m");
  access->insert(obj("o"), obj("b"), InhParent);
  access->insert(obj("o"), obj("book"), InhMember);
  element("c2", "book", "c1");
  element("c1", "book", "c2");
  element("c2", "book", "c3");
  struct Case {
    const char* what;
    const char* host;
    const char* result;
    Rows expected;
  };
  const std::vector<Case> cases = {
      {"members below, not those of another document, unnamed or on a cycle", "doc", "",
       {"doc,book,b", "doc,book,d1", "doc,book,d2", "doc,book,b4", "doc,book,m"}},
      {"the other document, one of two parents", "doc2", "", {"doc2,book,b3", "doc2,book,m"}},
      {"result bound", "doc", "d2", {"doc,book,d2"}},
      {"result bound outside the host", "doc", "b3", {}},
      {"from an element", "b", "", {"b,book,d1", "b,book,d2", "b,book,b4", "b,book,m"}},
  };
  // Rows read from the parents' sets, then, once an inheritable set value
  // is declared somewhere, member by member.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) fact("shelf", "spare", "x", MtSetInherit);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (round ? ", member by member" : ""));
      EXPECT_EQ(along(DescendantAxis, c.host, "book", c.result), c.expected);
    }
  }
}

TEST_F(AxisMatch, ArrowsAndAtomsThatIgnoreTheAxis) {
  // The attribute axis reads "@->>" whatever the arrow; "->" facts are read
  // with their own arrow along the child axis.
  EXPECT_EQ(along(AttributeAxis, "a", "id", "", MtFunc), Rows{"a,id,\"a1\""});
  fact("t2", "title", "t1");
  EXPECT_EQ(along(ChildAxis, "t2", "title", "", MtFunc), Rows{"t2,title,t1"});
  // Signature and inheritable set atoms are plain atoms.
  fact("b", "note", "t1", MtSetInherit);
  const Rows inheritable = along(ChildAxis, "b", "note", "", MtSetInherit);
  ASSERT_EQ(inheritable.size(), 1u);
  EXPECT_EQ(inheritable[0].substr(0, 7), "b,note,");
}

TEST_F(AxisMatch, FunctionApplication) {
  ReportWatch reports;
  // text() reads the element's "->>" values of the text method, not those
  // of a method named text.
  fact("t1", "text", "x", MtSet);
  for (const char* host : {"t1", ""})
    for (const char* function : {"text", "text()"}) {
      // One row holding the set of texts, as the plain "->>" match gives it.
      const Rows texts = along(FuncApplAxis, host, function, "", MtFunc);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].substr(0, 10), "t1,text(),");
    }
  EXPECT_EQ(along(FuncApplAxis, "t2", "text", ""), Rows{});
  EXPECT_TRUE(reports.quiet());
  InternalName pattern[3] = {obj("t1"), obj("upper"), unbound};
  EXPECT_EQ(access->match(MtSet, FuncApplAxis, pattern, 3, nullptr), nullptr);
  EXPECT_EQ(reports.lastId(), "Function not implemented");
  EXPECT_EQ(reports.lastNumber(), 204);
  pattern[1] = unbound;
  EXPECT_EQ(access->match(MtSet, FuncApplAxis, pattern, 3, nullptr), nullptr);
  EXPECT_EQ(reports.lastId(), "Variable not allowed at function application");
}

TEST_F(AxisMatch, ParentAndElementName) {
  EXPECT_EQ(text(access->getMyParent(obj("n1"))), "t1");
  EXPECT_EQ(access->getMyTag(obj("n1")), InternalName::textMethod);
  EXPECT_EQ(text(access->getMyTag(obj("t2"))), "title");
  EXPECT_EQ(access->getMyParent(obj("doc")), unbound);
  EXPECT_EQ(access->getMyTag(obj("x")), unbound);
  // A parent link that no child fact backs names no parent.
  access->insert(obj("x"), obj("b"), InhParent);
  EXPECT_EQ(access->getMyParent(obj("x")), unbound);
}

TEST_F(AxisMatch, CyclicParentLinksEnd) {
  element("t1", "book", "b");
  EXPECT_EQ(along(DescendantAxis, "t2", "", "", MtSet), Rows{});
  EXPECT_FALSE(along(AncestorAxis, "t1", "", "", MtSet).empty());
}

TEST_F(AxisMatch, MisusedIterators) {
  ReportWatch reports;
  InternalName pattern[3] = {obj("b"), obj("title"), unbound};
  Iterator* rows = access->match(MtSet, ChildAxis, pattern, 3, nullptr);
  ASSERT_TRUE(rows->first());
  EXPECT_TRUE(rows->isA(MatchAxisIterator::ClassName));
  EXPECT_FALSE(rows->isA("Iterator"));
  for (int column : {0, 4}) {
    reports.clear();
    EXPECT_EQ(rows->atColumn(column), unbound);
    EXPECT_TRUE(reports.saw(MatchAxisIterator::InvalidUse));
  }
  MemoryManager::release(rows);

  reports.clear();
  ParentIter parents(pattern, 3, access);
  ASSERT_TRUE(parents.first());
  EXPECT_EQ(parents.atColumn(4), unbound);
  EXPECT_TRUE(reports.quiet());

  ParentIter noParents(pattern, 3, nullptr);
  EXPECT_EQ(noParents.first(), 0);
  EXPECT_TRUE(reports.saw(ParentIter::InvalidInit));
  SiblingIter noSiblings(pattern, 3, nullptr);
  EXPECT_EQ(noSiblings.first(), 0);
  EXPECT_TRUE(reports.saw(SiblingIter::InvalidInit));
}

}  // namespace tarno
