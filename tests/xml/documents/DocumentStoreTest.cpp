// Storing parsed documents: the legacy and the current mapping, signatures
// and the resolution of ID references, from real files through the parser.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/FLSysString.h"
#include "runtime/OutputChannel.h"
#include "xml/sgml/NsgmlHandler.h"
#include "support/ChannelCapture.h"
#include "xml/web/WebTestSupport.h"

namespace tarno {
namespace {

// Stores small XML documents through the real parser and queries the object base for the links,
// texts, classes and references they should have produced. A test builds a parse specification
// with mode(), store() writes the content to e.xml and has the handler store it under the name in
// doc, and value(), member() and members() read the facts back. The object base lasts for the
// whole test, so a second store() in one test adds to what the first left, and facts inserted
// before store() can steer it.
class DocumentStoreTest : public WebTest {
 protected:
  DocumentStoreTest() : handler(web->giveSgmlHandler()) {
    // These defaults are process-wide, so they are set for each test and do not depend on what an
    // earlier one left behind.
    SGMLTreeElem::set_others('+');
    SGMLTreeAttr::set_others('+');
    doc = obj("d");
  }

  // Stores `content` (written to e.xml) as the document d.
  void store(const std::string& content, ParseModeSpec spec) {
    std::ofstream("e.xml", std::ios::binary) << content;
    std::string file = "e.xml", scheme = "file:", host = "", path = "/t/e.xml";
    // The content is read from e.xml in the working folder, while the scheme, host and path
    // describe the document's address separately.
    handler->parseWebdoc(doc, file, spec, scheme, host, path);
  }
  // References are off unless a test asks for them, and signature source and prefix start as
  // nilsym; tests that need either one overwrite the field afterwards.
  static ParseModeSpec mode(int m, int named, int ordering, int parent, int references = 0) {
    ParseModeSpec spec;
    spec.mode = m;
    spec.named = named;
    spec.ordering = ordering;
    spec.parentLink = parent;
    spec.references = references;
    spec.signatureSource = InternalName::nilsym;
    spec.prefix = InternalName::nilsym;
    return spec;
  }
  // host.method@(args) under a single-valued arrow, or the undefined object.
  InternalName value(const InternalName& host, const InternalName& method, std::vector<InternalName> args = {},
                     MethodType type = MtFunc) {
    InternalName result = InternalName::UndefinedObject;
    if (!web->giveResult(host, method, args.data(), static_cast<int>(args.size()), type, result))
      return InternalName::UndefinedObject;
    return result;
  }
  // Whether host[method@(args) type value] holds for a set-valued arrow.
  bool member(const InternalName& host, const InternalName& method, std::vector<InternalName> args,
              const InternalName& v, MethodType type = MtSet) {
    // The columns are host, method, the arguments in order, then the value. A call with one
    // argument therefore matches on four columns, one without on three.
    std::vector<InternalName> pattern{host, method};
    pattern.insert(pattern.end(), args.begin(), args.end());
    pattern.push_back(v);
    Iterator* it = web->match(type, pattern.data(), static_cast<int>(pattern.size()), nullptr);
    const bool found = it && it->first();
    MemoryManager::release(it);
    return found;
  }
  // The values of host[method type ...] for a set-valued arrow.
  std::vector<InternalName> members(const InternalName& host, const InternalName& method, MethodType type = MtSet) {
    std::vector<InternalName> out;
    // The undefined object leaves the value column open, so the match finds whatever set is stored
    // for this host and method.
    InternalName pattern[3] = {host, method, InternalName::UndefinedObject};
    Iterator* it = web->match(type, pattern, 3, nullptr);
    if (it && it->first()) {
      // Column 3 of the match holds the set itself, not a member, so a second iterator walks its
      // elements. Columns count from 1. Callers treat the order of the result as unspecified and
      // identify elements by their content.
      Iterator* set = web->getSetIterator(it->atColumn(3), nullptr);
      for (int more = set ? set->first() : 0; more; more = set->next()) out.push_back(set->atColumn(1));
      MemoryManager::release(set);
    }
    MemoryManager::release(it);
    return out;
  }

  // Obtained from web and not released by the fixture.
  NsgmlHandler* handler;
  InternalName doc;
};

// Text, element, text: the mixed content makes positions visible, and the same sample serves both
// the current and the legacy mapping.
const char* const Sample = "<e>x<f>y</f>z</e>";

TEST_F(DocumentStoreTest, OrderingLinksNumberTextsAndElementsPerLevel) {
  store(Sample, mode(4, 0, 1, 0));
  const InternalName child = obj("child"), e = obj("e"), f = obj("f"), pcdata = obj("pcdata");
  // Positions count texts and elements together and start again at 0 inside each element. In the
  // sample, "x" is 0, f is 1 and "z" is 2 below e, while "y" is 0 below f.
  const InternalName x = value(doc, child, {e, integer(0)});
  // The following lookups start from x, so the test stops here if it was not found.
  ASSERT_NE(x, InternalName::UndefinedObject);
  EXPECT_EQ(text(value(x, child, {pcdata, integer(0)})), "\"x\"");
  const InternalName y = value(x, child, {f, integer(1)});
  ASSERT_NE(y, InternalName::UndefinedObject);
  EXPECT_EQ(text(value(y, child, {pcdata, integer(0)})), "\"y\"");
  EXPECT_EQ(text(value(x, child, {pcdata, integer(2)})), "\"z\"");
  EXPECT_TRUE(holds(x, e, InhMember));
  EXPECT_TRUE(holds(e, InternalName::SGMLtag, InhMember));
  EXPECT_TRUE(holds(e, InternalName::SGMLnode, InhSubclass));
  // No named links without the flag.
  EXPECT_TRUE(members(doc, e).empty());
}

TEST_F(DocumentStoreTest, ModeSixLinksByNameToParentsAndBelowRoot) {
  store("<e>\n  <f a=\"1\">42</f>\n  <f>42</f>\n</e>", mode(6, 1, 0, 1));
  const InternalName e = obj("e"), f = obj("f"), a = obj("a");
  std::vector<InternalName> tops = members(doc, e);
  ASSERT_EQ(tops.size(), 1u);
  const InternalName x = tops[0];
  EXPECT_TRUE(holds(x, doc, InhParent));
  EXPECT_TRUE(holds(doc, InternalName::rootSym, InhParent));
  // The blank text between elements is not stored: e is a plain object.
  EXPECT_FALSE(x.isAnnotatedLiteral());
  EXPECT_TRUE(members(x, InternalName::textMethod).empty());
  std::vector<InternalName> fs = members(x, f);
  ASSERT_EQ(fs.size(), 2u);
  for (const InternalName& y : fs) {
    EXPECT_TRUE(y.isAnnotatedLiteral());
    // An element holding only text is an annotated literal, which resolves to its content, here
    // converted from "42" to the number. The two f elements stay distinct objects even though they
    // share that value.
    EXPECT_EQ(web->resolveAnnotatedLiteral(y), integer(42));
    EXPECT_TRUE(member(y, InternalName::textMethod, {}, integer(42)));
    EXPECT_TRUE(holds(y, x, InhParent));
  }
  // The number is a value shared by both: no parent link.
  EXPECT_FALSE(holds(integer(42), fs[0], InhParent));
  // Only one of the two f elements carries the attribute and their order in the set is not fixed,
  // so either may match. Its value "1" is stored as a number under the attribute arrow.
  EXPECT_TRUE(member(fs[0], a, {}, integer(1), MtAttr) || member(fs[1], a, {}, integer(1), MtAttr));
  EXPECT_TRUE(holds(a, InternalName::SGMLattr, InhMember));
}

// The class facts of an element name are made once per document; a trace of
// every insertion still lists them for each element, as they were tried.
TEST_F(DocumentStoreTest, ClassFactsOncePerNameUnlessEveryInsertionIsTraced) {
  auto classFacts = [&](bool all) {
    testing::Capture debug(debugChannel);
    ArgList args;
    FLSysString* word = new FLSysString("all");
    if (all) args.append(word);
    web->OMAccess::debugOn(&args);  // the insertion trace, not the web layer's
    MemoryManager::release(word);
    store("<e><f/><f/><f/></e>", mode(6, 1, 0, 1));
    web->OMAccess::debugOff();
    std::size_t count = 0;
    // Each search resumes one character after the last hit, so every occurrence in the captured
    // trace is counted once.
    for (std::size_t at = debug.text().find("f:tag"); at != std::string::npos; at = debug.text().find("f:tag", at + 1))
      ++count;
    return count;
  };
  // Three f elements share one name: one line without the full trace, three with it. The second
  // call stores the same document again, so its lines also cover facts the object base already
  // holds.
  EXPECT_EQ(classFacts(false), 1u);
  EXPECT_EQ(classFacts(true), 3u);
  for (const InternalName& x : members(doc, obj("e")))
    for (const InternalName& y : members(x, obj("f"))) EXPECT_TRUE(holds(y, obj("f"), InhMember));
  EXPECT_TRUE(holds(obj("f"), InternalName::SGMLtag, InhMember));
  EXPECT_TRUE(holds(obj("f"), InternalName::SGMLnode, InhSubclass));
}

TEST_F(DocumentStoreTest, LegacyMappingHangsTheTreeOffTheRootPath) {
  store(Sample, mode(3, 0, 0, 0));
  const InternalName root = obj("root"), e = obj("e"), f = obj("f");
  // In this mapping the document leads to its top element through the method root, and the classes
  // are the paths d.e and d.f, not the plain names e and f.
  const InternalName r = value(doc, root);
  const InternalName de = value(doc, e), df = value(doc, f);
  ASSERT_NE(r, InternalName::UndefinedObject);
  EXPECT_TRUE(holds(r, de, InhMember));
  EXPECT_TRUE(holds(de, InternalName::SGMLtag, InhMember));
  EXPECT_TRUE(holds(de, InternalName::SGMLnode, InhSubclass));
  // The method is the name of the containing element, not of the child: r.e@(1) is the f element,
  // and its text is then found under f@(0).
  EXPECT_EQ(text(value(r, e, {integer(0)})), "\"x\"");
  const InternalName y = value(r, e, {integer(1)});
  EXPECT_TRUE(holds(y, df, InhMember));
  EXPECT_EQ(text(value(y, f, {integer(0)})), "\"y\"");
  EXPECT_EQ(text(value(r, e, {integer(2)})), "\"z\"");
}

TEST_F(DocumentStoreTest, LegacyTextsStayStringsCurrentOnesBecomeNumbers) {
  store("<e>42</e>", mode(3, 0, 0, 0));
  EXPECT_EQ(text(value(value(doc, obj("root")), obj("e"), {integer(0)})), "\"42\"");
  // The same document name is stored again, but this mapping links through child and the legacy
  // one through root, so the two results can be read apart.
  store("<e>42</e>", mode(4, 0, 1, 0));
  const InternalName x = value(doc, obj("child"), {obj("e"), integer(0)});
  EXPECT_EQ(value(x, obj("child"), {obj("pcdata"), integer(0)}), integer(42));
}

// The internal DTD gives the attributes their ID, IDREFS and NMTOKENS types. The third b repeats
// the id i1, and "zz" names no element at all.
const char* const Library =
    "<!DOCTYPE lib [<!ELEMENT lib (b*)> <!ELEMENT b EMPTY>"
    "<!ATTLIST b id ID #IMPLIED ref IDREFS #IMPLIED kind NMTOKENS #IMPLIED>]>"
    "<lib><b id=\"i1\" ref=\"i2 i1\" kind=\"p q r\"/><b id=\"i2\" ref=\"zz\"/><b id=\"i1\"/></lib>";

TEST_F(DocumentStoreTest, ReferencesResolveAgainstTheFirstIdAndReportUnknownOnes) {
  store(Library, mode(5, 1, 0, 0, 1));
  EXPECT_EQ(CentralErrorHandler.Actual().giveMessage(), "undefined Reference zz");
  const InternalName b = obj("b"), ref = obj("ref"), xmlId = obj("xml_id"), xmlIdref = obj("xml_idref");
  const InternalName lib = members(doc, obj("lib")).at(0);
  std::vector<InternalName> bs = members(lib, b);
  ASSERT_EQ(bs.size(), 3u);
  InternalName b1, b2;
  // The elements are told apart by their reference text, which is kept unsplit as "i2 i1" under
  // xml_idref beside the resolved links.
  for (const InternalName& x : bs) {
    if (member(x, xmlIdref, {ref}, str("i2 i1"))) b1 = x;
    if (member(x, xmlIdref, {ref}, str("zz"))) b2 = x;
  }
  ASSERT_NE(b1, InternalName());
  ASSERT_NE(b2, InternalName());
  EXPECT_TRUE(member(b1, xmlId, {}, str("i1")));
  EXPECT_TRUE(member(b1, ref, {}, b2));
  EXPECT_TRUE(member(b1, ref, {}, b1));
  // "i2 i1" gives exactly two links, b2 and b1. A third would mean that the later b with the
  // repeated id i1 had been linked as well.
  EXPECT_EQ(members(b1, ref).size(), 2u);
  // Tokens of a token list are single values.
  EXPECT_EQ(members(b1, obj("kind")).size(), 3u);
  EXPECT_TRUE(member(b1, obj("kind"), {}, str("q")));
}

TEST_F(DocumentStoreTest, SignaturesChooseArrowsAndClasses) {
  const InternalName object = InternalName::ObjectType, lib = obj("lib"), b = obj("b"), t = obj("t"),
                     c1 = obj("c1"), c2 = obj("c2"), bk = obj("bk");
  // "=>" before "=>>"; of c1 :: c2 the lower class c1.
  web->insertProp(object, b, nullptr, 0, MtSetSig, bk);
  // c2 is inserted before c1, so simply taking the first signature found would give the wrong
  // class.
  web->insertProp(object, b, nullptr, 0, MtFuncSig, c2);
  web->insertProp(object, b, nullptr, 0, MtFuncSig, c1);
  web->insert(c1, c2, InhSubclass);
  // A literal class: the element is linked as a bare object.
  web->insertProp(c1, t, nullptr, 0, MtFuncSig, InternalName::StringType);
  // This makes the string type a subclass of the literal type, which is what marks the class of t
  // as a literal one.
  web->insert(InternalName::StringType, InternalName::LiteralType, InhSubclass);
  ParseModeSpec spec = mode(6, 1, 0, 0);
  spec.signatureSource = obj("program");
  store("<lib><b k=\"v\"><t>text</t></b></lib>", spec);
  // The top level: "->" and object, no lookup.
  const InternalName x = value(doc, lib);
  ASSERT_NE(x, InternalName::UndefinedObject);
  EXPECT_TRUE(holds(x, object, InhMember));
  // value() looks only under the single-valued arrow, so finding y at all shows that "=>" was
  // preferred to "=>>".
  const InternalName y = value(x, b);
  ASSERT_NE(y, InternalName::UndefinedObject);
  EXPECT_TRUE(holds(y, c1, InhMember));
  const InternalName z = value(y, t);
  ASSERT_NE(z, InternalName::UndefinedObject);
  EXPECT_TRUE(members(z, InternalName::textMethod).empty());
  // No signature for the attribute: the warning, and the set arrow.
  EXPECT_EQ(CentralErrorHandler.Actual().giveMessage(), "Undefined Signature: c1.k. Assuming setData.");
  EXPECT_TRUE(member(y, obj("k"), {}, str("v")));
}

TEST_F(DocumentStoreTest, APrefixMakesEveryMethodAPathOfIt) {
  ParseModeSpec spec = mode(6, 1, 1, 1);
  const InternalName f = obj("F");
  spec.prefix = f;
  store("<e>x<g k=\"v\">y</g></e>", spec);
  // With a prefix, a method is the value of its plain name applied to F, so the link from d to e
  // is stored under F.e. Each path is fetched first and then used as the method in the lookups
  // below.
  const InternalName fe = value(f, obj("e")), fg = value(f, obj("g")), fk = value(f, obj("k")),
                     fchild = value(f, obj("child")), ftext = value(f, InternalName::textMethod);
  for (const InternalName& path : {fe, fg, fk, fchild, ftext}) ASSERT_NE(path, InternalName::UndefinedObject);
  EXPECT_TRUE(holds(ftext, InternalName::textMethod, InhMember));
  const std::vector<InternalName> xs = members(doc, fe);
  ASSERT_EQ(xs.size(), 1u);
  const InternalName x = xs[0];
  EXPECT_TRUE(member(x, ftext, {}, str("x")));
  const std::vector<InternalName> ys = members(x, fg);
  ASSERT_EQ(ys.size(), 1u);
  const InternalName y = ys[0];
  // The named link and the numbered one lead to the same object. The position is 1 because the
  // text "x" takes 0.
  EXPECT_EQ(value(x, fchild, {obj("g"), integer(1)}), y);
  EXPECT_TRUE(member(y, ftext, {}, str("y")));
  EXPECT_TRUE(member(y, fk, {}, str("v"), MtAttr));
  EXPECT_TRUE(holds(y, x, InhParent));
  // Nothing under the plain names.
  EXPECT_TRUE(members(doc, obj("e")).empty());
  EXPECT_TRUE(members(x, InternalName::textMethod).empty());
}

TEST_F(DocumentStoreTest, InheritableReferencesResolveAgainstTheDocumentsIds) {
  const InternalName xmlIdref = obj("xml_idref"), a = obj("a"), c = obj("c"), d = obj("d0"), e = obj("e0");
  InternalName args[1] = {a};
  // These facts exist before the document is stored, on hosts that are not part of it. The name of
  // the reference, a, is the argument, and the value is the id to resolve.
  web->insertProp(c, xmlIdref, args, 1, MtSetInherit, str("i1"));
  web->insertProp(c, xmlIdref, args, 1, MtSetInherit, str("i2"));
  web->insertProp(d, xmlIdref, args, 1, MtFuncInherit, str("i2"));
  web->insertProp(e, xmlIdref, args, 1, MtAttrInherit, str("i1"));
  web->insertProp(e, xmlIdref, args, 1, MtSetInherit, str("nowhere"));
  // Cleared just before storing, so that the final check for silence covers this parse alone.
  reports.clear();
  store("<!DOCTYPE l [<!ELEMENT l (b*)><!ELEMENT b EMPTY><!ATTLIST b id ID #REQUIRED>]>"
        "<l><b id=\"i1\"/><b id=\"i2\"/></l>",
        mode(5, 1, 0, 0, 1));
  InternalName i1, i2;
  for (const InternalName& b : members(members(doc, obj("l")).at(0), obj("b"))) {
    if (member(b, obj("xml_id"), {}, str("i1"))) i1 = b;
    if (member(b, obj("xml_id"), {}, str("i2"))) i2 = b;
  }
  ASSERT_NE(i1, InternalName());
  ASSERT_NE(i2, InternalName());
  EXPECT_TRUE(member(c, a, {}, i1, MtSetInherit));
  EXPECT_TRUE(member(c, a, {}, i2, MtSetInherit));
  // The arrow kind is kept: a single-valued inheritable reference resolves to a single-valued
  // link.
  EXPECT_EQ(value(d, a, {}, MtFuncInherit), i2);
  // "@*->>" values take no part; an id no element carries is passed over.
  EXPECT_TRUE(members(e, a, MtAttrInherit).empty());
  EXPECT_TRUE(members(e, a, MtSetInherit).empty());
  // The id "nowhere" passes without a report, unlike an unknown reference on an element of the
  // document, which is reported as undefined.
  EXPECT_TRUE(reports.quiet());
}

TEST_F(DocumentStoreTest, AMissingSignatureAndAPrefixWithoutTheMethodWarn) {
  // Every warning as shown, not only the last.
  std::string shown;
  const int filter = Error::filter;
  Error::SetOutputFilter(2);
  CentralErrorHandler.SetOutputFilter(2);
  {
    ChannelCapture capture(errorChannel);
    ParseModeSpec spec = mode(5, 1, 0, 0);
    spec.signatureSource = obj("program");
    spec.prefix = obj("F");
    store("<top><p>y</p></top>", spec);
    // The text is copied out while the capture is still alive, because the comparison runs after
    // its scope has ended.
    shown = capture.text();
  }
  Error::SetOutputFilter(filter);
  // The class lookup and the arrow lookup of p each miss the signature; the
  // prefix has no value for p before p is first stored, nor for pcdata.
  EXPECT_EQ(shown,
            "\n*** WARNING : Undefined Method Application F p\n\n"
            "\n*** WARNING : Undefined Signature: object.p. Assuming setData.\n\n"
            "\n*** WARNING : Undefined Method Application F pcdata\n\n"
            "\n*** WARNING : Undefined Signature: F.p.pcdata. Assuming setData.\n\n"
            "\n*** WARNING : Undefined Signature: object.p. Assuming setData.\n\n");
}

// Elements nested as deep as documents may be are stored level by level, with
// their links and texts; the walk and the tree's release recurse no deeper.
TEST_F(DocumentStoreTest, StoresTheDeepestLevelInModeSix) {
  const int depth = static_cast<int>(NsgmlHandler::MaxDepth);
  std::string content;
  for (int i = 0; i < depth; ++i) content += "<e>";
  content += "deep";
  for (int i = 0; i < depth; ++i) content += "</e>";
  store(content, mode(6, 1, 0, 1));
  const InternalName e = obj("e");
  InternalName parent = doc;
  // Level 1 is the element directly below the document. Each step descends from the single element
  // found, so the test must stop as soon as a level is missing; after the last step, parent is the
  // innermost element, which holds the text.
  for (int level = 1; level <= depth; ++level) {
    std::vector<InternalName> below = members(parent, e);
    ASSERT_EQ(below.size(), 1u) << "level " << level;
    ASSERT_TRUE(holds(below[0], parent, InhParent)) << "level " << level;
    parent = below[0];
  }
  EXPECT_TRUE(member(parent, InternalName::textMethod, {}, str("deep")));
}

// A parse that cannot run (no ESIS file can be made, or the document is
// refused before parsing) ends with its one report: whatever the parse mode
// asks for, nothing is stored.
TEST_F(DocumentStoreTest, AParseThatCannotRunStoresNothing) {
  std::string crowded = "<r";
  // Counting from 0 up to and including the limit gives one attribute more than is allowed, the
  // smallest tag that must be refused.
  for (unsigned i = 0; i <= NsgmlHandler::MaxAttributes; ++i) crowded += " a" + std::to_string(i) + "='1'";
  crowded += "/>";
  ParseModeSpec withDtd = mode(5, 1, 0, 0);
  withDtd.signatureSource = InternalName::dtd;
  const struct {
    // Put directly in front of the ESIS file name, as the expected report shows, so a folder needs
    // its trailing slash.
    const char* tmpDir;
    std::string content;
    std::string report;
  } failures[] = {
      {"no/such/dir/", "<r/>", "can't write to file : no/such/dir/" + handler->giveEsisPath()},
      {"", crowded, "too many attributes in one tag: e.xml"},
  };
  int documents = 0;
  for (const auto& failure : failures) {
    for (const ParseModeSpec& spec : {mode(3, 0, 0, 0), withDtd, mode(6, 1, 0, 1)}) {
      // Two failures with three specifications each give six runs, failed0 to failed5. A fresh
      // name for each keeps facts left by one run from being mistaken for those of another.
      doc = obj("failed" + std::to_string(documents++));
      handler->setTmpDir(failure.tmpDir);
      ErrorChannelCapture errors(2);
      store(failure.content, spec);
      EXPECT_EQ(errors.text(), "\n*** ERROR : " + failure.report + "\n\n") << spec.mode;
      // The three checks cover the entry points of the different mappings: the legacy root method,
      // the parent link to the root symbol, and the link by element name.
      EXPECT_EQ(value(doc, obj("root")), InternalName::UndefinedObject) << spec.mode;
      EXPECT_FALSE(holds(doc, InternalName::rootSym, InhParent)) << spec.mode;
      EXPECT_TRUE(members(doc, obj("r")).empty()) << spec.mode;
    }
  }
  handler->setTmpDir("");
}

// Inheritable references are resolved for their string values only; other
// values are passed over.
TEST_F(DocumentStoreTest, InheritableReferencesPassOverValuesThatAreNotStrings) {
  const InternalName c = obj("c"), a = obj("a"), xmlIdref = obj("xml_idref");
  InternalName arg = a;
  web->insertProp(c, xmlIdref, &arg, 1, MtFuncInherit, integer(42));
  web->insertProp(c, xmlIdref, &arg, 1, MtSetInherit, str("i1"));
  web->insertProp(c, xmlIdref, &arg, 1, MtSetInherit, integer(7));
  store("<!DOCTYPE r [<!ELEMENT r (b)> <!ELEMENT b EMPTY> <!ATTLIST b id ID #IMPLIED>]><r><b id=\"i1\"/></r>",
        mode(5, 1, 0, 0, 1));
  const InternalName b = members(members(doc, obj("r")).at(0), obj("b")).at(0);
  // The set must hold exactly the element: "i1" is resolved, while the number 7 stored beside it
  // is neither resolved nor copied across.
  EXPECT_EQ(members(c, a, MtSetInherit), std::vector<InternalName>{b});
  EXPECT_EQ(value(c, a, {}, MtFuncInherit), InternalName::UndefinedObject);
}

}  // namespace
}  // namespace tarno
