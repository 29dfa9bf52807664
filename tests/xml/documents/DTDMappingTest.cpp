// The web configuration's DTD mapping: signatures, defaults and enumerations.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "shell/runtime/ErrorHandler.h"
#include "xml/web/WebTestSupport.h"

namespace tarno {
namespace {

class DTDMappingTest : public WebTest {
 protected:
  void map(const std::string& text, const InternalName& prefix = InternalName::nilsym) {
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
  map("<!ELEMENT Book (title, author+, #PCDATA)>\n"
      "<!ATTLIST Book id ID #IMPLIED refs IDREFS \"a b\" kind (x|y) \"x\" note CDATA \"n\">\n");
  EXPECT_TRUE(signature("book", "title", obj("title"), MtFuncSig));
  EXPECT_TRUE(signature("book", "author", obj("author"), MtSetSig));
  EXPECT_TRUE(signature("book", "note", InternalName::LiteralType, MtFuncSig));
  EXPECT_TRUE(signature("book", "refs", InternalName::ObjectType, MtSetSig));
  InternalName a = obj("refs");
  InternalName pattern[4] = {obj("book"), obj("xml_idref"), a, str("a")};
  Iterator* it = web->match(MtSetInherit, pattern, 4, nullptr);
  EXPECT_TRUE(it && it->first());
  MemoryManager::release(it);
  EXPECT_TRUE(signature("book", "note", str("n"), MtFuncInherit));
  EXPECT_TRUE(signature("book", "kind", obj("x"), MtFuncInherit));
}

TEST_F(DTDMappingTest, UnreadableFileStoresNothing) {
  std::string file = "missing.dtd";
  web->DTDParsing(InternalName(), file, InternalName::nilsym);
  EXPECT_EQ(CentralErrorHandler.Actual().giveMessage(), "Cannot access DTD File missing.dtd");
}

}  // namespace
}  // namespace tarno
