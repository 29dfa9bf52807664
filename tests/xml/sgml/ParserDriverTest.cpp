// The parser driver and the handler's settings: argument vector forms,
// catalogs, output options carried between runs, decoding, the standard
// output default, the locale, and the handler's reports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "xml/sgml/SgmlTestSupport.h"

namespace tarno {
namespace {

class ParserDriverTest : public SgmlTest {};

const char* const htmlWithId =
    "<!DOCTYPE html [<!ELEMENT html - - (#PCDATA)><!ATTLIST html id ID #IMPLIED>]><html id=a>x</html>";

TEST_F(ParserDriverTest, ArgumentVectorsEntryByEntry) {
  std::vector<std::string> xml{"  ", "-f/dev/null", "-E0", "-c" + NsgmlHandler::sgmlDataDir() + "/xml.soc",
                               "-oid", "-wxml", "-c.catalog", "doc.xml"};
  EXPECT_EQ(handler->argumentVector("doc.xml", false), xml);
  handler->setSgmlErrFile("errors.txt");
  std::vector<std::string> html{"  ", "-ferrors.txt", "-E0", "-c", "-c", "-c", ".catalog", "doc.html"};
  EXPECT_EQ(handler->argumentVector("doc.html", true), html);
  EXPECT_EQ(NsgmlHandler::sgmlDataDir().front(), '/');
}

TEST_F(ParserDriverTest, HtmlNamesSelectTheHtmlForm) {
  EXPECT_EQ(esisOf(htmlWithId, "p.html"), "AID TOKEN A\n(HTML\n-x\n)HTML\nC\n");
  EXPECT_TRUE(handler->giveHtmlMode());
  EXPECT_EQ(treeText(tree), "(html @id:TOKEN=A \"x\")");
  // The same text under another name is parsed as XML (and is not well-formed).
  EXPECT_NE(esisOf(htmlWithId, "p.xml").find("\n(html\n"), std::string::npos);
  EXPECT_TRUE(handler->giveHtmlMode());
  EXPECT_EQ(esisOf("<r/>", "p.xml"), "(r\n)r\nC\n");
  EXPECT_FALSE(handler->giveHtmlMode());
}

// Once an XML run gave "-oid", later HTML runs type IDs too; the HTML run
// still parses under the SGML declaration (names folded to upper case,
// omitted end tags), not the XML one.
TEST_F(ParserDriverTest, IdTypingCarriesOverToHtmlRuns) {
  EXPECT_EQ(esisOf("<r/>"), "(r\n)r\nC\n");
  EXPECT_EQ(esisOf(htmlWithId, "p.html"), "AID ID A\n(HTML\n-x\n)HTML\nC\n");
  EXPECT_EQ(esisOf("<!DOCTYPE d [<!ELEMENT d - - (p+)><!ELEMENT p - O (#PCDATA)>]><d><p>a<p>b</d>", "q.htm"),
            "(D\n(P\n-a\n)P\n(P\n-b\n)P\n)D\nC\n");
}

TEST_F(ParserDriverTest, CatalogFileHoldsFourLines) {
  mode_t old = ::umask(0);
  handler->setDtdFile("\"-//A//DTD B 1.0//EN\"", "b.dtd");
  ::umask(old);
  EXPECT_EQ(readFile(".catalog"), "\nPUBLIC \"-//A//DTD B 1.0//EN\" b.dtd\n\n\n");
  struct stat status;
  ASSERT_EQ(::stat(".catalog", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0664u);
  handler->setDclFile("my.dcl");
  handler->setEntFile("\"-//A//ENTITIES E//EN\"", "e.ent");
  handler->setDocType("book", "book.dtd");
  EXPECT_EQ(readFile(".catalog"),
            "SGMLDECL my.dcl\nPUBLIC \"-//A//DTD B 1.0//EN\" b.dtd\nPUBLIC \"-//A//ENTITIES E//EN\" e.ent\n"
            "DOCTYPE book book.dtd\n");
}

// Each run reads the catalogs as they are: a rewritten catalog file counts
// from the next run on.
TEST_F(ParserDriverTest, RewrittenCatalogIsReadByTheNextRun) {
  writeFile("one.dtd", "<!ELEMENT r - O EMPTY><!ATTLIST r a NMTOKEN #IMPLIED>");
  writeFile("two.dtd", "<!ELEMENT r - O EMPTY><!ATTLIST r a CDATA #IMPLIED>");
  const char* doc = "<!DOCTYPE r PUBLIC \"-//T//DTD R//EN\"><r a=\"1\">";
  handler->setDtdFile("\"-//T//DTD R//EN\"", "one.dtd");
  EXPECT_EQ(esisOf(doc, "d.sgml", false, true), "p -//T//DTD R//EN\n!doctype R\nAA TOKEN 1\n(R\n)R\nC\n");
  handler->setDtdFile("\"-//T//DTD R//EN\"", "two.dtd");
  EXPECT_EQ(esisOf(doc, "d.sgml", false, true), "p -//T//DTD R//EN\n!doctype R\nAA CDATA 1\n(R\n)R\nC\n");
}

TEST_F(ParserDriverTest, XmlRunsDecodeByXmlRules) {
  std::string utf16("\xff\xfe", 2);
  for (char c : std::string("<r>\xe9</r>")) utf16 += std::string{c, '\0'};
  EXPECT_EQ(esisOf(utf16), "(r\n-\xc3\xa9\n)r\nC\n");
  EXPECT_EQ(esisOf("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xe9</r>"),
            "?xml version=\"1.0\" encoding=\"ISO-8859-1\"\n(r\n-\xc3\xa9\n)r\nC\n");
}

// The parser's file goes inside the temporary folder, named with or without
// the final "/".
TEST_F(ParserDriverTest, EsisPathIsInTheTemporaryFolder) {
  const std::string file = ".nsgmltmpfile" + std::to_string(::getpid());
  for (const char* folder : {"/var/tmp/x", "/var/tmp/x/"}) {
    handler->setTmpDir(folder);
    EXPECT_EQ(handler->giveEsisPath(), "/var/tmp/x/" + file) << folder;
  }
  handler->setTmpDir("");
  EXPECT_EQ(handler->giveEsisPath(), file);
}

TEST_F(ParserDriverTest, UnwritableEsisFileIsReported) {
  ReportCapture reports;
  handler->setTmpDir(dir + "/missing/");
  writeFile("d.xml", "<r/>");
  EXPECT_EQ(handler->parseDocument("d.xml", false), nullptr);
  EXPECT_NE(reports.text().find("*** ERROR : CantWrite\ncan't write to file : " + dir + "/missing/.nsgmltmpfile"),
            std::string::npos)
      << reports.text();
}

// An error file that cannot be opened stops the run before parsing: an
// empty stream, a tree named "error" and the warning.
TEST_F(ParserDriverTest, UnopenableErrorFileGivesAnEmptyStream) {
  ReportCapture reports;
  handler->setSgmlErrFile(dir + "/missing/errors");
  EXPECT_EQ(esisOf("<r/>"), "");
  EXPECT_EQ(treeText(tree), "(error)");
  EXPECT_NE(reports.text().find("*** WARNING : SGMLWarning\nsgml parser has generated invalid output for file d.xml"),
            std::string::npos)
      << reports.text();
}

TEST_F(ParserDriverTest, MessagesGoToTheErrorFile) {
  handler->setSgmlErrFile("messages.txt");
  esisOf("<r><x></r>");
  EXPECT_NE(readFile("messages.txt").find("d.xml:1:"), std::string::npos) << readFile("messages.txt");
}

TEST_F(ParserDriverTest, StreamGoesToStandardOutputUnlessToldOtherwise) {
  writeFile("d.xml", "<r>out</r>");
  std::fflush(stdout);
  int saved = ::dup(1);
  int file = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, 1);
  ::close(file);
  {
    NsgmlWrapper wrapper;
    std::string catalog = "-c" + NsgmlHandler::sgmlDataDir() + "/xml.soc";
    std::vector<std::string> vector{"  ", "-f/dev/null", "-E0", catalog, "-oid", "-wxml", "-c.catalog", "d.xml"};
    std::vector<char*> argv;
    for (std::string& entry : vector) argv.push_back(entry.data());
    wrapper.run(8, argv.data());
  }
  ::dup2(saved, 1);
  ::close(saved);
  EXPECT_EQ(readFile("stdout.txt"), "(r\n-out\n)r\nC\n");
}

TEST_F(ParserDriverTest, RunLeavesTheLocaleAsItWas) {
  ::setenv("LC_ALL", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "C");
  esisOf("<r/>");
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace tarno
