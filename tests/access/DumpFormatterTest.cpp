// The dump formatters on their own: arrow texts, XML identifiers, the XML
// prolog and the element-building operations the XML export uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/FLDumpFormatter.h"
#include "access/TarnoFactsDumpFormatter.h"
#include "access/XMLDumpFormatter.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "support/ShellTestSupport.h"

namespace tarno {

// Runs the three formatters over one object base. Some operations return their text and others
// print to the debug channel, so the tests check return values as well as the captured output.
class DumpFormatterTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, not of this list; om must stay
  // declared before the formatters, which receive it here.
  DumpFormatterTest()
      : om(new MainMemOM()), fl(new FLDumpFormatter(om)), tarno(new TarnoFactsDumpFormatter(om)),
        xml(new XMLDumpFormatter(om)) {}
  ~DumpFormatterTest() override {
    // The formatters are released before the object base they were built on.
    for (FLSysObject* object : std::vector<FLSysObject*>{fl, tarno, xml, om}) MemoryManager::release(object);
  }
  InternalName named(const std::string& name, InternalName::InternalType type = InternalName::FunctionSym) {
    InternalName x;
    om->addObject(om->getSymTab()->getFSymbol(name, type, 0), x);
    return x;
  }
  // The arity of the function symbol comes from the number of arguments, so f with {a, b} uses the
  // symbol f of arity 2, distinct from the f of arity 1 in the nested term.
  InternalName term(const std::string& f, std::vector<InternalName> args) {
    InternalName x;
    om->addObject(om->getSymTab()->getFSymbol(f, InternalName::FunctionSym, static_cast<int>(args.size())),
                  args.data(), static_cast<int>(args.size()), x);
    return x;
  }

  testing::Capture debug{debugChannel};
  MainMemOM* om;
  FLDumpFormatter* fl;
  TarnoFactsDumpFormatter* tarno;
  XMLDumpFormatter* xml;
};

TEST_F(DumpFormatterTest, ArrowTexts) {
  struct Case {
    int kind;
    const char* flogic;
    const char* xmlConfiguration;
  } cases[] = {
      {MtFunc, " -> ", " = "},
      {MtSet, " ->> ", " NOT IMPLEMENTED "},
      {MtAttr, " ->> ", " -> "},
      {MtFuncInherit, " *-> ", " NOT IMPLEMENTED "},
      {MtSetInherit, " *->> ", " *-> "},
      {MtAttrInherit, " *->> ", " *-> "},
      {MtFuncSig, " => ", " NOT IMPLEMENTED "},
      {MtSetSig, " =>> ", " => "},
      {MtAttrSig, " =>> ", " => "},
      {MtPlus, "", ""},
      {MtAny, "", ""},
  };
  // In F-Logic an attribute arrow reads like the set arrow of its group: MtAttr and MtSet both
  // give " ->> ". The XML formatter gives an empty text for all kinds, since elements and
  // attributes take the place of arrows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(fl->printArrow(static_cast<MethodType>(c.kind)), c.flogic);
    EXPECT_EQ(tarno->printArrow(static_cast<MethodType>(c.kind)), c.xmlConfiguration);
    EXPECT_EQ(xml->printArrow(static_cast<MethodType>(c.kind)), "");
  }
}

TEST_F(DumpFormatterTest, XMLIdentifiers) {
  InternalName a = named("a"), b = named("b");
  InternalName path;
  om->addPath(a, b, nullptr, 0, MtFunc, path);
  struct Case {
    const char* what;
    InternalName x;
    const char* id;
  } cases[] = {
      {"integer", InternalName(1999, InternalName::IntegerValue, 0), "1999"},
      {"float", InternalName(2.5f, InternalName::FloatValue, 0), "2.5"},
      {"string loses its quotes, keeps its escapes", named("\"x \"y\"", InternalName::StringValue), "x \\\"y"},
      {"function term", term("f", {a, b}), "f-a-b"},
      {"nested term, trailing dashes", term("f", {term("g", {a})}), "f-g-a"},
      {"path", path, "a-b"},
      {"two dashes become one", named("a--b"), "a-b"},
      {"three dashes become two", named("a---b"), "a--b"},
      {"underscore before a dash goes", named("x_-y"), "x-y"},
      {"closing parenthesis at the end", named("a)"), "a"},
      {"several at the end", named("a)))"), "a"},
      {"of two adjacent quotes one stays", named("q\"\"r"), "q\"r"},
      {"quote at the end", named("q\""), "q"},
      {"four dashes become two", named("a----b"), "a--b"},
      {"blank, comma and at sign", named("m @x,y"), "m-x-y"},
      {"no printed form", InternalName(1, InternalName::SetFrameName, 1), ""},
  };
  // Both formatters must build the same identifier. Dashes shrink pair by pair: three are one pair
  // and a single dash, leaving two, and four are two pairs, also leaving two.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(xml->InternalName2XMLID(c.x), c.id);
    EXPECT_EQ(fl->InternalName2XMLID(c.x), c.id);
  }
  // Names of any length take time in proportion to it.
  std::string longName, longId;
  // Each unit a""-- shrinks to a"-, so a million characters become 600000. The last dash is then
  // removed from the expected text, because trailing dashes are dropped.
  for (int i = 0; i < 200000; ++i) longName += "a\"\"--", longId += "a\"-";
  longId.pop_back();
  // Comparing inside EXPECT_TRUE keeps a failure from printing both huge strings.
  EXPECT_TRUE(xml->InternalName2XMLID(named(longName)) == longId);
}

TEST_F(DumpFormatterTest, XMLPrologAndRoot) {
  struct Case {
    const char* root;
    const char* idKind;
    const char* idText;
    const char* text;
  } cases[] = {
      {"", "SYSTEM", "\"d.dtd\"", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
      {"R", "", "", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE R>\n<R>\n</R>\n"},
      {"R", "SYSTEM", "\"d.dtd\"",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE R SYSTEM \"d.dtd\">\n<R>\n</R>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    debug.clear();
    // An empty root name leaves the XML declaration alone, even when a document type identifier is
    // given. The same calls on fl follow without a clear, so the expected text also shows that
    // they print nothing.
    xml->printProlog(c.root, c.idKind, c.idText);
    xml->startOutput(c.root);
    xml->endOutput(c.root);
    fl->printProlog(c.root, c.idKind, c.idText);
    fl->startOutput(c.root);
    fl->endOutput(c.root);
    EXPECT_EQ(debug.text(), c.text);
  }
}

TEST_F(DumpFormatterTest, XMLElementsForTheExport) {
  InternalName a = named("a"), cls = named("c"), m = named("m");
  InternalName literal = named("\"text\"", InternalName::StringValue);
  InternalName annotated = literal;
  // The mark is set on the copy; literal itself stays plain for the addParam calls below.
  annotated.makeAnnotatedLiteral();
  // Empty content, whether an empty string or the undefined object, gives the short form <m/>
  // instead of a start and end tag.
  EXPECT_EQ(xml->outputElement(m, " k='1'", std::string("v")), "<m k='1'>v</m>\n");
  EXPECT_EQ(xml->outputElement(m, "", std::string()), "<m/>\n");
  EXPECT_EQ(xml->outputElement(m, "", term("f", {a})), "<m>f-a</m>\n");
  EXPECT_EQ(xml->outputElement(m, "", InternalName::UndefinedObject), "<m/>\n");
  // With 1 as the fifth argument the id of the object stands in the start tag; the two calls with
  // 0 write none. The indent goes before the object's own tags, while the body is inserted as it
  // is.
  EXPECT_EQ(xml->outputObject(a, cls, "k='1'", "<m/>\n", 1, "  "), "  <c id='a' k='1'>\n<m/>\n  </c>\n");
  EXPECT_EQ(xml->outputObject(a, cls, "", "", 0, "  "), "  <c/>\n");
  EXPECT_EQ(xml->outputObject(annotated, cls, "", "text", 0, "  "), "  <c>text</c>\n");
  EXPECT_EQ(xml->addParam(1, literal), " par1='text'");
  // The number is appended to the method name, giving m2, and 0 leaves the name bare. Without a
  // method the name is par, as in par1.
  EXPECT_EQ(xml->addParam(m, 2, a), " m2='a'");
  EXPECT_EQ(xml->addParam(m, 0, a), " m='a'");
  // F-Logic parameters are a plain list: the first has no separator, later ones start with a
  // comma, and strings keep their quotes.
  EXPECT_EQ(fl->addParam(1, literal), "\"text\"");
  EXPECT_EQ(fl->addParam(2, a), ",a");
  EXPECT_EQ(fl->outputObject(a, cls, "", "", 1, ""), "].\n");
  // The operations above hand their text back and print nothing.
  EXPECT_EQ(debug.text(), "");
}

// Slot operations outside an object block add to the body the last block
// left; startObject starts a new one.
TEST_F(DumpFormatterTest, XMLBodyBelongsToOneObject) {
  InternalName o = named("o"), cls = named("c");
  // The order of calls matters: startObjectBody ends the start tag, the slots fill the body, and
  // finishObject writes the end tag. startSFrame leaves its own tag open, so the text given to
  // printParams has to close it with "/>".
  xml->startObject(o, cls);
  xml->startObjectBody();
  xml->outputScalarSlot("m", " par1='1'", InternalName(2, InternalName::IntegerValue, 0));
  xml->printPropertySeparator();
  xml->startSFrame("s");
  xml->printParams(" x='1'/>");
  xml->finishObject(o, cls);
  EXPECT_EQ(debug.text(), "<c id='o'>\n<m par1='1'>2</m>\n  <s x='1'/>\n</c>\n");
  debug.clear();
  xml->startObject(o, cls);
  xml->finishObject(o, cls);
  // Nothing of the first body returns. Without startObjectBody the start tag also lacks its ">",
  // so a caller must not skip that step.
  EXPECT_EQ(debug.text(), "<c id='o'</c>\n");
}

}  // namespace tarno
