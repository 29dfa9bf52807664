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

// A local document is parsed from a copy: what it names relatively is read
// beside the document it copies. A remote document has no such place.
TEST_F(ParserSafetyTest, ACopyReadsWhatItNamesBesideItsOrigin) {
  std::filesystem::create_directories("docs");
  writeFile("docs/r.dtd", "<!ATTLIST r a CDATA 'beside the origin'>");
  writeFile("r.dtd", "<!ATTLIST r a CDATA 'beside the copy'>");
  writeFile("copy.xml", "<!DOCTYPE r SYSTEM 'r.dtd'><r/>");
  const struct {
    bool remote;
    std::string origin;
    std::string tree;
  } cases[] = {
      {false, dir + "/docs/d.xml", "(r @a:CDATA=beside the origin)"},
      {false, "", "(r @a:CDATA=beside the copy)"},
      {true, dir + "/docs/d.xml", "(r)"},
  };
  for (const auto& c : cases) {
    MemoryManager::release(tree);
    tree = handler->parseDocument("copy.xml", c.remote, false, c.origin);
    EXPECT_EQ(treeText(tree), c.tree) << c.remote << " " << c.origin;
  }
}

// What an external entity brings is not known before it is read: the
// writer's bound on its output ends the parse and keeps what came before.
TEST_F(ParserSafetyTest, ExpansionIsCancelledPastTheBound) {
  ReportCapture reports;
  writeFile("big.txt", std::string(2 << 20, 'a'));
  std::string doc = "<!DOCTYPE r [<!ENTITY big SYSTEM \"big.txt\">]><r>&big;</r>";
  auto start = std::chrono::steady_clock::now();
  std::string esis = esisOf(doc);
  // Far above its time on a quiet machine: the bound holds on a busy one.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
  EXPECT_LT(esis.size(), 16 * doc.size() + (1u << 20) + (1u << 16));
  EXPECT_GT(esis.size(), 1u << 20);
  EXPECT_EQ(esis.substr(esis.size() - 1), "\n");
  EXPECT_EQ(esis.find("\nC\n"), std::string::npos);
  EXPECT_NE(reports.text().find("*** ERROR : DocumentTooLarge\ndocument too large after entity expansion: d.xml"),
            std::string::npos)
      << reports.text();
  EXPECT_EQ(treeText(tree).substr(0, 10), "(r \"\\012aa");
}

// Entities p0 ... p<levels>: p0 holds 1000 characters, each further one ten
// references to the one before, the last `last` of them; `marker` is "&" for
// general and "%" for parameter entities.
std::string entityLadder(const std::string& marker, int levels, int last = 10) {
  std::string declared = marker == "%" ? "% " : "";
  std::string text = "<!ENTITY " + declared + "p0 \"" + std::string(1000, 'a') + "\">\n";
  for (int i = 1; i <= levels; ++i) {
    text += "<!ENTITY " + declared + "p" + std::to_string(i) + " \"";
    for (int j = 0; j < (i == levels ? last : 10); ++j) text += marker + "p" + std::to_string(i - 1) + ";";
    text += "\">\n";
  }
  return text;
}

// The parser builds a value whole before it reports it: a reference whose
// expansion would pass the bound must be refused before that, wherever the
// value stands. Each document here would expand to 3 or 4 million
// characters, past the bound of about one million; in content too, the
// reference is refused before anything of it is written.
TEST_F(ParserSafetyTest, ExpansionInValuesIsRefusedBeforeTheValueIsBuilt) {
  const std::string attlist = "<!ATTLIST r a CDATA #IMPLIED>\n";
  const struct {
    const char* title;
    std::string document;
  } cases[] = {
      {"attribute value", "<!DOCTYPE r [" + attlist + entityLadder("&", 4, 3) + "]><r a='&p4;'/>"},
      {"element content", "<!DOCTYPE r [" + entityLadder("&", 4, 3) + "]><r><e>&p4;</e></r>"},
      {"attribute default", "<!DOCTYPE r [" + entityLadder("&", 4, 3) + "<!ATTLIST r a CDATA '&p4;'>]><r/>"},
      {"parameter entity value", "<!DOCTYPE r [" + entityLadder("%", 4, 3) + "]><r/>"},
      {"many references", "<!DOCTYPE r [" + attlist + entityLadder("&", 2) + "]><r a='" + [] {
         std::string references;
         for (int i = 0; i < 40; ++i) references += "&p2;";
         return references;
       }() + "'/>"},
  };
  for (const auto& c : cases) {
    ReportCapture reports;
    auto start = std::chrono::steady_clock::now();
    std::string esis = esisOf(c.document);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << c.title;
    EXPECT_EQ(esis.find("Aa CDATA a"), std::string::npos) << c.title;
    EXPECT_EQ(esis.find("-a"), std::string::npos) << c.title;
    EXPECT_LT(esis.size(), 1u << 16) << c.title;
    EXPECT_NE(reports.text().find("*** ERROR : DocumentTooLarge\ndocument too large after entity expansion: d.xml"),
              std::string::npos)
        << c.title << reports.text();
  }
  // Below the bound a value is expanded whole.
  ReportCapture reports;
  esisOf("<!DOCTYPE r [" + attlist + entityLadder("&", 2) + "]><r a='&p2;&p1;'/>");
  EXPECT_EQ(treeText(tree), "(r @a:CDATA=" + std::string(110000, 'a') + ")");
  EXPECT_EQ(reports.text(), "");
}

// Entities u0 ... u<levels>: u0 holds ten references to the undeclared name
// "none", each further one ten references to the one before.
std::string unresolvedLadder(int levels) {
  std::string text = "<!ENTITY u0 \"";
  for (int j = 0; j < 10; ++j) text += "&none;";
  text += "\">\n";
  for (int i = 1; i <= levels; ++i) {
    text += "<!ENTITY u" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) text += "&u" + std::to_string(i - 1) + ";";
    text += "\">\n";
  }
  return text;
}

// A reference to an undeclared name expands to nothing, but the parser
// writes an error and a warning to its error file each time it meets one: a
// document of a few hundred bytes whose entities hold 10,000 of them would
// write megabytes of messages and take minutes. They count towards the
// bound as the messages they write, so the reference is refused first;
// a few of them are still expanded and reported.
TEST_F(ParserSafetyTest, UnresolvedReferencesCountAsTheMessagesTheyWrite) {
  handler->setSgmlErrFile("errors");
  const std::string attlist = "<!ATTLIST r a CDATA #IMPLIED>\n";
  const struct {
    const char* title;
    std::string document;
    std::string tree;
    bool refused;
  } cases[] = {
      {"attribute value", "<!DOCTYPE r [" + attlist + unresolvedLadder(3) + "]><r a='x&u3;y'/>", "(error)", true},
      {"element content", "<!DOCTYPE r [" + unresolvedLadder(3) + "]><r>x<e>&u3;</e>y</r>", "(r \"x\" (e))", true},
      {"a few in content", "<!DOCTYPE r [" + unresolvedLadder(1) + "]><r>x&u1;y</r>", "(r \"xy\")", false},
  };
  for (const auto& c : cases) {
    ReportCapture reports;
    esisOf(c.document);
    EXPECT_EQ(treeText(tree), c.tree) << c.title;
    const std::string errors = readFile("errors");
    EXPECT_LT(errors.size(), 1u << 16) << c.title;
    EXPECT_EQ(errors.find("\"none\"") != std::string::npos, !c.refused) << c.title;
    EXPECT_EQ(reports.text().find("*** ERROR : DocumentTooLarge\ndocument too large after entity expansion: d.xml") !=
                  std::string::npos,
              c.refused)
        << c.title << reports.text();
  }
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
