// The class queries of the exports: lowest classes, which classes take part
// in signatures, the signature behind a data method, and the class under
// which an object is exported.
#include <memory>

#include "access/AccessTestSupport.h"
#include "support/ShellCall.h"

namespace tarno {

namespace {

using Classes = std::vector<std::string>;

}  // namespace

class ClassQuery : public AccessTest {
 protected:
  void declare(std::initializer_list<const char*> names) {
    for (const char* name : names) obj(name);
  }
  void subclass(const std::string& d, const std::string& c) { access->insert(obj(d), obj(c), InhSubclass); }
  void member(const std::string& o, const std::string& c) { access->insert(obj(o), obj(c), InhMember); }
  void signature(const std::string& c, const std::string& m, std::vector<std::string> args, const std::string& r,
                 MethodType type = MtFuncSig) {
    std::vector<InternalName> a;
    for (const auto& x : args) a.push_back(obj(x));
    access->insertProp(obj(c), obj(m), a.data(), static_cast<int>(a.size()), type, obj(r));
  }
  // The texts of a set handed out by a query, which is deleted.
  Classes texts(set<InternalName>* classes) {
    std::unique_ptr<set<InternalName>> owned(classes);
    Classes out;
    if (owned)
      for (const InternalName& c : *owned) out.push_back(text(c));
    return out;
  }
  set<InternalName> of(std::initializer_list<const char*> names) {
    set<InternalName> s;
    for (const char* name : names) s.insert(obj(name));
    return s;
  }
};

TEST_F(ClassQuery, LowestClassesOfASet) {
  declare({"a", "b", "c", "d"});
  subclass("a", "b");
  subclass("b", "c");
  auto chain = of({"a", "b", "c"});
  EXPECT_EQ(texts(access->getLowestClasses(&chain)), Classes{"a"});
  EXPECT_EQ(chain.size(), 3);  // the argument stays as it was
  auto unrelated = of({"a", "d"});
  EXPECT_EQ(texts(access->getLowestClasses(&unrelated)), (Classes{"a", "d"}));
}

TEST_F(ClassQuery, TheSignatureBehindADataMethod) {
  declare({"o", "c", "d", "m", "t", "r"});
  member("o", "c");
  subclass("c", "d");
  signature("d", "m", {"t"}, "r", MtSetSig);

  Iterator* found = access->existsSignature(obj("o"), obj("m"), 1, MtSet);
  ASSERT_NE(found, nullptr);
  // Positioned on its first row: the class of o, method, argument, result.
  EXPECT_EQ(row(found), "c,m,t,r");
  MemoryManager::release(found);
  EXPECT_EQ(access->existsSignature(obj("o"), obj("m"), 1, MtFunc), nullptr);
  EXPECT_EQ(access->existsSignature(obj("o"), obj("m"), 0, MtSet), nullptr);
  EXPECT_EQ(access->existsSignature(obj("o"), obj("m"), 1, MtSetInherit), nullptr);
  // Without signature access the class that stores it answers.
  testing::call(*access, "setAccess", {"inheritance"});
  found = access->existsSignature(obj("o"), obj("m"), 1, MtSet);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->atColumn(1), obj("d"));
  MemoryManager::release(found);
}

TEST_F(ClassQuery, ClassesTakingPartInSignatures) {
  declare({"c", "s", "m", "n", "a", "a1", "r", "q", "x"});
  signature("c", "m", {"a"}, "r");
  signature("s", "n", {}, "x", MtSetSig);
  signature("x", "n", {}, "x", MtAttrSig);
  subclass("a1", "a");
  subclass("r", "q");
  struct Case {
    const char* cls;
    int host, result, argument;
  };
  const std::vector<Case> cases = {
      {"c", 1, 0, 0},
      {"s", 1, 0, 0},  // "=>>" counts for hosts only
      {"x", 0, 0, 0},  // "@=>>" not at all
      {"r", 0, 1, 0},  {"q", 0, 1, 0},  // a result class widens upward
      {"a", 0, 0, 1},  {"a1", 0, 0, 1},  // an argument class narrows downward
      {"m", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    EXPECT_EQ(access->occursAsHostClass(obj(c.cls)), c.host);
    EXPECT_EQ(access->occursAsResultClass(obj(c.cls)), c.result);
    EXPECT_EQ(access->occursAsArgumentClass(obj(c.cls)), c.argument);
  }
}

TEST_F(ClassQuery, TheLowestRelevantClassOfAnObject) {
  declare({"o", "p", "u", "c", "d", "e", "m", "r", "lit", "k"});
  // o : c, c :: d, d declares m; e is no class of o.
  member("o", "c");
  subclass("c", "d");
  signature("d", "m", {}, "r");
  signature("e", "m", {}, "r");
  EXPECT_EQ(texts(access->collectRelevantSuperClasses(obj("o"), InhMember)), Classes{"d"});
  EXPECT_EQ(texts(access->collectRelevantSuperClasses(obj("c"), InhSubclass)), Classes{"d"});
  EXPECT_EQ(access->getLowestRelevantClass(obj("o")), obj("d"));
  // Several lowest classes: the first in identifier order.
  member("p", "d");
  member("p", "e");
  EXPECT_EQ(access->getLowestRelevantClass(obj("p")), obj("d"));
  // o is also a member of r, a result class: c :: d stays above it.
  member("o", "r");
  EXPECT_EQ(texts(access->collectRelevantSuperClasses(obj("o"), InhMember)), (Classes{"d", "r"}));
  EXPECT_EQ(access->getLowestRelevantClass(obj("o")), obj("d"));
  // No class in a signature, or only a literal class used as a result.
  EXPECT_EQ(access->getLowestRelevantClass(obj("u")), InternalName::ObjectType);
  access->insert(obj("lit"), InternalName::LiteralType, InhSubclass);
  signature("e", "k", {}, "lit");
  member("u", "lit");
  EXPECT_EQ(access->getLowestRelevantClass(obj("u")), InternalName::ObjectType);
}

}  // namespace tarno
