// What a document may make the parser do: open regular local files only
// (remote documents only the files they are allowed), write a bounded
// stream, nest to a bounded depth, and never write through a link at the
// ESIS file's place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "xml/sgml/SgmlTestSupport.h"

namespace tarno {
namespace {

class ParserSafetyTest : public SgmlTest {
 protected:
  // The text the entity `e`, named by `systemId`, gives inside brackets.
  std::string entityText(const std::string& systemId, bool remote) {
    esisOf("<!DOCTYPE r [<!ENTITY e SYSTEM \"" + systemId + "\">]><r>[&e;]</r>", "d.xml", remote);
    return treeText(tree);
  }
};

TEST_F(ParserSafetyTest, OnlyRegularFilesAreOpened) {
  writeFile("beside.txt", "local");
  ::mkfifo("fifo", 0600);
  // An entity starts with a record start.
  EXPECT_EQ(entityText("beside.txt", false), "(r \"[\\012local]\")");
  const char* refused[] = {"http://127.0.0.1:9/x", "<OSFD>0", "/dev/zero", "/dev/null", "fifo", ".", "/etc"};
  for (const char* systemId : refused) EXPECT_EQ(entityText(systemId, false), "(r \"[]\")") << systemId;
}

// A remote document reads nothing beside its own copy but the shipped
// declaration, the catalog file and what the catalog's entries name.
TEST_F(ParserSafetyTest, RemoteDocumentsReadOnlyAllowedFiles) {
  writeFile("beside.txt", "local");
  std::string absolute = dir + "/beside.txt";
  for (const std::string& systemId : {std::string("beside.txt"), absolute, std::string("../" + dir.substr(5) + "/beside.txt")})
    EXPECT_EQ(entityText(systemId, true), "(r \"[]\")") << systemId;
  writeFile("r.dtd", "<!ELEMENT r (#PCDATA)><!ATTLIST r a CDATA \"dflt\">");
  const char* doc = "<!DOCTYPE r PUBLIC \"-//T//DTD R//EN\" \"r.dtd\"><r>x</r>";
  EXPECT_EQ(esisOf(doc, "d.xml", true), "s r.dtd\np -//T//DTD R//EN\n!doctype r\n(r\n-x\n)r\n");
  handler->setDtdFile("\"-//T//DTD R//EN\"", "r.dtd");
  EXPECT_EQ(esisOf(doc, "d.xml", true), "s r.dtd\np -//T//DTD R//EN\n!doctype r\nAa CDATA dflt\n(r\n-x\n)r\nC\n");
}

TEST_F(ParserSafetyTest, ExpansionIsCancelledPastTheBound) {
  ReportCapture reports;
  std::string doc = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n";
  const char* names = "abcdefgh";
  for (int i = 1; i < 8; ++i) {
    doc += std::string("<!ENTITY ") + names[i] + " \"";
    for (int j = 0; j < 10; ++j) doc += std::string("&") + names[i - 1] + ";";
    doc += "\">\n";
  }
  doc += "]><r>&h;</r>";
  auto start = std::chrono::steady_clock::now();
  std::string esis = esisOf(doc);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_LT(esis.size(), 16 * doc.size() + (1u << 20) + (1u << 16));
  EXPECT_GT(esis.size(), 1u << 20);
  EXPECT_EQ(esis.substr(esis.size() - 1), "\n");
  EXPECT_EQ(esis.find("\nC\n"), std::string::npos);
  EXPECT_NE(reports.text().find("*** ERROR : DocumentTooLarge\ndocument too large after entity expansion: d.xml"),
            std::string::npos)
      << reports.text();
  EXPECT_EQ(treeText(tree).substr(0, 6), "(r \"aa");
}

std::string nested(unsigned depth) {
  std::string doc;
  for (unsigned i = 0; i < depth; ++i) doc += "<e>";
  for (unsigned i = 0; i < depth; ++i) doc += "</e>";
  return doc;
}

unsigned treeDepth(SGMLTreeElem* node) {
  unsigned depth = 0;
  for (; node; node = node->getChildren().empty() ? nullptr : node->getChildren().head()) ++depth;
  return depth;
}

TEST_F(ParserSafetyTest, NestingIsBoundedInStreamAndTree) {
  {
    ReportCapture reports;
    std::string esis = esisOf(nested(NsgmlHandler::MaxDepth));
    EXPECT_EQ(esis.substr(esis.size() - 2), "C\n");
    EXPECT_EQ(treeDepth(tree), NsgmlHandler::MaxDepth);
    EXPECT_EQ(reports.text(), "");
  }
  ReportCapture reports;
  std::string esis = esisOf(nested(NsgmlHandler::MaxDepth + 1));
  EXPECT_EQ(esis.find("\nC\n"), std::string::npos);
  EXPECT_EQ(treeDepth(tree), NsgmlHandler::MaxDepth);
  EXPECT_NE(reports.text().find("*** ERROR : DocumentTooDeep\ndocument nested too deeply: d.xml"), std::string::npos)
      << reports.text();
}

std::string attributes(unsigned count) {
  std::string doc = "<r";
  for (unsigned i = 0; i < count; ++i) doc += " a" + std::to_string(i) + "='='";
  return doc + "/>";
}

TEST_F(ParserSafetyTest, TagsWithTooManyAttributesAreRefusedBeforeParsing) {
  {
    ReportCapture reports;
    esisOf(attributes(NsgmlHandler::MaxAttributes));
    EXPECT_NE(tree, nullptr);
    EXPECT_EQ(reports.text(), "");
  }
  ReportCapture reports;
  writeFile("d.xml", attributes(NsgmlHandler::MaxAttributes + 1));
  EXPECT_EQ(handler->parseDocument("d.xml", false), nullptr);
  EXPECT_NE(reports.text().find("*** ERROR : TooManyAttributes\ntoo many attributes in one tag: d.xml"),
            std::string::npos)
      << reports.text();
}

// A link left at the ESIS file's place is replaced, not written through.
TEST_F(ParserSafetyTest, EsisFileIsNeverWrittenThroughALink) {
  writeFile("victim", "precious");
  ASSERT_EQ(::symlink((dir + "/victim").c_str(), handler->giveEsisPath().c_str()), 0);
  EXPECT_EQ(esisOf("<r/>"), "(r\n)r\nC\n");
  EXPECT_EQ(readFile("victim"), "precious");
  struct stat status;
  ASSERT_EQ(::lstat(handler->giveEsisPath().c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Whatever the file holds, the answer is a tree, flagged when the stream
// was incomplete.
TEST_F(ParserSafetyTest, BrokenDocumentsGiveATree) {
  const struct {
    const char* title;
    std::string text;
    std::string tree;
  } cases[] = {
      {"empty", "", "(error)"},
      {"truncated", "<r><e>text", "(r (e \"text\"))"},
      {"unbalanced", "<r>a</y>b</r>", "(r \"ab\")"},
      {"end tag first", "</x><r>a</r>", "(error)"},
      {"binary", std::string("\x00\x01\xff\xfe<\x00>", 7), "(error)"},
      {"not markup", "just text", "(error)"},
      {"bad entity", "<r>&nope;</r>", "(r)"},
  };
  for (const auto& c : cases) {
    ReportCapture reports;
    esisOf(c.text);
    EXPECT_EQ(treeText(tree), c.tree) << c.title;
  }
}

}  // namespace
}  // namespace tarno
