// Exports of a filled object base through the access layer: the F-Logic,
// signature and XML texts byte for byte, the nesting decisions, escaping,
// cycles and long chains, and the target files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "access/AccessTestSupport.h"
#include "access/FLDumpFormatter.h"
#include "access/export/FLtoXMLExportHandler.h"
#include "access/export/TarnoFactsExportHandler.h"
#include "runtime/FLSysString.h"
#include "runtime/OutputChannel.h"
#include "support/FileText.h"
#include "support/SmallFileSystem.h"

namespace tarno {

namespace {

using testing::fileText;

const std::string prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

}  // namespace

// Exports over the plain object base, where string, numeric and literal are
// classes like any other.
class PlainExport : public AccessTest {
 protected:
  // The names of the built-in classes, as the web access layer binds them.
  void nameBuiltInClasses() {
    om->initializeObject(FSymbol::StringType, InternalName::StringType);
    om->initializeObject(FSymbol::NumericType, InternalName::NumericType);
    om->initializeObject(FSymbol::LiteralType, InternalName::LiteralType);
  }
  void member(const std::string& o, const std::string& c) { access->insert(obj(o), obj(c), InhMember); }
  void subclass(const std::string& d, const std::string& c) { access->insert(obj(d), obj(c), InhSubclass); }
  void signature(const std::string& c, const std::string& m, InternalName r, MethodType type = MtFuncSig,
                 std::vector<InternalName> args = {}) {
    access->insertProp(obj(c), obj(m), args.data(), static_cast<int>(args.size()), type, r);
  }
  void value(const std::string& host, const std::string& m, InternalName v, MethodType type = MtFunc,
             std::vector<InternalName> args = {}) {
    access->insertProp(obj(host), obj(m), args.data(), static_cast<int>(args.size()), type, v);
  }
  std::string exported(OutputMode mode, const std::string& file = "", const std::string& root = "") {
    debug.clear();
    access->exportOM(mode, file, root, "", "");
    return debug.text();
  }
  std::string exportedWith(ExportHandler* handler, ExportDetails details) {
    debug.clear();
    handler->exportOM(details);
    MemoryManager::release(handler);
    return debug.text();
  }
  // person[age => integer], peter : person, peter[age -> 30; nick -> "pete"].
  void fillPeople() {
    signature("person", "age", obj("integer"));
    member("peter", "person");
    value("peter", "age", integer(30));
    value("peter", "nick", str("pete"));
  }
  // person[name => string; address => address], address[city => string],
  // p1 : person with name "Ann" and address a1, a1 : address in "Rome".
  void fillAddresses() {
    signature("person", "name", obj("string"));
    signature("person", "address", obj("address"));
    signature("address", "city", obj("string"));
    member("p1", "person");
    member("a1", "address");
    value("p1", "name", str("Ann"));
    value("p1", "address", obj("a1"));
    value("a1", "city", str("Rome"));
  }

  testing::Capture debug{debugChannel};
};

// Exports where the names string, numeric and literal stand for the built-in
// classes of strings and numbers.
class Export : public PlainExport {
 protected:
  Export() { nameBuiltInClasses(); }
};

TEST_F(Export, FLogicAndSignatureExportsOfTheExample) {
  fillPeople();
  EXPECT_EQ(exported(FLogicOutput), "peter : person.\npeter [age -> 30].\n\n");
  // Signature results are stored as sets of classes, written in parentheses.
  EXPECT_EQ(exported(SignatureOutput), "person [age => (integer)].\n\n");
  ExportDetails details;
  details.mode = SignatureOutput;
  EXPECT_EQ(exportedWith(new TarnoFactsExportHandler(access), details),
            "person [age NOT IMPLEMENTED (integer)].\n\n");
  EXPECT_EQ(om->giveDumpFormatter(), nullptr);
}

TEST_F(Export, FLogicExportWritesOnlyWhatSignaturesCover) {
  signature("person", "kids", obj("person"), MtSetSig);
  subclass("student", "person");
  subclass("plain", "nothing");
  member("bob", "student");
  value("bob", "kids", obj("ann"), MtSet);
  value("bob", "kids", obj("cid"), MtSet);
  value("bob", "age", integer(3), MtFuncInherit);
  value("bob", "lonely", integer(1));
  member("ann", "person");
  access->insert(pred("married", 2), std::vector<InternalName>{obj("bob"), obj("ann")}.data(), 2);
  EXPECT_EQ(exported(FLogicOutput),
            "student :: person.\n\n"
            "bob : person.\n"
            "bob [kids ->> {ann,\n    cid}].\n\n"
            "ann : person.\n\n");
  // A class without signatures is no host class: nothing for student.
  EXPECT_EQ(exported(SignatureOutput), "person [kids =>> (person)].\n\n");
}

TEST_F(Export, AnExportGivesBackTheFormatterThatWasCurrent) {
  fillPeople();
  auto* before = new FLDumpFormatter(om);
  om->setDumpFormatter(before);
  exported(FLogicOutput);
  EXPECT_EQ(om->giveDumpFormatter(), before);
  om->setDumpFormatter(nullptr);
  MemoryManager::release(before);
}

TEST_F(Export, XMLExportOfThePeopleExample) {
  fillAddresses();
  const std::string body =
      "<person id='p1' \n"
      "  name='Ann'>\n"
      "  <address \n"
      "    city='Rome'/>\n"
      "</person>\n"
      "\n";
  EXPECT_EQ(exported(XMLOutput, "", "people"), prolog + "<!DOCTYPE people>\n<people>\n" + body + "</people>\n");
  // Without a root name: neither document type nor root element.
  EXPECT_EQ(exported(XMLOutput), prolog + body);

  // A second referrer: a1 stands at top level and both refer to it by id.
  member("p2", "person");
  value("p2", "address", obj("a1"));
  EXPECT_EQ(exported(XMLOutput),
            prolog +
                "<person id='p1' \n  name='Ann'\n  address='a1'/>\n\n"
                "<address id='a1' \n  city='Rome'/>\n\n"
                "<person id='p2' \n  address='a1'/>\n\n");
}

// Over the plain object base no string is a member of the class named
// string: the F-Logic export, which asks for a signature only, writes the
// names; the XML export, which also asks for membership in the result class,
// leaves them out.
TEST_F(PlainExport, StringValuesWithoutTheBuiltInClasses) {
  fillAddresses();
  EXPECT_EQ(exported(FLogicOutput),
            "p1 : person.\np1 [name -> \"Ann\";\n  address -> a1].\n\n"
            "a1 : address.\na1 [city -> \"Rome\"].\n\n");
  EXPECT_EQ(exported(XMLOutput), prolog + "<person id='p1'>\n  <address/>\n</person>\n\n");
}

TEST_F(Export, DocumentTypeIdentifiers) {
  auto prologOf = [&](const std::string& idText) {
    debug.clear();
    access->exportOM(XMLOutput, "", "people", idText, "");
    std::string text = debug.text();
    return text.substr(0, text.find("<people>"));
  };
  EXPECT_EQ(prologOf(""), prolog + "<!DOCTYPE people>\n");
  EXPECT_EQ(prologOf("SYSTEM \"p.dtd\""), prolog + "<!DOCTYPE people  SYSTEM \"p.dtd\">\n");
  access->insertProp(str("people"), obj("system"), nullptr, 0, MtFunc, str("p.dtd"));
  EXPECT_EQ(prologOf(""), prolog + "<!DOCTYPE people SYSTEM \"p.dtd\">\n");
  access->insertProp(str("people"), obj("public"), nullptr, 0, MtFunc, str("-//P//EN"));
  EXPECT_EQ(prologOf(""), prolog + "<!DOCTYPE people PUBLIC \"-//P//EN\">\n");
}

TEST_F(Export, StringSetsMethodsWithArgumentsAndAttributeNumbers) {
  struct Case {
    const char* name;
    std::function<void()> fill;
    std::string element;
  };
  const Case cases[] = {
      {"string set with result class string",
       [this] {
         signature("c", "m", obj("string"), MtSetSig);
         value("o", "m", str("Ann"), MtSet);
         value("o", "m", str("Bob"), MtSet);
       },
       "<c id='o'>\n  <m string='Ann Bob'/>\n</c>\n\n"},
      {"string set with string stored below literal",
       [this] {
         subclass("string", "literal");
         signature("c", "m", obj("string"), MtSetSig);
         value("o", "m", str("Ann"), MtSet);
       },
       "<c id='o'>\n  <m>Ann</m>\n</c>\n\n"},
      {"arguments then result",
       [this] {
         signature("c", "m", obj("r"), MtFuncSig, {obj("a1"), obj("a2")});
         member("x", "a1");
         member("y", "a2");
         member("v", "r");
         value("o", "m", obj("v"), MtFunc, {obj("x"), obj("y")});
       },
       "<c id='o'>\n  <m a1='x' a2='y' r='v'/>\n</c>\n\n"},
      {"two arguments of one class",
       [this] {
         signature("c", "dist", obj("number"), MtFuncSig, {obj("city"), obj("city")});
         member("a", "city");
         member("b", "city");
         member("n", "number");
         value("o", "dist", obj("n"), MtFunc, {obj("a"), obj("b")});
       },
       "<c id='o'>\n  <dist city1='a' city2='b' number='n'/>\n</c>\n\n"},
      {"argument of the result class",
       [this] {
         signature("c", "f", obj("k"), MtFuncSig, {obj("k")});
         member("x", "k");
         member("y", "k");
         value("o", "f", obj("y"), MtFunc, {obj("x")});
       },
       "<c id='o'>\n  <f k1='x' k='y'/>\n</c>\n\n"},
      {"value outside the result class: empty element",
       [this] {
         signature("c", "m", obj("r"));
         value("o", "m", obj("stranger"));
       },
       "<c id='o'/>\n\n"},
      {"set attribute without member of the class is left out",
       [this] {
         signature("c", "m", obj("r"), MtSetSig);
         signature("c", "n", obj("r"), MtSetSig);
         member("x", "r");
         value("o", "m", obj("stranger"), MtSet);
         value("o", "n", obj("x"), MtSet);
         // x is referenced twice, so it is not nested.
         member("o2", "c");
         value("o2", "n", obj("x"), MtSet);
       },
       "<c id='o' \n  n='x'/>\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    access->clear();
    nameBuiltInClasses();
    member("o", "c");
    c.fill();
    std::string text = exported(XMLOutput);
    const std::string start = "<c id='o'";
    ASSERT_NE(text.find(start), std::string::npos) << text;
    text = text.substr(text.find(start));
    EXPECT_EQ(text.substr(0, c.element.size()), c.element);
  }
}

TEST_F(Export, LongIdentifierListsWrapAt80Columns) {
  signature("c", "m", obj("r"), MtSetSig);
  member("o", "c");
  std::string expected = "<c id='o' \n  m='";
  for (int i = 0; i < 12; ++i) {
    const std::string id = "member_number_" + std::to_string(10 + i);
    member(id, "r");
    value("o", "m", obj(id), MtSet);
    value("o2", "m", obj(id), MtSet);
  }
  member("o2", "c");
  std::string text = exported(XMLOutput);
  text = text.substr(text.find("<c id='o'"), text.find("<c id='o2'") - text.find("<c id='o'"));
  // Each identifier is 16 characters: four fit on the first line, five on each further one.
  EXPECT_EQ(text,
            "<c id='o' \n  m='member_number_10 member_number_11 member_number_12 member_number_13 \n"
            "    member_number_14 member_number_15 member_number_16 member_number_17 \n"
            "    member_number_18 member_number_19 member_number_20 member_number_21'/>\n\n");
}

TEST_F(Export, ValuesAreEscapedSoTheDocumentIsWellFormed) {
  subclass("string", "literal");
  signature("c", "m", obj("string"));
  signature("c", "s", obj("string"), MtSetSig);
  member("o", "c");
  value("o", "m", str("a<b & 'c'"));
  value("o", "s", str("x>y"), MtSet);
  std::string text = exported(XMLOutput);
  EXPECT_NE(text.find("m='a&lt;b &amp; &apos;c&apos;'"), std::string::npos) << text;
  EXPECT_NE(text.find("<s>x&gt;y</s>"), std::string::npos) << text;
}

// An annotated literal keeps its start tag on one line: its attributes are
// still separated by blanks.
TEST_F(Export, AttributesOfAnAnnotatedLiteralAreSeparated) {
  signature("c", "m", obj("string"));
  signature("c", "n", obj("string"));
  InternalName node = obj("o");
  node.makeAnnotatedLiteral();
  access->insert(node, obj("c"), InhMember);
  access->insertProp(node, obj("m"), nullptr, 0, MtFunc, str("a"));
  access->insertProp(node, obj("n"), nullptr, 0, MtFunc, str("b"));
  const std::string text = exported(XMLOutput);
  EXPECT_NE(text.find(" m='a' n='b'/>"), std::string::npos) << text;
}

TEST_F(Export, CyclesAndChainsEndWithEveryObjectWritten) {
  signature("cell", "next", obj("cell"));
  // v refers to itself; a and b refer to each other.
  for (const char* x : {"v", "a", "b"}) member(x, "cell");
  value("v", "next", obj("v"));
  value("a", "next", obj("b"));
  value("b", "next", obj("a"));
  std::string text = exported(XMLOutput);
  EXPECT_NE(text.find("<cell id='v' \n  next='v'/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<cell id='a'>\n  <next \n    next='a'/>\n</cell>"), std::string::npos) << text;
  EXPECT_EQ(text.find("id='b'"), std::string::npos) << text;

  // A chain of cells each referenced once nests at most 256 levels deep;
  // every cell is written exactly once.
  access->clear();
  signature("cell", "next", obj("cell"));
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    const std::string name = "c" + std::to_string(i);
    member(name, "cell");
    if (i + 1 < n) value(name, "next", obj("c" + std::to_string(i + 1)));
  }
  text = exported(XMLOutput);
  std::size_t elements = 0;
  for (std::size_t at = text.find("<cell"); at != std::string::npos; at = text.find("<cell", at + 1)) ++elements;
  std::size_t nested = 0;
  for (std::size_t at = text.find("<next"); at != std::string::npos; at = text.find("<next", at + 1)) ++nested;
  EXPECT_EQ(elements + nested, static_cast<std::size_t>(n));
  EXPECT_EQ(text.find(std::string(2 * FLtoXMLExportHandler::maxNesting + 2, ' ') + "<next"), std::string::npos);
}

TEST_F(Export, TargetFiles) {
  testing::HandlerState handler;
  ErrorChannelCapture errors(2);
  char pattern[] = "/tmp/tarno-export-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  fillPeople();
  const std::string expected = "peter : person.\npeter [age -> 30].\n\n";

  // A new file: mode 0664 before the umask; the channel writes on as before.
  const mode_t mask = ::umask(0);
  EXPECT_EQ(exported(FLogicOutput, dir + "/out.flp"), "");
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat((dir + "/out.flp").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
  EXPECT_EQ(fileText(dir + "/out.flp"), expected);
  // An existing file is truncated.
  std::ofstream(dir + "/long.flp") << std::string(1000, 'x');
  exported(FLogicOutput, dir + "/long.flp");
  EXPECT_EQ(fileText(dir + "/long.flp"), expected);
  debugChannel << "after";
  EXPECT_EQ(debug.text(), "after");

  // Refused targets: nothing is written anywhere.
  ::mkfifo((dir + "/fifo").c_str(), 0664);
  for (const std::string& target : {dir + "/missing/out.flp", dir, dir + "/fifo", std::string("/dev/null")}) {
    SCOPED_TRACE(target);
    errors.clear();
    EXPECT_EQ(exported(FLogicOutput, target), "");
    EXPECT_NE(errors.text().find("Can't write to " + target), std::string::npos) << errors.text();
  }
  if (::geteuid() != 0) {
    std::ofstream(dir + "/ro.flp") << "kept";
    ::chmod((dir + "/ro.flp").c_str(), 0444);
    errors.clear();
    exported(FLogicOutput, dir + "/ro.flp");
    EXPECT_NE(errors.text().find("Can't write to " + dir + "/ro.flp"), std::string::npos);
    EXPECT_EQ(fileText(dir + "/ro.flp"), "kept");
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

// An export that does not fit on the disk is reported and leaves the earlier
// export as it was, with no cut file beside it.
TEST_F(Export, AFailedExportKeepsTheEarlierFile) {
  testing::SmallFileSystem disk;
  if (!disk.mounted) GTEST_SKIP() << testing::SmallFileSystem::whyNot;
  testing::HandlerState handler;
  ErrorChannelCapture errors(2);
  fillPeople();
  const std::string file = disk.file("out.flp");
  exported(FLogicOutput, file);
  ASSERT_EQ(fileText(file), "peter : person.\npeter [age -> 30].\n\n");

  const std::string nick(200, 'n');
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "p" + std::to_string(i);
    member(name, "person");
    value(name, "age", str(nick));
  }
  EXPECT_EQ(exported(FLogicOutput, file), "");
  EXPECT_NE(errors.text().find("Can't write to " + file), std::string::npos) << errors.text();
  EXPECT_EQ(fileText(file), "peter : person.\npeter [age -> 30].\n\n");
  EXPECT_EQ(disk.names(), std::vector<std::string>{"out.flp"});
}

TEST_F(Export, TheExportCommand) {
  testing::HandlerState handler;
  ErrorChannelCapture errors(2);
  fillPeople();
  auto call = [&](std::vector<std::string> words) {
    ArgList list;
    for (const auto& w : words) list.append(new FLSysString(w));
    debug.clear();
    FLSysObject* answer = access->methodCall("export", &list);
    for (auto it = list.first(); it; it = list.succ(it)) MemoryManager::release(list.inf(it));
    const bool ok = answer != nullptr;
    MemoryManager::release(answer);
    return ok;
  };
  EXPECT_TRUE(call({"flogic"}));
  EXPECT_EQ(debug.text(), "peter : person.\npeter [age -> 30].\n\n");
  EXPECT_TRUE(call({"sig"}));
  EXPECT_EQ(debug.text(), "person [age => (integer)].\n\n");
  EXPECT_TRUE(call({"xml"}));
  EXPECT_EQ(debug.text().substr(0, prolog.size()), prolog);
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {}, {"xml", "f.xml"}, {"dump"}, {"flogic", "a", "b"}, {"xml", "a", "b", "c", "d"}, {"sig", "a", "b", "c"}}) {
    errors.clear();
    EXPECT_FALSE(call(bad));
    EXPECT_NE(errors.text().find("Invalid Method Argument(s) to method call export"), std::string::npos);
  }
}

}  // namespace tarno
