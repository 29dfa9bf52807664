// The XML export of stored documents: element trees written back from facts
// that look like a stored document (children through ->>, attributes through
// @->>, text through text(), signatures of the element classes), the answer
// values of the "resultSet" style, and trees that link back or nest deep.
// Text is written as the document had it: the content of an element with
// text has no layout, which would read back as text of its own.
#include <fstream>
#include <functional>
#include <sstream>

#include "access/AccessTestSupport.h"
#include "access/XMLDumpFormatter.h"
#include "access/export/TarnoExportHandler.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

const std::string prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

}  // namespace

// The members are public, and those of AccessTest are made public again by the using lines,
// because the case table reaches them through a DocumentExport reference. From a test class
// derived from this one, protected members could not be used through such a reference.
class DocumentExport : public AccessTest {
 public:
  DocumentExport() {
    om->initializeObject(FSymbol::StringType, InternalName::StringType);
    om->initializeObject(FSymbol::LiteralType, InternalName::LiteralType);
    om->initializeObject(FSymbol::textMethod, InternalName::textMethod);
    handler = new TarnoExportHandler(access);
  }
  ~DocumentExport() override { MemoryManager::release(handler); }

  // The element x of class tag under parent, reached through parent's
  // method tag, as the store links it.
  void element(const std::string& x, const std::string& tag, const std::string& parent = "") {
    // The export needs more than the membership of x: its tag is itself marked as a member of
    // SGMLtag and a subclass of SGMLnode.
    access->insert(obj(x), obj(tag), InhMember);
    access->insert(obj(tag), InternalName::SGMLtag, InhMember);
    access->insert(obj(tag), InternalName::SGMLnode, InhSubclass);
    // A root element has no parent, so neither the method that leads to it nor the InhParent link
    // is stored.
    if (parent.empty()) return;
    access->insertProp(obj(parent), obj(tag), nullptr, 0, MtSet, obj(x));
    access->insert(obj(x), obj(parent), InhParent);
  }
  // Calling this again with the same name adds a value to the attribute instead of replacing it,
  // as the cases with several values rely on.
  void attribute(const std::string& x, const std::string& name, InternalName v) {
    access->insertProp(obj(x), obj(name), nullptr, 0, MtAttr, v);
  }
  void text(const std::string& x, InternalName v) {
    access->insertProp(obj(x), InternalName::textMethod, nullptr, 0, MtSet, v);
  }
  // cls[m =>> string], cls[m @=>> string] or cls[text() =>> string].
  void declares(const std::string& cls, const std::string& m, MethodType type = MtSetSig) {
    // The result class is the string type even where m leads to child elements. The children are
    // written all the same, so for the export it matters that the method is declared, not what it
    // is declared to return.
    const InternalName method = m == "text()" ? InternalName::textMethod : obj(m);
    access->insertProp(obj(cls), method, nullptr, 0, type, InternalName::StringType);
  }

  // The capture is emptied first, so the text returned is what this one call wrote, even when a
  // test exports several times.
  std::string written(const std::function<void()>& write) {
    debug.clear();
    write();
    return debug.text();
  }
  // The third argument is the indent of the outermost element, which is why each expected text
  // starts with one blank.
  std::string exported(const std::string& x, const std::string& tag) {
    return written([&] { handler->outputObject(obj(x), obj(tag), " ", 0); });
  }
  std::string answer(InternalName x) {
    return written([&] { handler->outputObject(x, XMLOutput); });
  }

  using AccessTest::access;
  using AccessTest::fact;
  using AccessTest::obj;
  using AccessTest::str;
  // The case table replaces this handler for each case; the destructor releases whichever one is
  // current.
  TarnoExportHandler* handler;
  testing::Capture debug{debugChannel};
};

TEST_F(DocumentExport, TheAddressbookExampleByteForByte) {
  element("d1", "addressbook");
  element("e1", "entry", "d1");
  attribute("d1", "lang", str("en"));
  text("e1", str("Ann"));
  declares("addressbook", "lang", MtAttrSig);
  declares("addressbook", "entry");
  declares("entry", "text()");
  // This fact belongs to the class and not to the document d1. Its value becomes the SYSTEM part
  // of the DOCTYPE line.
  access->insertProp(obj("addressbook"), obj("system"), nullptr, 0, MtFunc, str("addressbook.dtd"));

  // Each level is indented by two more blanks, and the attribute of the root stands at the same
  // depth as its child. The entry has text, so its content and end tag stay on one line.
  const std::string expected = prolog +
                               "<!DOCTYPE addressbook SYSTEM \"addressbook.dtd\">\n"
                               " <addressbook id='d1' \n"
                               "   lang='en'>\n"
                               "   <entry id='e1' >Ann</entry>\n"
                               " </addressbook>\n";
  ExportDetails details;
  details.mode = ElementOutput;
  details.rootName = "addressbook";
  details.object = obj("d1");
  EXPECT_EQ(written([&] { handler->exportOM(details); }), expected);

  // The same into a file, through a handler of its own.
  const std::string file = ::testing::TempDir() + "addressbook.xml";
  details.fileName = file;
  details.idText.clear();
  auto* own = new TarnoExportHandler(access);
  // With a file name set nothing may reach the channel, hence the empty string.
  EXPECT_EQ(written([&] { own->exportOM(details); }), "");
  // The handler is released before the file is read, so the comparison sees what is on disk once
  // the handler is gone.
  MemoryManager::release(own);
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), expected);
}

TEST_F(DocumentExport, ElementsOfTheFixture) {
  // The facts of a case are a function and not data, so they are stored when the case runs, after
  // the previous case's facts have been cleared.
  struct Case {
    const char* what;
    std::function<void(DocumentExport&)> facts;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"nothing to write: start tag closed by a blank and />",
       [](DocumentExport& t) {
         // Both methods are declared but x has a value for neither, so a declaration alone writes
         // nothing.
         t.element("x", "e");
         t.declares("e", "a", MtAttrSig);
         t.declares("e", "k");
       },
       " <e id='x' />\n"},
      {"children without attributes: a blank before >",
       [](DocumentExport& t) {
         // The class k declares nothing itself, so y and z are closed at once. Without text in x
         // each child gets a line of its own.
         t.element("x", "e");
         t.element("y", "k", "x");
         t.element("z", "k", "x");
         t.declares("e", "k");
       },
       " <e id='x' >\n   <k id='y' />\n   <k id='z' />\n </e>\n"},
      {"an attribute whose value set is empty writes nothing",
       [](DocumentExport& t) {
         t.element("x", "e");
         // The attribute is stored here, with a set that has no members. It must be left out
         // altogether and not come out as a='' in the start tag.
         set<InternalName> none;
         t.access->insertProp(t.obj("x"), t.obj("a"), nullptr, 0, MtAttr, none);
         t.declares("e", "a", MtAttrSig);
       },
       " <e id='x' />\n"},
      {"two text values without an element to stand between them: one run of text",
       [](DocumentExport& t) {
         // The values are joined without a blank between them, unlike the values of an attribute.
         t.element("x", "e");
         t.text("x", t.str("one"));
         t.text("x", t.str("two"));
         t.declares("e", "text()");
       },
       " <e id='x' >onetwo</e>\n"},
      {"texts and elements alternate, the content and all below it without layout",
       [](DocumentExport& t) {
         // Three texts and two children interleave as one, y, two, z, three. The element y has no
         // text of its own, yet its child w gets no line break either, because a break anywhere
         // inside x would become part of x's text.
         t.element("x", "e");
         t.text("x", t.str("one"));
         t.text("x", t.str("two"));
         t.text("x", t.str("three"));
         t.element("y", "k", "x");
         t.element("z", "k", "x");
         t.element("w", "k", "y");
         t.declares("e", "text()");
         t.declares("e", "k");
         t.declares("k", "k");
       },
       " <e id='x' >one<k id='y' ><k id='w' /></k>two<k id='z' />three</e>\n"},
      {"no signatures: start tag only",
       [](DocumentExport& t) {
         // x has a child, an attribute and a text, and none of them appears: the export follows
         // what the class declares, and e declares nothing.
         t.element("x", "e");
         t.element("y", "k", "x");
         t.attribute("x", "a", t.str("v"));
         t.text("x", t.str("words"));
       },
       " <e id='x' />\n"},
      {"attributes in the order of their descriptions, several values in one",
       [](DocumentExport& t) {
         // The two values of b share one attribute with a blank between them, the way XML writes a
         // list of tokens.
         t.element("x", "e");
         t.attribute("x", "a", t.str("1"));
         t.attribute("x", "b", t.str("p"));
         t.attribute("x", "b", t.str("q"));
         t.declares("e", "a", MtAttrSig);
         t.declares("e", "b", MtAttrSig);
       },
       " <e id='x' \n   a='1'\n   b='p q'/>\n"},
      {"the document's id attribute is the element's id",
       [](DocumentExport& t) {
         // The stored value e1 takes the place of the identifier x. Although id is declared like
         // any other attribute, it must not be written a second time, since XML allows an
         // attribute name once per element.
         t.element("x", "e");
         t.attribute("x", "id", t.str("e1"));
         t.attribute("x", "a", t.str("v"));
         t.declares("e", "id", MtAttrSig);
         t.declares("e", "a", MtAttrSig);
       },
       " <e id='e1' \n   a='v'/>\n"},
      {"a value past 80 columns is never broken: a line end in it would read back as a blank",
       [](DocumentExport& t) {
         t.element("x", "e");
         // Twelve values of 11 characters and 11 blanks between them make 143 characters, well
         // past 80. The 90 letters of the other attribute test the same for a value without a
         // blank in it.
         for (int i = 0; i < 12; ++i) t.attribute("x", "refs", t.str("reference" + std::to_string(10 + i)));
         t.attribute("x", "long", t.str(std::string(90, 'w')));
         t.declares("e", "refs", MtAttrSig);
         t.declares("e", "long", MtAttrSig);
       },
       " <e id='x' \n   refs='reference10 reference11 reference12 reference13 reference14 reference15 "
       "reference16 reference17 reference18 reference19 reference20 reference21'\n   long='"
       "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww'/>\n"},
      {"strings as their own characters: quotes and backslashes as they are, tabs and line ends in values "
       "as references",
       [](DocumentExport& t) {
         // The value holds a real tab and a real line end. An XML parser turns these into blanks
         // inside an attribute value, so they are written as references. Double quotes can stay
         // because the values are delimited by single quotes.
         t.element("x", "e");
         t.attribute("x", "a", t.str("say \"hi\" \\ to\tall\nnow"));
         t.text("x", t.str("a \"b\" \\ c"));
         t.declares("e", "a", MtAttrSig);
         t.declares("e", "text()");
       },
       " <e id='x' \n   a='say \"hi\" \\ to&#9;all&#10;now'>a \"b\" \\ c</e>\n"},
      {"the store's escapes as the characters they stand for: line ends, tabs and other control characters",
       [](DocumentExport& t) {
         // Here the backslashes are characters of the stored value. The sequence \n\012 is one
         // line end and \011 a tab. In the text \n\n\012 also gives one line end, while a \n
         // without \012 behind it stays as two characters, and so does \01x, which lacks a third
         // octal digit. The \015 becomes a reference because a parser would read a bare carriage
         // return as a line end.
         t.element("x", "e");
         t.attribute("x", "a", t.str("one\\n\\012two\\011three"));
         t.text("x", t.str("one\\n\\012two\\011three\\015\\n\\n\\012\\n\\ \\01x"));
         t.declares("e", "a", MtAttrSig);
         t.declares("e", "text()");
       },
       " <e id='x' \n   a='one&#10;two&#9;three'>one\ntwo\tthree&#13;\n\\n\\ \\01x</e>\n"},
      {"numbers as the document wrote them, else as they print",
       [](DocumentExport& t) {
         t.element("x", "e");
         t.attribute("x", "a", integer(7));
         t.attribute("x", "b", integer(7));
         t.text("x", integer(-42));
         // The spelling is recorded for x and the attribute a. The attribute b holds the same
         // number 7 without a record and is printed as 7.
         t.access->recordWrittenNumber(t.obj("x"), t.obj("a"), integer(7), "007");
         t.declares("e", "a", MtAttrSig);
         t.declares("e", "b", MtAttrSig);
         t.declares("e", "text()");
       },
       " <e id='x' \n   a='007'\n   b='7'>-42</e>\n"},
      {"an element as an attribute value: the ID it carries, else its id attribute, else its identifier",
       [](DocumentExport& t) {
         // The three targets take the three ways in turn: y has an xml_id and gives k1, z has an
         // id attribute and gives z1, and w has neither and gives its own name.
         t.element("x", "e");
         t.access->insertProp(t.obj("y"), t.obj("xml_id"), nullptr, 0, MtSet, t.str("k1"));
         t.attribute("z", "id", t.str("z1"));
         t.attribute("x", "to", t.obj("y"));
         t.attribute("x", "all", t.obj("y"));
         t.attribute("x", "all", t.obj("z"));
         t.attribute("x", "all", t.obj("w"));
         t.declares("e", "to", MtAttrSig);
         t.declares("e", "all", MtAttrSig);
       },
       " <e id='x' \n   to='k1'\n   all='k1 z1 w'/>\n"},
      {"methods with arguments and scalar methods are not children",
       [](DocumentExport& t) {
         // Both methods lead to y and both are declared, so it is the arguments in one case and
         // the scalar type in the other that keep y out.
         t.element("x", "e");
         t.fact("x", "child", {t.obj("k"), integer(1)}, t.obj("y"));
         t.access->insertProp(t.obj("x"), t.obj("k"), nullptr, 0, MtFunc, t.obj("y"));
         t.declares("e", "child");
         t.declares("e", "k", MtFuncSig);
       },
       " <e id='x' />\n"},
      {"ids, attribute values and text escaped; names as XML ids",
       [](DocumentExport& t) {
         // The double quotes around the stored name are dropped, and its apostrophe is escaped
         // because it would end the id. Text that already looks escaped is escaped again, so &amp;
         // in the value reads back as &amp; and not as a bare ampersand.
         t.element("x", "e");
         t.element("\"it's\"", "k", "x");
         t.attribute("x", "a", t.str("1 < 2 & 3 > 2"));
         t.text("x", t.str("<b>&amp;</b>"));
         t.declares("e", "a", MtAttrSig);
         t.declares("e", "k");
         t.declares("e", "text()");
       },
       " <e id='x' \n   a='1 &lt; 2 &amp; 3 &gt; 2'>&lt;b&gt;&amp;amp;&lt;/b&gt;<k id='it&apos;s' /></e>\n"},
      {"children grouped by method, in the order of the descriptions",
       [](DocumentExport& t) {
         // The element a1 is stored between b1 and b2, but both b elements are written together.
         // They come before a although a is declared first below, so the order of the declares
         // calls is not the order of the output.
         t.element("x", "e");
         t.element("b1", "b", "x");
         t.element("a1", "a", "x");
         t.element("b2", "b", "x");
         t.element("y", "k", "a1");
         t.text("b2", t.str("B"));
         t.declares("e", "a");
         t.declares("e", "b");
         t.declares("a", "k");
         t.declares("b", "text()");
       },
       " <e id='x' >\n   <b id='b1' />\n   <b id='b2' >B</b>\n   <a id='a1' >\n"
       "     <k id='y' />\n   </a>\n </e>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty access layer and a new handler, so neither facts nor anything
    // a handler remembers can pass from one case to the next.
    access->clear();
    MemoryManager::release(handler);
    handler = new TarnoExportHandler(access);
    c.facts(*this);
    EXPECT_EQ(exported("x", "e"), c.expected);
  }
}

// What signatures declare is asked anew by every export of a handler.
TEST_F(DocumentExport, AHandlerExportsTheBaseAsItIsNow) {
  element("x", "e");
  attribute("x", "a", str("v"));
  ExportDetails details;
  details.object = obj("x");
  EXPECT_EQ(written([&] { handler->exportOM(details); }), prolog + " <object id='x' />\n");
  // The same handler has already seen e without any signature. If it kept that answer, the second
  // export would still lack the attribute. With no root name given, the element is called object
  // and there is no DOCTYPE line.
  declares("e", "a", MtAttrSig);
  EXPECT_EQ(written([&] { handler->exportOM(details); }), prolog + " <object id='x' \n   a='v'/>\n");
}

TEST_F(DocumentExport, TagsAreWrittenAsXmlIds) {
  element("x", "\"my tag\"");
  // A blank cannot stand in an XML name, so it becomes a hyphen, and the quotes of the stored name
  // are dropped.
  EXPECT_EQ(exported("x", "\"my tag\""), " <my-tag id='x' />\n");
}

// An element stored as an annotated literal (it holds text of its own)
// writes its attributes without line breaks, one blank between them.
TEST_F(DocumentExport, AttributesOfAnAnnotatedLiteralStayOnItsStartLine) {
  InternalName node = obj("n");
  // The mark is set on this local name before any fact uses it, and the facts below are stored
  // through the variable. The fixture's helpers take a string and would look the object up again.
  node.makeAnnotatedLiteral();
  access->recordAnnotatedLiteral(node, str("Ann"));
  access->insert(node, obj("e"), InhMember);
  access->insertProp(node, obj("a"), nullptr, 0, MtAttr, str("v"));
  access->insertProp(node, obj("b"), nullptr, 0, MtAttr, str("w"));
  access->insertProp(node, InternalName::textMethod, nullptr, 0, MtSet, str("Ann"));
  declares("e", "a", MtAttrSig);
  declares("e", "b", MtAttrSig);
  declares("e", "text()");
  // The id is asked from the formatter instead of being spelled out, so the test depends on the
  // layout of the start tag and not on how such a name is printed.
  const std::string id = XMLDumpFormatter(om).XMLValue(node);
  EXPECT_EQ(written([&] { handler->outputObject(node, obj("e"), " ", 0); }),
            " <e id='" + id + "' a='v' b='w'>Ann</e>\n");
}

TEST_F(DocumentExport, AnExportWithoutObjectReportsTwiceAndWritesAnEmptyId) {
  ExportDetails details;
  details.mode = XMLOutput;
  details.rootName = "doc";
  ErrorChannelCapture errors{2};
  // The missing object does not stop the export: the element is still written and closed. The
  // DOCTYPE has no SYSTEM part because no such fact is stored for doc.
  EXPECT_EQ(written([&] { handler->exportOM(details); }), prolog + "<!DOCTYPE doc>\n <doc id='' />\n");
  const std::string report = "\n*** ERROR : Invalid initalisation of desc iterator\n\n";
  EXPECT_EQ(errors.text(), report + report);
}

TEST_F(DocumentExport, AnswerValues) {
  element("d", "doc");
  element("t", "title", "d");
  text("t", str("T1"));
  declares("title", "text()");
  // Strings and numbers come back as bare text without an element around them; strings are still
  // escaped.
  EXPECT_EQ(answer(str("a<b")), "a&lt;b");
  EXPECT_EQ(answer(integer(42)), "42");
  // An element is named as its parent refers to it.
  EXPECT_EQ(answer(obj("t")), "  <title id='t' >T1</title>\n");
  // A value that no element holds is an element named object.
  EXPECT_EQ(answer(obj("peter")), "  <object id='peter' />\n");
  // An unbound value is no element of any document.
  ErrorChannelCapture errors{2};
  EXPECT_EQ(answer(InternalName::UndefinedObject), "  <object id='' />\n");
}

TEST_F(DocumentExport, AnElementIsNeverWrittenInsideItself) {
  // x holds y, y holds x and itself.
  element("x", "e");
  element("y", "k", "x");
  // These links are stored directly because element() would also add class and parent links. Now y
  // holds x, its own parent, and itself.
  access->insertProp(obj("y"), obj("k"), nullptr, 0, MtSet, obj("x"));
  access->insertProp(obj("y"), obj("k"), nullptr, 0, MtSet, obj("y"));
  declares("e", "k");
  declares("k", "k");
  // An element already open on the way down is written as an empty tag that carries its id, which
  // ends the descent. The inner x is called k after the method that leads to it, although its
  // class is e.
  EXPECT_EQ(exported("x", "e"),
            " <e id='x' >\n"
            "   <k id='y' >\n"
            "     <k id='x' />\n"
            "     <k id='y' />\n"
            "   </k>\n"
            " </e>\n");
}

TEST_F(DocumentExport, ADeepChainIsWrittenWhole) {
  // c0 holds c1, which holds c2, ... 100,000 deep.
  const int depth = 100000;
  declares("cell", "next");
  InternalName previous = obj("c0");
  access->insert(previous, obj("cell"), InhMember);
  // The facts are stored by hand because class and method differ here: the cells are members of
  // cell but are reached through next, so all but the first are written as next.
  for (int i = 1; i <= depth; ++i) {
    InternalName cell = obj("c" + std::to_string(i));
    access->insert(cell, obj("cell"), InhMember);
    access->insertProp(previous, obj("next"), nullptr, 0, MtSet, cell);
    previous = cell;
  }
  // A walk that called itself once per level would need 100,000 nested calls here, so this also
  // checks that depth does not exhaust the stack.
  const std::string text = exported("c0", "cell");
  std::istringstream lines(text);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  // Every start tag, the empty last cell, every end tag; the indent stops
  // growing.
  ASSERT_EQ(all.size(), 2u * depth + 1);
  // At two blanks per level without a limit, the text would hold about 20 billion blanks. The
  // deepest line may have maxIndent and one more.
  const std::size_t deepest = all[depth].find('<');
  EXPECT_LE(deepest, TarnoExportHandler::maxIndent + 1);
  EXPECT_EQ(all[depth].substr(deepest), "<next id='c" + std::to_string(depth) + "' />");
  // The end tag of the parent has the same indent as its child, which shows that both lie beyond
  // the depth where the indent stops.
  EXPECT_EQ(all[depth + 1], std::string(deepest, ' ') + "</next>");
  EXPECT_EQ(all[1], "   <next id='c1' >");
  EXPECT_EQ(all.back(), " </cell>");
}

}  // namespace tarno
