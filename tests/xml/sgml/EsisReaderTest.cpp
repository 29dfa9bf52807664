// The ESIS reader: one table of streams with the tree, the invalid-output
// flag, the HTML flag and the document-type facts each must give.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "xml/sgml/SgmlTestSupport.h"

namespace tarno {
namespace {

// Runs ESIS streams through the handler's reader and checks the tree it builds along with the
// flags and hook calls it leaves on the handler. Those are asked for only after reading, and the
// tree is the test's to release. A second way into the same data, the scan of a stored ESIS file
// for the root's content, is tested against the reader's tree and not against written-out results.
// The last test calls the splitters for single line payloads directly.
struct ReaderCase {
  const char* title;
  std::string esis;
  // As treeText prints it: an element in parentheses, attributes as @name:TYPE=value, texts in
  // quotes.
  std::string tree;
  // Set for unbalanced or empty streams. A missing final "C" line does not set it, as several
  // sound cases end without one.
  bool invalid;
  bool html;
  // A call reads name|system|public, and an identifier that was not given leaves its place empty,
  // as in "r|r.dtd|".
  std::string doctype;  // the hook's calls, joined by ";"
};

TEST(EsisReaderTest, StreamsGiveTheirTreesFlagsAndDocumentTypes) {
  // Attribute lines belong to the next element start. When a stream ends inside open elements,
  // what was read is kept: "(r", "(e", "-t" gives (r (e "t")) and the invalid flag. Content with
  // no start at all hangs on an element named error. The case of binary bytes passes its length,
  // 9, because the string would otherwise end at its leading zero byte.
  const ReaderCase cases[] = {
      {"empty stream", "", "(error)", true, false, ""},
      {"element with text", "(r\n-a b\n)r\nC\n", "(r \"a b\")", false, false, ""},
      {"attributes before the start, implied and empty ones dropped",
       "Aa CDATA x y\nAb IMPLIED\nAc CDATA \nAd CDATA\nAi ID k1\nAf IDREF k1 k2\n(r\n)r\n",
       "(r @a:CDATA=x y @i:ID=k1 @f:IDREF=k1 k2)", false, false, ""},
      {"children and texts in order", "(r\n-a\n(e\n-b\n)e\n-c\n)r\n", "(r \"a\" (e \"b\") \"c\")", false, false, ""},
      {"prolog with both identifiers, kept whole",
       "?xml version=\"1.0\"\ns dtds/r.dtd\np -//A//DTD B 1.0//EN\n!doctype r\n(r\n)r\nC\n", "(r)", false, false,
       "r|dtds/r.dtd|-//A//DTD B 1.0//EN"},
      {"system identifier only", "s r.dtd\n!doctype r\n(r\n)r\n", "(r)", false, false, "r|r.dtd|"},
      {"html by document type name", "s h.dtd\n!doctype HTML\n(body\n)body\n", "(body)", false, true,
       "HTML|h.dtd|"},
      {"html by an element at any depth", "(a\n(HTML\n)HTML\n)a\n", "(a (html))", false, true, ""},
      {"processing instruction inside content is passed over", "(r\n-a\n?pi data\n-b\n)r\n", "(r \"a\" \"b\")",
       false, false, ""},
      {"definition lines after the document type are passed over",
       "s r.dtd\n!doctype r\nsviewer\nNgif\nspic.gif\nf<OSFILE>pic.gif\nEpic NDATA gif\nAimg ENTITY pic\n(r\n"
       "sx.gif\nEx NDATA gif\nAe ENTITY x\n(e\n)e\n)r\n",
       "(r @img:ENTITY=pic (e @e:ENTITY=x))", false, false, "r|r.dtd|"},
      {"skipped line kinds",
       "#info\n&e\nDx a CDATA v\nEx NDATA n\nIx CDATA t\nNn\nSs\nTt\nal a CDATA v\ne1\nfx\ni2\n{s\n}s\nL12\n(r\n)r\nC\n",
       "(r)", false, false, ""},
      {"missing element end", "(r\n(e\n-t\n", "(r (e \"t\"))", true, false, ""},
      {"missing element start", "Aa CDATA v\n-t\n", "(error @a:CDATA=v)", true, false, ""},
      {"quotes escaped, other escapes kept", "Aq CDATA say \"hi\"\n(r\n-a\\011\"b\"\\\\\n)r\n",
       "(r @q:CDATA=say \\\"hi\\\" \"a\\011\\\"b\\\"\\\\\")", false, false, ""},
      {"names folded", "AData.X CDATA v\n(My-Elem\n)My-Elem\n", "(my_elem @data_x:CDATA=v)", false, false, ""},
      {"only the first element is read", "(a\n)a\n(b\n)b\n", "(a)", false, false, ""},
      {"binary bytes", std::string("\x00\xff(\n)\x01\n-\n", 9), "(error)", true, false, ""},
      {"last line without newline", "(r\n-t\n)r", "(r \"t\")", false, false, ""},
  };
  for (const ReaderCase& c : cases) {
    // A new handler for each stream, so flags and recorded calls cannot carry over from the case
    // before.
    auto handler = ManagedRef<RecordingHandler>::adopt(new RecordingHandler);
    std::istringstream in(c.esis);
    SGMLTreeElem* tree = handler->readEsis(in);
    EXPECT_EQ(treeText(tree), c.tree) << c.title;
    EXPECT_EQ(handler->giveOutputInvalid(), c.invalid) << c.title;
    EXPECT_EQ(handler->giveHtmlMode(), c.html) << c.title;
    std::string calls;
    // Joins the calls, so a hook called twice would show up as a longer text.
    for (const std::string& call : handler->calls) calls += (calls.empty() ? "" : ";") + call;
    EXPECT_EQ(calls, c.doctype) << c.title;
    MemoryManager::release(tree);
  }
}

// A stream nested deeper than the bound is read to the bound and no deeper,
// whatever wrote it.
TEST(EsisReaderTest, DeepStreamsStopAtTheDepthBound) {
  // Starts and ends balance, so only the depth can make this stream invalid.
  std::string esis;
  for (int i = 0; i < 3000; ++i) esis += "(e\n";
  for (int i = 0; i < 3000; ++i) esis += ")e\n";
  auto handler = ManagedRef<RecordingHandler>::adopt(new RecordingHandler);
  std::istringstream in(esis);
  SGMLTreeElem* tree = handler->readEsis(in);
  unsigned depth = 0;
  // Following the first child is enough, since each level has at most one. The root counts as 1,
  // and the emptiness test ends the walk at the deepest node.
  for (SGMLTreeElem* node = tree; node; node = node->getChildren().empty() ? nullptr : node->getChildren().head())
    ++depth;
  EXPECT_EQ(depth, NsgmlHandler::MaxDepth);
  // Cutting the stream at the bound counts as invalid output, so a caller can tell the tree is not
  // whole.
  EXPECT_TRUE(handler->giveOutputInvalid());
  MemoryManager::release(tree);
}

// Storing while reading learns the root element's texts, whether it holds
// an element and whether the reader will find the stream sound from a scan
// of the ESIS file: the scan must agree with the tree the reader builds from
// the same file, also where lines straddle the scan's blocks of a mebibyte,
// where the depth bound cuts the stream and where lines are out of place.
TEST(EsisReaderTest, TheRootScanAgreesWithTheReader) {
  // Longer than a mebibyte (1048576 bytes), so this single line cannot fit in one block of the
  // scan.
  const std::string longText(1500000, 'w');
  std::string deep;
  for (int i = 0; i < 1100; ++i) deep += "(d\n";
  for (int i = 0; i < 1100; ++i) deep += ")d\n";
  std::string manyBooks;
  // About 36 bytes a book, some 1.4 million in all, which puts the root's last text beyond the
  // first block although each line is short.
  for (int i = 0; i < 40000; ++i) manyBooks += "Aid CDATA b" + std::to_string(i) + "\n(book\n-Title\n)book\n";
  // No expected results are listed: the reader's tree supplies them for each stream.
  const struct {
    const char* title;
    std::string esis;
  } cases[] = {
      {"texts around elements", "?xml version=\"1.0\"\n(r\n-lead \"q\"\n(e\n-in e\n)e\n-\\n  \n-tail\n)r\nC\n"},
      {"no element child", "(r\n-\\n  \n-a\n)r\n"},
      {"no text", "Aa CDATA 1\n(r\n(e\n)e\n)r\n"},
      {"passed-over lines at the root", "(r\n?pi\n-a\nL12\n(e\n)e\n-b\n)r\n"},
      {"a root text longer than a block", "(r\n(e\n)e\n-" + longText + "\n-end\n)r\n"},
      {"many lines before the root's last text", "(r\n" + manyBooks + "-after the books\n)r\n"},
      {"an unterminated last line", "(r\n(e\n)e\n-last"},
      {"cut at the depth bound", "(r\n-before\n" + deep + "-after\n)r\n"},
      {"no root", "?pi\n"},
      {"no end of the root", "(r\n(e\n)e\n-a\n"},
      {"attributes of an element and its start", "(r\nAx CDATA 1\np y\nAz TOKEN a b\n(e\n)e\n-a\n)r\n"},
      {"attributes without a start", "(r\nAx CDATA 1\n-t\n)r\n"},
      {"a document type line in the root", "(r\n!DOCTYPE r\n)r\n"},
      {"an unknown line in an element", "(r\n(e\nXy\n)e\n)r\n"},
      {"the root's end line unterminated", "(r\n-a\n(e\n)e\n)r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string path = ::testing::TempDir() + "root_scan.esis";
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is opened for reading. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << c.esis;
    auto handler = ManagedRef<RecordingHandler>::adopt(new RecordingHandler);
    std::ifstream in(path, std::ios::binary);
    SGMLTreeElem* tree = handler->readEsis(in);
    NsgmlHandler::RootContent expected;
    for (SGMLTreeElem* child : tree->getChildren()) {
      // A child without a name is a text. Only the root's direct children count, so "in e" inside
      // (e is not among the texts.
      if (!child->get_name().empty())
        expected.elementChild = true;
      else
        expected.texts.push_back(child->get_text());
    }
    MemoryManager::release(tree);
    NsgmlHandler::RootContent scanned;
    const bool sound = handler->scanRootContent(path, scanned);
    std::remove(path.c_str());
    // The scan may call a stream sound only if the reader found it valid and the document type
    // hook was not called. A document type line inside the root is therefore enough to make it
    // unsound.
    EXPECT_EQ(sound, !handler->giveOutputInvalid() && handler->calls.empty());
    // After an unsound scan its content is not compared; only the verdict has to agree.
    if (!sound) continue;
    // The tree holds the texts quote-escaped.
    for (std::string& text : scanned.texts) text = SGMLTreeElem::check(text);
    EXPECT_EQ(scanned.elementChild, expected.elementChild);
    EXPECT_EQ(scanned.texts, expected.texts);
  }
}

TEST(EsisReaderTest, PayloadSplitters) {
  // Two words are split off at blanks and the remainder is the value, with its double blank kept.
  std::string name, type, value, rest = "href CDATA a b  c";
  NsgmlHandler::parse_attribute(name, type, value, rest);
  EXPECT_EQ(name + "|" + type + "|" + value, "href|CDATA|a b  c");
  // The same variables are used again, so this also checks that the old value "a b  c" is emptied
  // when there is none.
  rest = "x IMPLIED";
  NsgmlHandler::parse_attribute(name, type, value, rest);
  EXPECT_EQ(name + "|" + type + "|" + value, "x|IMPLIED|");
  std::string target, text;
  // The text ends at the first "?", even inside quotes, so of the data only href="a remains.
  rest = "xml-stylesheet href=\"a?b\" x";
  NsgmlHandler::parse_processing_instruction(target, text, rest);
  EXPECT_EQ(target + "|" + text, "xml-stylesheet|href=\"a");
  // The first word is passed over, the second is the name and what follows is ignored.
  rest = "doctype book extra";
  NsgmlHandler::parse_dtd_decl(name, rest);
  EXPECT_EQ(name, "book");
  std::string id;
  // The leading blank goes, the blanks within the identifier stay.
  rest = " -//A//DTD B 1.0//EN";
  NsgmlHandler::parse_externalID(id, rest);
  EXPECT_EQ(id, "-//A//DTD B 1.0//EN");
}

}  // namespace
}  // namespace tarno
