// The ID and IDREF records of a stored document: the first object of an id
// wins, lookups see only whole ids, and the table keeps every id through its
// growth and starts empty again after clear.
#include "xml/documents/XMLidIndex.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarno {
namespace {

InternalName object(int key) { return InternalName(key, InternalName::Object, 0); }

TEST(XMLidIndexTest, TheFirstObjectOfAnIdWinsAndOnlyWholeIdsAreFound) {
  XMLidIndex index;
  index.addId("book1", object(1));
  index.addId("book10", object(2));
  index.addId("book1", object(3));
  index.addId("", object(4));
  index.addId("", object(5));
  struct Row {
    const char* id;
    InternalName expected;
  };
  for (const Row& row : {Row{"book1", object(1)}, Row{"book10", object(2)}, Row{"", object(4)},
                         Row{"book", InternalName::UndefinedObject}, Row{"book100", InternalName::UndefinedObject},
                         Row{"book2", InternalName::UndefinedObject}})
    EXPECT_EQ(index.find(row.id), row.expected) << '"' << row.id << '"';
}

TEST(XMLidIndexTest, ManyIdsSurviveGrowthBesideTheReferences) {
  XMLidIndex index;
  EXPECT_EQ(index.find("x"), InternalName::UndefinedObject);
  const int count = 100000;
  for (int i = 0; i < count; ++i) {
    const std::string id = "id" + std::to_string(i);
    index.addId(id, object(i + 1));
    index.addIdref(object(i + 1), object(-1), MtSet, "ref" + id);
  }
  for (int i = 0; i < count; ++i) {
    const std::string id = "id" + std::to_string(i);
    ASSERT_EQ(index.find(id), object(i + 1)) << id;
    ASSERT_EQ(index.find("ref" + id), InternalName::UndefinedObject) << id;
  }
  // The references in the order they came, their ids intact.
  const std::vector<XMLidrefEntry>& refs = index.giveIdrefs();
  ASSERT_EQ(refs.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; i += 997) {
    EXPECT_EQ(index.idOf(refs[i]), "refid" + std::to_string(i));
    EXPECT_EQ(refs[i].host, object(i + 1));
    EXPECT_EQ(refs[i].arrowType, MtSet);
  }
  index.clear();
  EXPECT_EQ(index.find("id5"), InternalName::UndefinedObject);
  EXPECT_TRUE(index.giveIdrefs().empty());
  index.addId("id5", object(7));
  EXPECT_EQ(index.find("id5"), object(7));
}

}  // namespace
}  // namespace tarno
