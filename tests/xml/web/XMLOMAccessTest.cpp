// The document configuration's access layer: its active methods and the
// parse modes they choose, the fetch of local documents and DTDs without
// metadata facts, exports, and the class objects of both layers.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "xml/web/DOMOMAccess.h"
#include "xml/web/XMLTestSupport.h"

namespace tarno {
namespace {

namespace fs = std::filesystem;

// These tests insert facts into the document layer and watch what the layer does with them. A
// parse fact on a url, or a url membership added to a stored parse fact, reaches the accessWeb
// override of the recording layer, which notes the request and returns 1. With the fetching
// fixture the override also passes the request on to the real fetch, and the tests then read the
// stored document back through matches and values. Export tests look at the written files instead.
// The inserted order of membership and parse fact decides which insertion starts the fetch, so it
// matters in each test.
const char* const Mode6 = "references 1 named 1 parentLink 1";
// Both texts must keep the wording and flag order in which requests() ends its lines, since whole
// lines are compared.
const char* const Plain = "references 0 named 0 parentLink 0";

// One row of the table: args become objects through obj(), and expected holds only the middle of a
// request line, to which the loop adds host, document and flags.
struct ActiveCase {
  const char* label;
  std::vector<const char*> args;
  bool url;              // the host is a url when the fact is inserted
  const char* expected;  // "" when nothing is fetched
};

TEST_F(XMLTest, ParseFactsOnUrlsChooseTheirMode) {
  const ActiveCase cases[] = {
      {"xml", {"xml"}, true, "mode 6 prefix []"},
      {"xml with prefix", {"xml", "f"}, true, "mode 6 prefix f"},
      {"dtd", {"dtd"}, true, "mode 2 prefix []"},
      {"dtd with prefix", {"dtd", "f"}, true, "mode 2 prefix f"},
      {"prolog on a url", {"prolog"}, true, ""},
      {"html", {"html"}, true, ""},
      {"no argument", {}, true, ""},
      {"three arguments", {"xml", "a", "b"}, true, ""},
      {"not a url", {"xml"}, false, ""},
  };
  // The loop must bind by reference, because the host below is numbered from the address of c
  // within the table.
  for (const ActiveCase& c : cases) {
    SCOPED_TRACE(c.label);
    // One layer serves all rows, so requests of the row before would otherwise be compared again.
    xml->requests.clear();
    // A host of its own for each row, file:/0 for the first and file:/8 for the last, so that a
    // url membership from an earlier row cannot reach "not a url".
    const InternalName host = str("file:/" + std::to_string(&c - cases));
    if (c.url) xml->insert(host, InternalName::url, InhMember);
    std::vector<InternalName> args;
    for (const char* a : c.args) args.push_back(obj(a));
    const InternalName doc = obj("d");
    // The insertion answers 1 for every row, fetched or not; only the recorded requests tell the
    // rows apart.
    EXPECT_EQ(xml->insertProp(host, InternalName::parse, args.data(), static_cast<int>(args.size()), MtFunc, doc), 1);
    std::vector<std::string> expected;
    // An empty text leaves the list empty, so a single unwanted request fails the row. For "dtd
    // with prefix" the line is the host's text followed by " d: mode 2 prefix f" and the Plain
    // flags.
    if (*c.expected)
      expected.push_back(text(host) + " d: " + c.expected + " " + (std::string(c.expected).find("mode 6") == 0 ? Mode6 : Plain));
    EXPECT_EQ(requests(), expected);
  }
}

// Four parse facts are stored while the host is no url yet; the membership then yields three
// requests, and "xf" is the one left out.
TEST_F(XMLTest, BecomingAUrlFetchesStoredPrologDtdAndXmlButNotXmlWithPrefix) {
  const InternalName host = str("file:/a.xml");
  const struct {
    std::vector<InternalName> args;
    const char* doc;
  } stored[] = {
      {{InternalName::prolog}, "p"},
      {{InternalName::xml, obj("f")}, "xf"},
      {{InternalName::dtd, obj("f")}, "df"},
      {{InternalName::xml}, "x"},
  };
  for (const auto& s : stored) {
    // The table is const, so its arguments are copied into a vector whose data() is writable.
    std::vector<InternalName> args = s.args;
    xml->insertProp(host, InternalName::parse, args.data(), static_cast<int>(args.size()), MtFunc, obj(s.doc));
  }
  // Checked before the membership is inserted, so that all requests seen below stem from it.
  EXPECT_TRUE(xml->requests.empty());
  xml->insert(host, InternalName::url, InhMember);
  std::vector<std::string> modes;
  for (const RecordingWebAccess::Request& r : xml->requests)
    modes.push_back(text(r.doc) + " " + std::to_string(r.spec.mode) + " " + text(r.spec.prefix));
  // One-argument facts first, in the order of the match (by argument);
  // then dtd with prefix.
  EXPECT_EQ(modes, (std::vector<std::string>{"x 6 []", "p 1 []", "df 2 f"}));
}

// Here the caller supplies no document: insertPath fills doc, and the request must carry that same
// object.
TEST_F(XMLTest, ActivePathsAlongNoAxisFetchToo) {
  const InternalName host = str("file:/b.xml");
  xml->insert(host, InternalName::url, InhMember);
  InternalName args[1] = {InternalName::xml}, doc;
  EXPECT_EQ(xml->insertPath(host, InternalName::parse, args, 1, MtFunc, NoAxis, doc), 1);
  ASSERT_EQ(xml->requests.size(), 1u);
  EXPECT_EQ(xml->requests[0].doc, doc);
  EXPECT_EQ(xml->requests[0].spec.mode, 6);
}

// ---------------------------------------------------------------------------
// Fetching local files

TEST_F(XMLFetchTest, AnXmlDocumentIsStoredBelowRootWithItsClassOnly) {
  const InternalName u = file("b.xml", "<book><title>T1</title><author id=\"a1\">Ann</author></book>");
  const InternalName d = obj("d");
  request(u, {InternalName::xml}, d);
  EXPECT_TRUE(holds(d, obj("xmldoc"), InhMember));
  EXPECT_TRUE(holds(obj("xmldoc"), obj("webdoc"), InhSubclass));
  EXPECT_TRUE(noMetadata(d));
  EXPECT_TRUE(holds(obj("book"), InternalName::SGMLtag, InhMember));
  // An undefined object leaves the first place open, so this counts all tags: book, title and
  // author.
  EXPECT_EQ(column1(xml->match(InternalName::UndefinedObject, InternalName::SGMLtag, InhMember, nullptr)).size(), 3u);
  const std::vector<InternalName> books = values(d, obj("book"), MtSet);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(xml->getMyParent(books[0]), d);
  // The pattern starts at the root, yet title lies inside book: the descendant axis has to bridge
  // the levels between. The single row's third column is the text.
  InternalName titles[3] = {InternalName::rootSym, obj("title"), InternalName::UndefinedObject};
  Iterator* rows = xml->match(MtSet, DescendantAxis, titles, 3, nullptr);
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(rows->first());
  EXPECT_EQ(xml->resolveAnnotatedLiteral(rows->atColumn(3)), str("T1"));
  EXPECT_FALSE(rows->next());
  MemoryManager::release(rows);

  // The same document object is not fetched again.
  const int fetched = xml->giveFetchCount();
  // Called directly, without a new fact; the answer 0 and the unchanged count show that the
  // repeated request was turned down.
  EXPECT_EQ(xml->accessWeb(u, ParseModeSpec{.mode = 6}, d), 0);
  EXPECT_EQ(xml->giveFetchCount(), fetched);
}

TEST_F(XMLFetchTest, AMissingFileLeavesAnErrorAndNoClass) {
  const InternalName u = str("file:" + directory.dir + "/none.xml"), d = obj("d");
  request(u, {InternalName::xml}, d);
  EXPECT_EQ(values(d, obj("error"), MtSet), std::vector<InternalName>{str("no such file")});
  EXPECT_FALSE(holds(d, obj("xmldoc"), InhMember));
  EXPECT_TRUE(noMetadata(d));
}

TEST_F(XMLFetchTest, DtdsBecomeSignaturesAndPrologsWebdocs) {
  const InternalName u = file("b.dtd",
                              "<!ELEMENT book (title, author)>\n<!ELEMENT title (#PCDATA)>\n"
                              "<!ELEMENT author (#PCDATA)>\n<!ATTLIST author id ID #REQUIRED>\n");
  const InternalName d = obj("d");
  testing::Capture debug(debugChannel);
  request(u, {InternalName::dtd}, d);
  EXPECT_TRUE(holds(d, obj("dtddoc"), InhMember));
  EXPECT_TRUE(holds(obj("dtddoc"), obj("webdoc"), InhSubclass));
  EXPECT_TRUE(noMetadata(d));
  // Either kind of signature is accepted; this fails only when book has neither for title.
  EXPECT_FALSE(values(obj("book"), obj("title"), MtFuncSig).empty() &&
               values(obj("book"), obj("title"), MtSetSig).empty());

  const InternalName p = file("p.xml", "<!DOCTYPE book SYSTEM \"b.dtd\"><book/>"), e = obj("e");
  // The reverse of request(): the fact is stored first, so the url membership starts the fetch.
  // The DTD it names was written to the same directory above.
  InternalName prolog[1] = {InternalName::prolog};
  xml->insertProp(p, InternalName::parse, prolog, 1, MtFunc, e);
  xml->insert(p, InternalName::url, InhMember);
  EXPECT_TRUE(holds(e, obj("webdoc"), InhMember));
  EXPECT_FALSE(holds(e, obj("xmldoc"), InhMember));
}

// A node exports itself with export@(A, F) when F is a string.
TEST_F(XMLFetchTest, ANodeExportsItselfIntoTheFileItNames) {
  const InternalName dtd = file("b.dtd",
                                "<!ELEMENT book (title, author)>\n<!ELEMENT title (#PCDATA)>\n"
                                "<!ELEMENT author (#PCDATA)>\n<!ATTLIST author id ID #REQUIRED>\n");
  testing::Capture debug(debugChannel);
  // Fetched first under a document object of its own, so the declarations are in the base before
  // the book is stored.
  request(dtd, {InternalName::dtd}, obj("dd"));
  request(file("b.xml", "<book><title>T1</title><author id=\"a1\">Ann</author></book>"), {InternalName::xml},
          obj("d"));
  const std::vector<InternalName> books = values(obj("d"), obj("book"), MtSet);
  ASSERT_EQ(books.size(), 1u);
  const InternalName book = books[0], exportMethod = obj("export");
  const fs::path out = fs::path(directory.dir) / "out.xml";

  // Not a string, one argument, not a node: nothing is written.
  InternalName notString[2] = {obj("book"), obj("out")};
  InternalName one[1] = {str(out.string())};
  InternalName toFile[2] = {obj("book"), str(out.string())};
  // Each call breaks one condition: the file is an object instead of a string, the first argument
  // is missing, or the host is no stored node.
  xml->insertProp(book, exportMethod, notString, 2, MtFunc, obj("r1"));
  xml->insertProp(book, exportMethod, one, 1, MtFunc, obj("r2"));
  xml->insertProp(obj("plain"), exportMethod, toFile, 2, MtFunc, obj("r3"));
  EXPECT_FALSE(fs::exists(out));
  // The test runs inside its directory, so a file named after the object "out" would appear here.
  EXPECT_FALSE(fs::exists(fs::path(directory.dir) / "out"));

  InternalName result;
  EXPECT_EQ(xml->insertPath(book, exportMethod, toFile, 2, MtFunc, NoAxis, result), 1);
  const std::string written = readFile(out);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // file begins with the declaration.
  EXPECT_EQ(written.rfind("<?xml", 0), 0u) << written;
  // The id was read with double quotes and is written with single ones.
  for (const char* part : {"<!DOCTYPE book", "<book", "<title", "T1", "<author", "id='a1'", "Ann", "</book>"})
    EXPECT_NE(written.find(part), std::string::npos) << part << " in " << written;
  EXPECT_LT(written.find("<title"), written.find("<author"));
}

// ---------------------------------------------------------------------------
// Exports

TEST_F(XMLTest, FactExportsWriteTheirFileAndOtherModesNothing) {
  // Facts are exported where a signature declares them.
  xml->insert(obj("paul"), obj("person"), InhMember);
  // Without this signature the age of paul would not be exported.
  xml->insertProp(obj("person"), obj("age"), nullptr, 0, MtFuncSig, InternalName::NumericType);
  xml->insertProp(obj("paul"), obj("age"), nullptr, 0, MtFunc, integer(42));
  const fs::path facts = fs::path(directory.dir) / "facts.flp";
  xml->exportOM(FLogicOutput, facts.string(), "", "", "");
  EXPECT_NE(readFile(facts).find("paul"), std::string::npos);

  // Stored documents are written as XML, the whole base or one element.
  InternalName lib;
  xml->insertPath(obj("doc"), obj("lib"), nullptr, 0, MtSet, ChildAxis, lib);
  xml->insertProp(lib, obj("name"), nullptr, 0, MtSet, ChildAxis, str("L"));
  const fs::path element = fs::path(directory.dir) / "element.xml";
  std::string name;
  // The element is chosen by its name as text, so the object that insertPath made is turned into a
  // string first.
  om->makeString(lib, name, 0, 0);
  xml->exportOM(ElementOutput, element.string(), "lib", "", name);
  EXPECT_NE(readFile(element).find("<lib"), std::string::npos) << readFile(element);

  const fs::path other = fs::path(directory.dir) / "other";
  // Must be in place before the export, or the empty text below would prove nothing.
  testing::Capture debug(debugChannel);
  xml->exportOM(static_cast<OutputMode>(7), other.string(), "", "", "");
  EXPECT_FALSE(fs::exists(other));
  EXPECT_EQ(debug.text(), "");
  EXPECT_TRUE(reports.quiet());
}

// ---------------------------------------------------------------------------
// The layers and their class objects

TEST_F(XMLTest, ClassObjectsMakeEitherLayer) {
  checkLayerClassObject<XMLOMAccessMeta>(om, "XMLOMAccess",
                                         {"XMLOMAccess", "WebOMAccess", "OMAccess", "FLSysObject"});
  checkLayerClassObject<DOMOMAccessMeta>(
      om, "DOMOMAccess", {"DOMOMAccess", "XMLOMAccess", "WebOMAccess", "OMAccess", "FLSysObject"});
  // The relation runs one way: the DOM layer counts as an XMLOMAccess, but not the reverse, and an
  // instance does not answer to its class object's name.
  EXPECT_FALSE(xml->isA("DOMOMAccess"));
  EXPECT_FALSE(xml->isA("XMLOMAccessMeta"));
}

}  // namespace
}  // namespace tarno
