// Walks down from root by element name read the elements the document store
// noted per document: their rows must be those of the walks from each
// document below root, in identifier order, whatever happened to the object
// base since the documents were stored.
#include <algorithm>

#include "xml/web/XMLTestSupport.h"

using namespace tarno;

namespace {

class ElementIndexTest : public XMLFetchTest {
 protected:
  // The nodes reached from host along the descendant axis by `name`.
  std::vector<InternalName> below(const InternalName& host, const std::string& name) {
    InternalName pattern[3] = {host, obj(name), InternalName::UndefinedObject};
    std::vector<InternalName> nodes;
    Iterator* rows = xml->match(MtSet, DescendantAxis, pattern, 3, nullptr);
    if (!rows) return nodes;
    int more = rows->first();
    known = rows->knownRowCount();
    for (; more; more = rows->next()) {
      EXPECT_EQ(rows->atColumn(1), host);
      EXPECT_EQ(rows->atColumn(2), obj(name));
      nodes.push_back(rows->atColumn(3));
    }
    MemoryManager::release(rows);
    // A count the walk knows ahead is as many rows as it gives at least.
    if (known) EXPECT_GE(known, nodes.size());
    return nodes;
  }
  // What the walks from each document give, merged in identifier order.
  std::vector<InternalName> belowEach(const std::vector<InternalName>& documents, const std::string& name) {
    std::vector<InternalName> nodes;
    for (const InternalName& d : documents) {
      const std::vector<InternalName> found = below(d, name);
      nodes.insert(nodes.end(), found.begin(), found.end());
    }
    std::sort(nodes.begin(), nodes.end(), [](const InternalName& a, const InternalName& b) { return a.comp(b) < 0; });
    return nodes;
  }
  void load(const std::string& fileName, const std::string& content, const InternalName& d) {
    request(file(fileName, content), {InternalName::xml}, d);
  }
  // root//name answers as the walks from the documents, for every name.
  void expectWalksAgree(const std::vector<InternalName>& documents, std::size_t expectedBooks) {
    for (const char* name : {"book", "title", "part", "shelf", "note"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(below(InternalName::rootSym, name), belowEach(documents, name));
    }
    EXPECT_EQ(below(InternalName::rootSym, "book").size(), expectedBooks);
  }
  std::size_t known = 0;  // the row count the latest walk knew ahead

  // Books nested in books and parts in parts, so that an element is stored
  // (after its content) later than the elements of its name inside it.
  const std::string first =
      "<shelf><book><title>A</title><part><part>p</part></part></book>"
      "<book><book><title>B</title></book><note>n</note></book><shelf><book/></shelf></shelf>";
  const std::string second = "<shelf><book><title>C</title></book><part/></shelf>";
};

TEST_F(ElementIndexTest, WalksFromRootAgreeWithWalksFromEachDocument) {
  const InternalName d1 = obj("d1"), d2 = obj("d2");
  load("one.xml", first, d1);
  expectWalksAgree({d1}, 4);
  // Those rows are the noted books, known ahead of the walk.
  EXPECT_EQ(known, 4u);
  load("two.xml", second, d2);
  expectWalksAgree({d1, d2}, 5);
  EXPECT_EQ(known, 5u);

  // A book that no document stored: one hung below a stored element along the
  // child axis, and one below nothing, which root does not reach.
  const InternalName shelf = below(d2, "shelf").front();
  xml->insertProp(shelf, obj("book"), nullptr, 0, MtSet, ChildAxis, obj("extra"));
  xml->insert(obj("stray"), obj("book"), InhMember);
  expectWalksAgree({d1, d2}, 6);
  EXPECT_EQ(below(InternalName::rootSym, "book").back(), obj("extra"));
}

TEST_F(ElementIndexTest, ClearsAndMergesLeaveNoStaleRows) {
  const InternalName d1 = obj("d1");
  load("one.xml", first, d1);
  ASSERT_EQ(below(InternalName::rootSym, "book").size(), 4u);

  // Forgetting the derived facts empties the base; identifiers start again.
  xml->clear();
  EXPECT_TRUE(below(InternalName::rootSym, "book").empty());
  const InternalName d2 = obj("d2");
  load("two.xml", second, d2);
  expectWalksAgree({d2}, 1);

  // Two stored books made one: the merged object stands for both.
  load("one.xml", first, d1);
  const std::vector<InternalName> books = below(d1, "book");
  ASSERT_EQ(books.size(), 4u);
  int changed = 0;
  xml->makeEqual(books[0], books[1], changed);
  xml->makeEqual();
  expectWalksAgree({d1, d2}, 4);
}

}  // namespace
