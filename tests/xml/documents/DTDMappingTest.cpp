// The web configuration's DTD mapping: signatures, defaults and enumerations.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/OutputChannel.h"
#include "xml/web/WebTestSupport.h"

namespace tarno {
namespace {

// Feeds small DTD texts through the web object's DTD parser and checks the facts this leaves in
// the store, the listing and trace it writes, and its behaviour on failure. map() writes the text
// to b.dtd and has it parsed under an optional prefix, after which signature() asks the store
// whether one host, method and result fact exists for a given arrow. The derived fixture also
// routes the debug channel into a string, so the trace can be compared exactly.
class DTDMappingTest : public WebTest {
 protected:
  void map(const std::string& text, const InternalName& prefix = InternalName::nilsym) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes
    // b.dtd before the parser opens it.
    std::ofstream("b.dtd", std::ios::binary) << text;
    std::string file = "b.dtd";
    web->DTDParsing(InternalName(), file, prefix);
  }
  bool signature(const char* host, const char* method, const InternalName& result, MethodType type) {
    InternalName pattern[3] = {obj(host), obj(method), result};
    Iterator* it = web->match(type, pattern, 3, nullptr);
    const bool found = it && it->first();
    MemoryManager::release(it);
    return found;
  }
};

TEST_F(DTDMappingTest, ElementsBecomeClassesWithSignatures) {
  // The DTD says Book but the facts are looked up under book, so names are folded to lower case. A
  // plain title gives a single-valued signature, while author+ and the IDREFS attribute give
  // set-valued ones.
  map("<!ELEMENT Book (title, author+, #PCDATA)>\n"
      "<!ATTLIST Book id ID #IMPLIED refs IDREFS \"a b\" kind (x|y) \"x\" note CDATA \"n\">\n");
  EXPECT_TRUE(signature("book", "title", obj("title"), MtFuncSig));
  EXPECT_TRUE(signature("book", "author", obj("author"), MtSetSig));
  EXPECT_TRUE(signature("book", "note", InternalName::LiteralType, MtFuncSig));
  EXPECT_TRUE(signature("book", "refs", InternalName::ObjectType, MtSetSig));
  InternalName a = obj("refs");
  // An IDREFS default is split into tokens: "a b" must yield a fact for "a" alone. The attribute
  // name is an argument here, hence four columns instead of three.
  InternalName pattern[4] = {obj("book"), obj("xml_idref"), a, str("a")};
  Iterator* it = web->match(MtSetInherit, pattern, 4, nullptr);
  EXPECT_TRUE(it && it->first());
  MemoryManager::release(it);
  EXPECT_TRUE(signature("book", "note", str("n"), MtFuncInherit));
  // The default of an enumeration is the object x, whereas the CDATA default above is the string
  // "n".
  EXPECT_TRUE(signature("book", "kind", obj("x"), MtFuncInherit));
}

// What the mapping writes while it reads: the debug channel's trace, the
// listing while the web trace is on, and the failures on standard error.
class DTDMappingTraceTest : public DTDMappingTest {
 protected:
  DTDMappingTraceTest() {
    auto* stream = new FLSysOStreamImpl<std::ostream>(trace, 0);
    debugChannel.setStream(stream);
    MemoryManager::release(stream);
  }
  // The channel's stream writes into trace, so it has to be detached here, before the members are
  // destroyed.
  ~DTDMappingTraceTest() override { debugChannel.releaseStreams(); }
  std::ostringstream trace;
};

TEST_F(DTDMappingTraceTest, ListingWhileDebugging) {
  web->methodCall("debugOn", nullptr);
  ::testing::internal::CaptureStdout();
  map("<!ELEMENT a (b?, #PCDATA)>\n<!ATTLIST a k (x|y) \"x\">\n<!ELEMENT b EMPTY>\n<!SUBCLASS c a>\n");
  // The SUBCLASS declaration comes last in the DTD, yet c is listed under a, ahead of b.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Element Type a is mixed\nSubelements: \n  b  0  1  \n  PCDATA  0  1  \n"
            "Attributes: \n  k  1  1  enum (x y )default  x\nSubclasses: \n  c  \n"
            "Element Type b is empty\nSubclasses: \n\n");
  EXPECT_EQ(trace.str(), "\n parse DTD: b.dtd\nsuccessfully opened b.dtd\n");

  web->methodCall("debugOff", nullptr);
  ::testing::internal::CaptureStdout();
  map("<!ELEMENT a EMPTY>\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(DTDMappingTraceTest, FailuresStoreNothing) {
  struct Case {
    const char* name;
    const char* text;  // null: no such file
    const char* trace;
    const char* lastReport;
  };
  const Case cases[] = {
      {"missing file", nullptr, "\n parse DTD: b.dtd\n", "Cannot access DTD File b.dtd"},
      {"syntax error", "<!ELEMENT a (b,>\n<!ELEMENT b EMPTY>\n", "\n parse DTD: b.dtd\nsuccessfully opened b.dtd\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("b.dtd");
    // Both cases write to the same string, so it is emptied to keep the first trace out of the
    // second comparison.
    trace.str("");
    reports.clear();
    ::testing::internal::CaptureStderr();
    if (c.text) {
      map(c.text);
    } else {
      std::string file = "b.dtd";
      web->DTDParsing(InternalName(), file, InternalName::nilsym);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error parsing the DTD...\n");
    EXPECT_EQ(trace.str(), c.trace);
    if (*c.lastReport) {
      const Error report = CentralErrorHandler.Actual();
      EXPECT_EQ(report.giveMessage(), c.lastReport);
      EXPECT_EQ(report, Error(5, 50, Error::RealError, "NoDTDFile", "", "", ""));
      EXPECT_EQ(report.givePlace(), "WebOMAccess::doParseDTD");
    }
    EXPECT_FALSE(signature("a", "b", obj("b"), MtFuncSig) || signature("a", "b", obj("b"), MtSetSig));
  }
}

}  // namespace
}  // namespace tarno
