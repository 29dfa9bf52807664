// The element tree: name folding, quote escaping, text content and the
// process-wide keep/drop defaults.
#include <gtest/gtest.h>

#include "runtime/ManagedRef.h"
#include "xml/sgml/SGMLTreeElem.h"

namespace tarno {
namespace {

// Folding works byte by byte: the two UTF-8 bytes at the end of "caf\xc3\xa9" each become an
// underscore. Different names can therefore meet, as "my-tag" and "my.tag" do in "my_tag".
TEST(SgmlTreeTest, NamesFoldToLowerCaseLettersDigitsAndUnderscores) {
  const struct {
    const char* name;
    const char* folded;
  } cases[] = {
      {"Title", "title"},       {"my-tag", "my_tag"},   {"my.tag", "my_tag"}, {"ns:Elem", "ns_elem"},
      {"a_b", "a_b"},           {"H1", "h1"},           {"", ""},             {"caf\xc3\xa9", "caf__"},
      {"a b\tc", "a_b_c"},
  };
  for (const auto& c : cases) EXPECT_EQ(st_make_lowercase(c.name), c.folded) << c.name;
}

TEST(SgmlTreeTest, BuildingFoldsNamesAndEscapesQuotesOnly) {
  auto root = ManagedRef<SGMLTreeElem>::adopt(new SGMLTreeElem("error", ""));
  root->set_name("Book-List");
  // The attribute's name is folded, but its type keeps its capitals.
  root->add_attribute("Data.ID", "CDATA", "say \"hi\" \\n");
  root->add_string("a \"quoted\" \\011 text");
  EXPECT_EQ(root->get_name(), "book_list");
  SGMLTreeAttr* attribute = root->getAttributes().head();
  EXPECT_EQ(attribute->get_name(), "data_id");
  EXPECT_EQ(attribute->get_type(), "CDATA");
  // Only the double quotes gain a backslash. The one already before the n stays single, so escapes
  // in the input, such as \011 in the text below, are not doubled.
  EXPECT_EQ(attribute->get_value(), "say \\\"hi\\\" \\n");
  SGMLTreeElem* text = root->getChildren().head();
  EXPECT_EQ(text->get_name(), "");
  EXPECT_EQ(text->get_text(), "a \\\"quoted\\\" \\011 text");
}

TEST(SgmlTreeTest, TextContentSkipsDroppedElementsButKeepsTransparentOnes) {
  auto root = ManagedRef<SGMLTreeElem>::adopt(new SGMLTreeElem("address", ""));
  root->add_string("a");
  // The test releases only the root; child nodes are handed to their parents through add_child.
  auto* kept = new SGMLTreeElem("b", "");
  kept->add_string("b");
  auto* transparent = new SGMLTreeElem("i", "");
  transparent->set_how('-');
  transparent->add_string("c");
  kept->add_child(transparent);
  auto* dropped = new SGMLTreeElem("script", "");
  dropped->set_how('!');
  dropped->add_string("x");
  root->add_child(kept);
  root->add_child(dropped);
  root->add_string("d");
  // The x under '!' is left out, while c under '-' still counts, in document order.
  EXPECT_EQ(root->getText(), "abcd");
}

TEST(SgmlTreeTest, NewNodesTakeTheProcessWideDefaults) {
  SGMLTreeElem::set_others('-');
  SGMLTreeAttr::set_others('!');
  auto element = ManagedRef<SGMLTreeElem>::adopt(new SGMLTreeElem("p", ""));
  element->add_attribute("a", "CDATA", "v");
  EXPECT_EQ(element->get_how(), '-');
  EXPECT_EQ(element->getAttributes().head()->get_how(), '!');
  // The defaults are static, so without this reset nodes built by later tests in the same process
  // would start as '-' and '!'.
  SGMLTreeElem::set_others('+');
  SGMLTreeAttr::set_others('+');
  auto later = ManagedRef<SGMLTreeElem>::adopt(new SGMLTreeElem("p", ""));
  EXPECT_EQ(later->get_how(), '+');
  // A changed default leaves existing nodes alone.
  EXPECT_EQ(element->get_how(), '-');
}

}  // namespace
}  // namespace tarno
