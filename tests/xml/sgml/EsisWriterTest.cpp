// The ESIS writer, line kind by line kind: documents parsed in process and
// the stream they give, byte for byte.
#include <gtest/gtest.h>

#include "xml/sgml/SgmlTestSupport.h"

namespace tarno {
namespace {

// Parses small documents through the fixture's esisOf and compares the complete stream, so a
// change in the order of lines fails as surely as a change in their text. Lines that define an
// entity or notation come before the line that first uses it, and attribute lines come before the
// start of their element. Some tests also look at the tree or the hook calls left in the fixture
// by the run. Files that a document refers to must be written before it is parsed.
class EsisWriterTest : public SgmlTest {};

TEST_F(EsisWriterTest, XmlAttributesDataAndProcessingInstructions) {
  std::string esis = esisOf(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE r [\n"
      "<!ATTLIST r a CDATA #IMPLIED b CDATA #IMPLIED t NMTOKENS #IMPLIED i ID #IMPLIED f IDREFS #IMPLIED>\n"
      "]>\n"
      "<r a=\"x\\y&#9;z\" t=\" u  v \" i=\"i1\" f=\"i1 i1\">a\tb\\c\nd<?tgt some data?><e/></r>\n");
  // Attributes follow the order of their declaration, and b, which the document omits, still gets
  // an IMPLIED line. The NMTOKENS value " u  v " comes out trimmed as "u v" under the type TOKEN.
  // In data a backslash is doubled, a tab becomes \011 and a line break \n\012, so each text stays
  // on one line. The processing instruction ends the data line.
  EXPECT_EQ(esis,
            "?xml version=\"1.0\"\n"
            "Aa CDATA x\\\\y\\011z\n"
            "Ab IMPLIED\n"
            "At TOKEN u v\n"
            "Ai ID i1\n"
            "Af IDREF i1 i1\n"
            "(r\n"
            "-a\\011b\\\\c\\n\\012d\n"
            "?tgt some data\n"
            "(e\n"
            ")e\n"
            ")r\n"
            "C\n");
}

TEST_F(EsisWriterTest, DocumentTypeWithExternalSubset) {
  writeFile("r.dtd", "<!ELEMENT r EMPTY>");
  EXPECT_EQ(esisOf("<!DOCTYPE r PUBLIC \"-//T//DTD R 1.0//EN\" \"r.dtd\"><r/>"),
            "s r.dtd\n"
            "p -//T//DTD R 1.0//EN\n"
            "!doctype r\n"
            "(r\n"
            ")r\n"
            "C\n");
  // The hook receives the same name and identifiers as the stream shows.
  EXPECT_EQ(handler->calls, std::vector<std::string>{"r|r.dtd|-//T//DTD R 1.0//EN"});
  // With an internal subset alone there is no document type line.
  EXPECT_EQ(esisOf("<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>"), "(r\n)r\nC\n");
}

TEST_F(EsisWriterTest, XmlEntityAndNotationDefinitions) {
  std::string esis = esisOf(
      "<!DOCTYPE r [\n"
      "<!NOTATION gif SYSTEM \"viewer\">\n"
      "<!ENTITY pic SYSTEM \"pic.gif\" NDATA gif>\n"
      "<!ATTLIST r img ENTITY #IMPLIED kind NOTATION (gif) #IMPLIED>\n"
      "]><r img=\"pic\" kind=\"gif\"/>");
  // The notation gif is used twice, by the entity and by the attribute kind, but is defined once,
  // ahead of its first use.
  EXPECT_EQ(esis,
            "sviewer\n"
            "Ngif\n"
            "spic.gif\n"
            "f<OSFILE>pic.gif\n"
            "Epic NDATA gif\n"
            "Aimg ENTITY pic\n"
            "Akind NOTATION gif\n"
            "(r\n"
            ")r\n"
            "C\n");
}

TEST_F(EsisWriterTest, SgmlEntitiesSdataAndSubdocuments) {
  writeFile("sub.sgml", "<!DOCTYPE q [<!ELEMENT q - - (#PCDATA)>]><q>inner</q>\n");
  std::string esis = esisOf(
      "<!DOCTYPE r [\n"
      "<!NOTATION n SYSTEM \"viewer\">\n"
      "<!ATTLIST #NOTATION n q CDATA #IMPLIED>\n"
      "<!ENTITY pic SYSTEM \"pic.gif\" NDATA n [q=\"v\"]>\n"
      "<!ENTITY e CDATA \"in\\ternal\">\n"
      "<!ENTITY s SDATA \"[sd]\">\n"
      "<!ENTITY sub SYSTEM \"sub.sgml\" SUBDOC>\n"
      "<!ELEMENT r - - (#PCDATA|x)*>\n"
      "<!ELEMENT x - O EMPTY>\n"
      "<!ATTLIST r ent ENTITY #IMPLIED nt NOTATION (n) #IMPLIED>\n"
      "]>\n"
      "<r ent=\"e\" nt=\"n\">a&s;b&pic;c&sub;<x></r>\n",
      "d.sgml", false, true);
  // Names of elements, attributes and notations are folded to upper case, while entity names such
  // as pic and sub keep theirs. SDATA text stays within the data line between \| marks. Notation N
  // was already given for the attribute NT, so pic does not repeat it. The subdocument's own lines
  // stand between {sub and }sub.
  EXPECT_EQ(esis,
            "Ie CDATA in\\\\ternal\n"
            "AENT ENTITY e\n"
            "sviewer\n"
            "NN\n"
            "ANT NOTATION N\n"
            "(R\n"
            "-a\\|[sd]\\|b\n"
            "spic.gif\n"
            "f<OSFILE>pic.gif\n"
            "Epic NDATA N\n"
            "Dpic Q CDATA v\n"
            "&pic\n"
            "-c\n"
            "ssub.sgml\n"
            "f<OSFILE>sub.sgml\n"
            "Ssub\n"
            "{sub\n"
            "(Q\n"
            "-inner\n"
            ")Q\n"
            "}sub\n"
            "(X\n"
            ")X\n"
            ")R\n"
            "C\n");
  // The entity reference leaves no node but still parts the texts around it, and the subdocument's
  // root becomes an ordinary child.
  EXPECT_EQ(treeText(tree), "(r @ent:ENTITY=e @nt:NOTATION=N \"a\\|[sd]\\|b\" \"c\" (q \"inner\") (x))");
}

// Characters from 128 up: UTF-8 in XML runs, the low byte in HTML runs.
TEST_F(EsisWriterTest, WideCharactersByForm) {
  EXPECT_EQ(esisOf("<r>caf\xc3\xa9 &#8364;</r>"), "(r\n-caf\xc3\xa9 \xe2\x82\xac\n)r\nC\n");
  // 8364 is 20AC in hexadecimal, so its low byte AC is written; 233 fits in one byte as E9.
  EXPECT_EQ(esisOf("<!DOCTYPE r [<!ELEMENT r - - (#PCDATA)>]><r>&#233;&#8364;</r>", "d.sgml", false, true),
            "(R\n-\xe9\xac\n)R\nC\n");
}

// The application information of a declaration that has one (here the
// catalog file's declaration, which an HTML-form run reads).
TEST_F(EsisWriterTest, ApplicationInformation) {
  std::string declaration = readFile(NsgmlHandler::sgmlDataDir() + "/xml.dcl");
  std::string::size_type none = declaration.find("APPINFO NONE");
  // Must hold before the replacement below, which needs a valid position.
  ASSERT_NE(none, std::string::npos);
  // 12 is the length of "APPINFO NONE"; the rest of the declaration stays as it was.
  writeFile("app.dcl", declaration.replace(none, 12, "APPINFO \"tarno info\""));
  handler->setDclFile("app.dcl");
  EXPECT_EQ(esisOf("<r>x</r>", "d.sgml", false, true), "#tarno info\n(r\n-x\n)r\nC\n");
}

TEST_F(EsisWriterTest, NoCompletionLineAfterAnError) {
  // The parser closes x by itself, so the stream is balanced and only the missing "C" line tells
  // of the error.
  EXPECT_EQ(esisOf("<r><x></r>"), "(r\n(x\n)x\n)r\n");
  EXPECT_EQ(esisOf(""), "");
}

}  // namespace
}  // namespace tarno
