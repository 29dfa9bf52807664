// Ground paths of a program evaluated against the stored facts.
#include "access/PathToObject.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/MethAppl.h"
#include "language/MethRef.h"
#include "language/Reference.h"
#include "objectbase/ObjectBaseTestSupport.h"

namespace tarno {

// Ground paths are evaluated against the stored facts without storing anything.
class ObjectBasePaths : public StoreTest {
 protected:
  ~ObjectBasePaths() override {
    for (ParseTreeNode* node : made) MemoryManager::release(node);
  }
  Path* keep(Path* node) {
    made.push_back(node);
    return node;
  }
  Path* constant(const std::string& name, InternalName::InternalType type = InternalName::FunctionSym) {
    return keep(new FunctionTerm(sym(name, 0, type), nullptr));
  }
  leda_list<Path*>* list(std::vector<Path*> paths) {
    auto* l = new leda_list<Path*>;
    for (Path* p : paths) l->append(p);
    return l;
  }
  Path* fterm(const std::string& f, std::vector<Path*> args) {
    return keep(new FunctionTerm(sym(f, static_cast<int>(args.size())), list(args)));
  }
  Path* step(Path* host, const std::string& method, ArrowType arrow, std::vector<Path*> args = {}) {
    auto* appl = new MethAppl(constant(method), args.empty() ? nullptr : list(args), NoAxis);
    auto* ref = new MethRef(appl, arrow);
    MemoryManager::release(appl);
    Path* node = keep(new Reference(host, ref));
    MemoryManager::release(ref);
    return node;
  }
  std::vector<ParseTreeNode*> made;
};

TEST_F(ObjectBasePaths, PathToObject) {
  InternalName paul = obj("paul"), mary = obj("mary"), a = obj("a"), fa = term("f", {a}), y = integer(1999);
  om->addProperty(paul, obj("mother"), nullptr, 0, MtFunc, mary);
  om->addProperty(paul, obj("salary"), &y, 1, MtFunc, integer(100));
  om->addProperty(paul, obj("kids"), nullptr, 0, MtSet, a);
  int objects = om->giveNameTable().size();
  struct Case {
    const char* what;
    Path* path;
    InternalName expected;
  } cases[] = {
      {"null", nullptr, InternalName::UndefinedObject},
      {"variable", keep(new FVar(sym("X", 0, InternalName::Variable))), InternalName::UndefinedObject},
      {"named object", constant("paul"), paul},
      {"integer", constant("7", InternalName::IntegerValue), integer(7)},
      {"unknown name", constant("nobody"), InternalName::UndefinedObject},
      {"stored term", fterm("f", {constant("a")}), fa},
      {"term never stored", fterm("f", {constant("paul")}), InternalName::UndefinedObject},
      {"functor never used", fterm("g", {constant("a")}), InternalName::UndefinedObject},
      {"single-valued step", step(constant("paul"), "mother", ArFunc), mary},
      {"step with argument", step(constant("paul"), "salary", ArFunc, {constant("1999", InternalName::IntegerValue)}),
       integer(100)},
      {"step with unknown argument",
       step(constant("paul"), "salary", ArFunc, {constant("2000", InternalName::IntegerValue)}),
       InternalName::UndefinedObject},
      {"set-valued step with one element", step(constant("paul"), "kids", ArSet), InternalName::UndefinedObject},
      {"host without frame", step(constant("mary"), "mother", ArFunc), InternalName::UndefinedObject},
      {"missing method", step(constant("paul"), "father", ArFunc), InternalName::UndefinedObject},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pathToObject(om, c.path), c.expected);
  }
  EXPECT_EQ(om->giveNameTable().size(), objects);
}

}  // namespace tarno
