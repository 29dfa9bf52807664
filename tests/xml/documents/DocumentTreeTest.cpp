// The handler's work between reading a document and storing it: the tag file
// and table, the HTML specials and the absolute urls of links.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/ErrorHandler.h"
#include "xml/documents/IgnoreTable.h"
#include "xml/sgml/NsgmlHandler.h"
#include "xml/web/WebTestSupport.h"

namespace tarno {
namespace {

// Restores the process-wide flag defaults around each test.
class DefaultFlags {
 public:
  DefaultFlags() { reset(); }
  ~DefaultFlags() { reset(); }
  static void reset() {
    SGMLTreeElem::set_others('+');
    SGMLTreeAttr::set_others('+');
  }
};

class DocumentTreeTest : public WebTest {
 protected:
  DocumentTreeTest() : handler(web->giveSgmlHandler()) {
    doc = obj("d");
    handler->setDocument(doc, "http:", "//h.org", "/a/b/page.html");
  }

  // Whether d[method@(args) ->> value] holds.
  bool hasMember(const std::string& method, std::vector<InternalName> args, const InternalName& value) {
    std::vector<InternalName> pattern{doc, obj(method)};
    pattern.insert(pattern.end(), args.begin(), args.end());
    pattern.push_back(value);
    Iterator* it = web->match(MtSet, pattern.data(), static_cast<int>(pattern.size()), nullptr);
    const bool found = it && it->first();
    MemoryManager::release(it);
    return found;
  }

  std::string newUrl(std::string link) { return text(handler->createNewUrl(link)); }

  void writeTagFile(const std::string& content) { std::ofstream("tags.txt", std::ios::binary) << content; }

  DefaultFlags flags;
  NsgmlHandler* handler;
  InternalName doc;
};

// <e a="1" b="2"><f/>text<g c="3"/></e> with names as the reader folds them.
SGMLTreeElem* sampleTree() {
  auto* e = new SGMLTreeElem("", "");
  e->set_name("e");
  e->add_attribute("a", "CDATA", "1");
  e->add_attribute("B", "CDATA", "2");
  auto* f = new SGMLTreeElem("", "");
  f->set_name("F");
  e->add_child(f);
  e->add_string("text");
  auto* g = new SGMLTreeElem("", "");
  g->set_name("g");
  g->add_attribute("c", "CDATA", "3");
  e->add_child(g);
  return e;
}

// The flags of the tree in document order: "e+ a+ b+ f+ g+ c+".
std::string flagsOf(SGMLTreeElem* elem) {
  std::string out = elem->get_name() + elem->get_how();
  for (SGMLTreeAttr* attr : elem->getAttributes()) out += " " + attr->get_name() + attr->get_how();
  for (SGMLTreeElem* child : elem->getChildren())
    if (!child->get_name().empty()) out += " " + flagsOf(child);
  return out;
}

struct TagCase {
  const char* file;
  const char* flags;  // after the tag file applied to the sample tree
};

TEST_F(DocumentTreeTest, TagFilesSetTheFlagsOfElementsAndAttributes) {
  const TagCase cases[] = {
      {"", "e+ a+ b+ f+ g+ c+"},
      {"-f\n!g\n", "e+ a+ b+ f- g! c+"},
      // Names fold on both sides; the last entry for a name wins.
      {"!F\n-f\n!E:B\n", "e+ a+ b! f- g+ c+"},
      {"# comment\n!g", "e+ a+ b+ f+ g! c+"},
      // Only the first colon splits: element g, attribute c_x.
      {"!g:c:x\n!g:c\n", "e+ a+ b+ f+ g+ c!"},
      // A carriage return belongs to the name, which then matches nothing.
      {"!f\r\n!g\r\n", "e+ a+ b+ f+ g+ c+"},
      // A line of only a flag names the empty element.
      {"!\n", "e+ a+ b+ f+ g+ c+"},
  };
  for (const TagCase& c : cases) {
    DefaultFlags::reset();
    writeTagFile(c.file);
    handler->loadIgnoreTable("tags.txt");
    SGMLTreeElem* tree = sampleTree();
    handler->remove_ignores(tree);
    EXPECT_EQ(flagsOf(tree), c.flags) << c.file;
    MemoryManager::release(tree);
  }
}

TEST_F(DocumentTreeTest, OthersLineSetsTheDefaultsOfLaterNodes) {
  writeTagFile("-<OTHERS>\n+p\n");
  handler->loadIgnoreTable("tags.txt");
  EXPECT_EQ(SGMLTreeElem::give_others(), '-');
  EXPECT_EQ(SGMLTreeAttr::give_others(), '-');
  SGMLTreeElem* tree = sampleTree();
  auto* p = new SGMLTreeElem("", "");
  p->set_name("P");
  p->add_attribute("x", "CDATA", "y");
  tree->add_child(p);
  handler->remove_ignores(tree);
  EXPECT_EQ(flagsOf(tree), "e- a- b- f- g- c- p+ x-");
  MemoryManager::release(tree);
  // "<<OTHERS>" in other letters is an element entry.
  writeTagFile("!<others>\n");
  handler->loadIgnoreTable("tags.txt");
  EXPECT_EQ(SGMLTreeElem::give_others(), '-');
  EXPECT_EQ(handler->giveIgnoreTable()->elementFlag("_others_"), '!');
}

TEST_F(DocumentTreeTest, MissingTagFileIsReportedAndLeavesAnEmptyTable) {
  SGMLTreeElem::set_others('!');
  handler->loadIgnoreTable("/t/nope.txt");
  EXPECT_EQ(CentralErrorHandler.Actual().giveId(), "FileError");
  EXPECT_EQ(CentralErrorHandler.Actual().giveMessage(), "/t/nope.txt: No such (tag) file ");
  ASSERT_NE(handler->giveIgnoreTable(), nullptr);
  EXPECT_EQ(handler->giveIgnoreTable()->getElemList().size(), 0);
  // The earlier default stays in force.
  EXPECT_EQ(SGMLTreeElem::give_others(), '!');
}

TEST_F(DocumentTreeTest, RemoveIgnoresReachesTheDeepestLevel) {
  writeTagFile("!leaf\n");
  handler->loadIgnoreTable("tags.txt");
  auto* top = new SGMLTreeElem("", "");
  top->set_name("n");
  SGMLTreeElem* at = top;
  for (unsigned depth = 1; depth < NsgmlHandler::MaxDepth; ++depth) {
    auto* child = new SGMLTreeElem("", "");
    child->set_name(depth + 1 == NsgmlHandler::MaxDepth ? "leaf" : "n");
    at->add_child(child);
    at = child;
  }
  handler->remove_ignores(top);
  EXPECT_EQ(at->get_how(), '!');
  MemoryManager::release(top);
}

TEST_F(DocumentTreeTest, HtmlSpecialsBecomeFactsOfTheDocument) {
  // <html><title>Hello</title><address>a<b>b</b>c</address><p><a HREF="x.html">Go</a></p></html>
  auto element = [](const char* name) {
    auto* e = new SGMLTreeElem("", "");
    e->set_name(name);
    return e;
  };
  SGMLTreeElem* html = element("html");
  SGMLTreeElem* title = element("title");
  title->add_string("Hello");
  html->add_child(title);
  SGMLTreeElem* address = element("address");
  address->add_string("a");
  SGMLTreeElem* b = element("b");
  b->add_string("b");
  address->add_child(b);
  address->add_string("c");
  html->add_child(address);
  SGMLTreeElem* p = element("p");
  SGMLTreeElem* a = element("a");
  a->add_attribute("HREF", "CDATA", "x.html");
  a->add_string("Go");
  p->add_child(a);
  p->add_attribute("href", "CDATA", "#top");
  html->add_child(p);
  // A tag table applied later does not change what the specials see.
  handler->do_special_html(html);
  writeTagFile("!b\n");
  handler->loadIgnoreTable("tags.txt");
  handler->remove_ignores(html);
  MemoryManager::release(html);

  EXPECT_TRUE(hasMember("title", {}, str("Hello")));
  EXPECT_TRUE(hasMember("address", {}, str("abc")));
  EXPECT_FALSE(hasMember("address", {}, str("ac")));
  EXPECT_TRUE(hasMember("hrefs", {str("Go")}, str("http://h.org/a/b/x.html")));
  // The href of p: its link text is p's text.
  EXPECT_TRUE(hasMember("hrefs", {str("Go")}, str("http://h.org/a/b/page.html")));
  EXPECT_TRUE(holds(str("http://h.org/a/b/x.html"), InternalName::url, InhMember));
  EXPECT_TRUE(holds(str("http://h.org/a/b/page.html"), InternalName::url, InhMember));
}

struct LinkCase {
  const char* scheme;
  const char* host;
  const char* path;
  const char* link;
  const char* url;
};

TEST_F(DocumentTreeTest, LinksBecomeAbsoluteUrls) {
  const LinkCase cases[] = {
      {"http:", "//h.org", "/a/b/page.html", "x.html", "\"http://h.org/a/b/x.html\""},
      {"http:", "//h.org", "/a/b/page.html", "\"x.html\"", "\"http://h.org/a/b/x.html\""},
      {"http:", "//h.org", "/a/b/page.html", "/root.html", "\"http://h.org/root.html\""},
      {"http:", "//h.org", "/a/b/page.html", "#part", "\"http://h.org/a/b/page.html\""},
      {"http:", "//h.org", "/a/b/page.html", "", "\"http://h.org/a/b/page.html\""},
      {"http:", "//h.org", "/a/b/page.html", "http://o.org/z.html#f", "\"http://o.org/z.html\""},
      {"http:", "//h.org", "/a/b/page.html", "mailto:me@h.org", "\"mailto:me@h.org\""},
      {"http:", "//h.org", "/a/b/page.html", "../up.html", "\"http://h.org/a/up.html\""},
      {"http:", "//h.org", "/a/b/page.html", "ftp://f.org", "\"ftp://f.org\""},
      {"file:", "", "/t/dir/e.html", "x.html", "\"file:/t/dir/x.html\""},
      {"file:", "", "/t/dir/e.html", "sub/../y.html", "\"file:/t/dir/y.html\""},
      // A document named by a relative file: url: its links are relative to
      // its directory too.
      {"file:", "", "dir/e.html", "x.html", "\"file:dir/x.html\""},
      {"file:", "", "dir/e.html", "../y.html", "\"file:y.html\""},
      {"file:", "", "dir/e.html", "#top", "\"file:dir/e.html\""},
      {"file:", "", "e.html", "x.html", "\"file:x.html\""},
  };
  for (const LinkCase& c : cases) {
    handler->setDocument(doc, c.scheme, c.host, c.path);
    EXPECT_EQ(newUrl(c.link), c.url) << c.link;
  }
}

}  // namespace
}  // namespace tarno
