// Dumps of a filled store: the F-Logic facts and the XML document in their
// exact text and order, the debug listing, single frames, and dumps into
// files (permissions, empty stores, files that cannot be written).
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "access/FLDumpFormatter.h"
#include "objectbase/ObjectBaseTestSupport.h"
#include "runtime/Flags.h"
#include "runtime/OutputChannel.h"
#include "support/ShellTestSupport.h"

namespace tarno {

namespace {

// If the file can't be opened, nothing is streamed and the result is an empty string, so a missing
// file shows up as a failed text comparison rather than as an error here.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh directory for the files of one test, removed with its files.
class TempDir {
 public:
  // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
  // pointer to a literal. It returns that same buffer, which is copied into path before the array
  // goes out of scope.
  TempDir() {
    char pattern[] = "/tmp/tarno-dump-XXXXXX";
    path = ::mkdtemp(pattern);
  }
  // Removing by directory also takes away a FIFO or a read-only file left by a test, because
  // deleting an entry depends on the permissions of the directory and not on those of the file.
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

}  // namespace

// Pairs a store with a capture of debugChannel, so a test fills om, calls dumped() and compares
// the text. The derived file tests add a directory on top.
class ObjectBaseDump : public StoreTest {
 protected:
  // peter : person with a scalar, a parameterised and a set-valued slot, a
  // binary predicate and a fact without arguments.
  void fillExample() {
    // Several tests spell out the full text of exactly these facts, so adding or changing one here
    // means changing their expected strings as well.
    InternalName peter = obj("peter");
    om->addIsaInfo(peter, obj("person"), InhMember);
    om->addProperty(peter, obj("age"), nullptr, 0, MtFunc, integer(30));
    // Arguments of a method are passed as a pointer and a count, so a single one is passed as the
    // address of a local. With count 1 this slot prints as salary@(1999).
    InternalName year = integer(1999);
    om->addProperty(peter, obj("salary"), &year, 1, MtFunc, integer(5000));
    om->addProperty(peter, obj("kids"), nullptr, 0, MtSet, obj("bob"));
    om->addProperty(peter, obj("kids"), nullptr, 0, MtSet, obj("mary"));
    InternalName row[] = {peter, obj("anna")};
    om->addPredicate(pred("married", 2), row, 2);
    om->addPredicate(pred("ok", 0), nullptr, 0);
  }
  // What one dump writes on debugChannel.
  std::string dumped(OutputMode mode) {
    // The capture keeps collecting, so it is emptied first. Without this, a second dump in the
    // same test would return the text of both.
    debug.clear();
    om->dump(mode);
    return debug.text();
  }

  // Collects from the construction of the fixture on, so direct calls such as showFrame can also
  // be checked through debug.text().
  testing::Capture debug{debugChannel};
};

// The two formats differ in more than syntax. F-Logic joins both kids in one braced slot, while
// XML writes one element per member. The class person becomes the element name, the argument 1999
// the attribute par1, and the fact ok leaves just an empty line in XML.
TEST_F(ObjectBaseDump, FLogicAndXMLDumpsOfTheExample) {
  fillExample();
  EXPECT_EQ(dumped(FLogicOutput),
            "peter : person.\n"
            "peter [age -> 30;\n"
            "  salary@(1999) -> 5000;\n"
            "  kids ->> {bob,\n"
            "    mary}].\n"
            "\n"
            "married(peter,anna).\n"
            "\n"
            "ok.\n"
            "\n");
  EXPECT_EQ(dumped(XMLOutput),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<person id='peter'>\n"
            "<age>30</age>\n"
            "  <salary par1='1999'>5000</salary>\n"
            "  <kids ref='bob'/>\n"
            "<kids ref='mary'/>\n"
            "</person>\n"
            "\n"
            "<married attr1='peter' attr2='anna'/>\n"
            "\n"
            "\n");
  // dump() puts in a formatter for its own run and takes it out again, so none is installed
  // afterwards.
  EXPECT_EQ(om->giveDumpFormatter(), nullptr);
}

// One store per case, dumped as F-Logic facts.
TEST_F(ObjectBaseDump, FLogicFormsOfFacts) {
  // The facts are wrapped in a callable so that obj() and the insertions run after om->clear() in
  // the loop below, and not while the table is being built.
  struct Case {
    const char* what;
    std::function<void()> fill;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"subclass lines before isa lines, no molecule without slots",
       [this] {
         // Inserted in the opposite order to the expected text, which shows that the kind of the
         // relation decides the order of the lines.
         om->addIsaInfo(obj("o"), obj("c"), InhMember);
         om->addIsaInfo(obj("o"), obj("d"), InhSubclass);
       },
       "o :: d.\no : c.\n\n"},
      {"arrow groups in dump order, signatures in parentheses, attribute kinds last with @",
       [this] {
         // Here too the insertion order is turned round: the three facts for a go in first and
         // come out last. Method and arrow together form a slot, so m, i and a each appear more
         // than once, and c1 and c2 share one slot because both belong to s with the same arrow.
         InternalName o = obj("o");
         om->addProperty(o, obj("a"), nullptr, 0, MtAttrSig, obj("c"));
         om->addProperty(o, obj("a"), nullptr, 0, MtAttrInherit, obj("x"));
         om->addProperty(o, obj("a"), nullptr, 0, MtAttr, obj("x"));
         om->addProperty(o, obj("s"), nullptr, 0, MtSetSig, obj("c1"));
         om->addProperty(o, obj("s"), nullptr, 0, MtSetSig, obj("c2"));
         om->addProperty(o, obj("f"), nullptr, 0, MtFuncSig, obj("c"));
         om->addProperty(o, obj("i"), nullptr, 0, MtSetInherit, obj("x"));
         om->addProperty(o, obj("i"), nullptr, 0, MtFuncInherit, obj("x"));
         om->addProperty(o, obj("m"), nullptr, 0, MtSet, obj("x"));
         om->addProperty(o, obj("m"), nullptr, 0, MtFunc, obj("x"));
       },
       "o [m -> x;\n"
       "  m ->> {x};\n"
       "  i *-> x;\n"
       "  i *->> {x};\n"
       "  f => (c);\n"
       "  s =>> (c1,\n"
       "    c2);\n"
       "  @a ->> {x};\n"
       "  @a *->> {x};\n"
       "  @a =>> (c)].\n"
       "\n"},
      {"a parameter table gives one slot per row, arguments without blanks",
       [this] {
         // The row with 2 is inserted second but printed first, so rows do not follow insertion
         // order. The blank inside "b c" belongs to the string and stays, and the real number is
         // marked as #2.5.
         InternalName r1[] = {obj("a"), str("b c")};
         InternalName r2[] = {obj("a"), integer(2)};
         om->addProperty(obj("o"), obj("m"), r1, 2, MtFunc, real(2.5f));
         om->addProperty(obj("o"), obj("m"), r2, 2, MtFunc, integer(-1));
         om->addProperty(obj("o"), obj("m"), r2, 2, MtSet, obj("v"));
       },
       "o [m@(a,2) -> -1;\n"
       "  m@(a,\"b c\") -> #2.5;\n"
       "  m@(a,2) ->> {v}].\n"
       "\n"},
      {"the built-in classes of strings and numbers are never dumped",
       [this] {
         // The two classes are given a slot of their own so that there is something to leave out.
         // The string object "s" is an ordinary host and is still printed.
         om->addProperty(InternalName::StringType, obj("m"), nullptr, 0, MtFunc, integer(1));
         om->addProperty(InternalName::NumericType, obj("m"), nullptr, 0, MtFunc, integer(1));
         om->addProperty(str("s"), obj("m"), nullptr, 0, MtFunc, integer(1));
       },
       "\"s\" [m -> 1].\n\n"},
      {"a fact without arguments, and a predicate frame without tuples",
       [this] {
         // p gives "p." with two line ends. The third line end in the expected text comes from the
         // frame of q, which has no tuples to print.
         om->addPredicate(pred("p", 0), nullptr, 0);
         om->clearPredFrame(pred("q", 2));
       },
       "p.\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    om->clear();
    c.fill();
    EXPECT_EQ(dumped(FLogicOutput), c.text);
  }
}

// A class or method that is a path object holding "." stands in parentheses
// after " : " and before the arrow; the object on the left never does.
TEST_F(ObjectBaseDump, PathObjectsInClassAndMethodPositions) {
  // addPath returns the new path object through its last parameter. The checks search for two
  // fragments, so whatever else the dump contains is not pinned down. For the attribute kind the @
  // goes inside the parentheses, as in (@a.b).
  InternalName path;
  om->addPath(obj("a"), obj("b"), nullptr, 0, MtFunc, path);
  om->addIsaInfo(obj("x"), path, InhMember);
  om->addProperty(obj("y"), path, nullptr, 0, MtFunc, integer(1));
  om->addProperty(obj("y"), path, nullptr, 0, MtAttr, integer(2));
  const std::string text = dumped(FLogicOutput);
  EXPECT_NE(text.find("x : (a.b).\n"), std::string::npos) << text;
  EXPECT_NE(text.find("y [(a.b) -> 1;\n  (@a.b) ->> {2}].\n"), std::string::npos) << text;
}

TEST_F(ObjectBaseDump, XMLFormsOfFacts) {
  // Strings and numbers become element text without quotes or #, whereas objects become a ref
  // attribute. The term f(a,b) is flattened to f-a-b, both as an id and as a ref.
  InternalName o = obj("o");
  om->addProperty(o, obj("name"), nullptr, 0, MtFunc, str("x y"));
  om->addProperty(o, obj("w"), nullptr, 0, MtFunc, real(2.5f));
  om->addProperty(o, obj("a"), nullptr, 0, MtAttr, obj("v"));
  InternalName f = term("f", {obj("a"), obj("b")});
  om->addIsaInfo(f, obj("c"), InhMember);
  om->addProperty(f, obj("m"), nullptr, 0, MtFunc, f);
  // o has no class of its own, so its element is named after the general object class. The name is
  // read from the store instead of being written into the expected text.
  std::string objectClass = text(InternalName::ObjectType);
  EXPECT_EQ(dumped(XMLOutput),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<" + objectClass + " id='o'>\n"
            "<name>x y</name>\n"
            "  <w>2.5</w>\n"
            "  <@a ref='v'/>\n"
            "</" + objectClass + ">\n"
            "\n"
            "<c id='f-a-b'>\n"
            "<m ref='f-a-b'/>\n"
            "</c>\n"
            "\n");
}

TEST_F(ObjectBaseDump, DebugListingNamesEveryFrame) {
  // The expected text contains internal keys, which follow the order of creation: o becomes o101,
  // c o102 and m o103. Creating another object earlier in this test would shift them. In the
  // listing s1 is the set holding class c, and p1 is the parameter table whose row (i1,i2) is
  // argument 1 with result 2.
  InternalName o = obj("o");
  om->addIsaInfo(o, obj("c"), InhMember);
  InternalName arg = integer(1);
  om->addProperty(o, obj("m"), &arg, 1, MtFunc, integer(2));
  InternalName row[] = {o};
  om->addPredicate(pred("p", 1), row, 1);
  om->setDumpFormatter(nullptr);
  // The key of the predicate symbol is asked for instead of being fixed, unlike the object keys in
  // the same text.
  EXPECT_EQ(dumped(DebugOutput),
            "o101\n[ : s1\n  :: s0\n  o103 -> p1]\n\n"
            "s1\n{o102}\n\n"
            "p1\n{(i1,i2)}\n\n"
            "pr" + std::to_string(pred("p", 1).getKey()) + "\n{(o101)}\n\n");
}

// An empty store is announced in both formats, but a mode that dump() does not print gives no text
// even when the store is filled.
TEST_F(ObjectBaseDump, EmptyStoreAndOtherModes) {
  EXPECT_EQ(dumped(FLogicOutput), "OM is empty\n");
  EXPECT_EQ(dumped(DebugOutput), "OM is empty\n");
  fillExample();
  EXPECT_EQ(dumped(SignatureOutput), "");
  EXPECT_EQ(om->giveDumpFormatter(), nullptr);
}

TEST_F(ObjectBaseDump, ShowFrame) {
  fillExample();
  // Arity -1 asks for the object frame of the name, and 0 or more for a predicate frame. Zero is a
  // real arity, as the case ok shows, so the marker has to be negative.
  struct Case {
    const char* name;
    int arity;
    const char* text;
  } cases[] = {
      {"peter", -1, "peter : person.\npeter [age -> 30;\n  salary@(1999) -> 5000;\n  kids ->> {bob,\n    mary}].\n\n"},
      {"nobody", -1, "There is no object frame corresponding to nobody\n"},
      {"married", 2, "married(peter,anna).\n\n"},
      {"married", 3, "There is no predicate frame corresponding to predicate symbol married and arity 3\n"},
      {"ok", 0, "ok.\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    debug.clear();
    // The answer is the store itself even when no frame is found; the failure is reported as text
    // on debugChannel.
    EXPECT_EQ(om->showFrame(c.name, c.arity), om);
    EXPECT_EQ(debug.text(), c.text);
    EXPECT_EQ(om->giveDumpFormatter(), nullptr);
  }
}

// Without an installed formatter the frame printers write nothing; with one
// installed by someone else, a single slot goes through it.
TEST_F(ObjectBaseDump, FramePrintersUseTheInstalledFormatter) {
  fillExample();
  InternalName peter = obj("peter");
  // The last argument is the number of method arguments: 0 for kids here, 1 for salary below.
  om->outputMethodResults(peter, obj("kids"), MtSet, 0);
  om->printOFrame(peter, static_cast<MainMemObjFrame*>(om->getObjectFrame(peter)));
  EXPECT_EQ(debug.text(), "");

  // The test owns this formatter. It is taken out of the store before it is released, so the store
  // is not left pointing at a deleted object.
  auto* formatter = new FLDumpFormatter(om);
  om->setDumpFormatter(formatter);
  om->outputMethodResults(peter, obj("kids"), MtSet, 0);
  om->outputMethodResults(peter, obj("salary"), MtFunc, 1);
  om->outputMethodResults(obj("nobody"), obj("kids"), MtSet, 0);
  // A single slot is written without separator or line end, so the two results run together. The
  // call for nobody adds nothing.
  EXPECT_EQ(debug.text(), "kids ->> {bob,\n    mary}salary@(1999) -> 5000");
  EXPECT_EQ(om->giveDumpFormatter(), formatter);
  om->setDumpFormatter(nullptr);
  MemoryManager::release(formatter);
}

class ObjectBaseFileDump : public ObjectBaseDump {
 protected:
  // Lives as long as the fixture, so the files remain readable until the test body has finished.
  TempDir dir;
};

TEST_F(ObjectBaseFileDump, WritesTheFileWithItsPermissionsAndGivesTheChannelBack) {
  fillExample();
  // The first target already exists with longer contents and the second does not exist. If the
  // dump did not truncate, the tail of the old text would follow the new one and the comparison
  // below would fail.
  const std::string saved = dir.file("saved.flp"), dumpedFile = dir.file("dumped.flp");
  {
    std::ofstream old(saved);
    old << "old contents that are longer than the dump will be ......................................"
           "...................................................................................\n";
  }
  FLSysOStream* before = debugChannel.giveCurrentStream();
  mode_t mask = ::umask(0);
  om->dump(FLogicOutput, saved, "");
  ::umask(mask);
  om->dump(FLogicOutput, dumpedFile, "");
  EXPECT_EQ(debugChannel.giveCurrentStream(), before);
  EXPECT_EQ(debug.text(), "");
  EXPECT_TRUE(reports.quiet());

  // The text written to a file is the same as the text shown on the channel, so the channel dump
  // can serve as the expected value.
  EXPECT_EQ(fileText(saved), dumped(FLogicOutput));
  EXPECT_EQ(fileText(dumpedFile), fileText(saved));
  struct stat info {};
  ASSERT_EQ(::stat(dumpedFile.c_str(), &info), 0);
  const std::string created = dir.file("created.flp");
  // With the mask cleared, the mode that the dump asks for arrives unreduced as 0664. Under a
  // usual mask of 022 it would come out as 0644. The old mask is put back at once because it
  // applies to the whole process.
  mask = ::umask(0);
  om->dump(FLogicOutput, created, "");
  ::umask(mask);
  ASSERT_EQ(::stat(created.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
}

// The cancel key cuts short a dump shown on the channel, which ends as
// cancelled printing does and uses the cancel up; a dump into a file is
// written whole and leaves the cancel to the statement.
TEST_F(ObjectBaseFileDump, CancelCutsShortADumpOnTheChannelOnly) {
  fillExample();
  // Taken before the flag is set, since a cancelled channel dump could not supply the expected
  // text.
  const std::string whole = dumped(FLogicOutput);
  for (OutputMode mode : {FLogicOutput, DebugOutput}) {
    // Set anew in each round, because the channel dump resets it to 0.
    BreakFlag = 1;
    EXPECT_EQ(dumped(mode), "\nPrinting aborted\n") << mode;
    EXPECT_EQ(BreakFlag, 0);
  }
  const std::string file = dir.file("whole.flp");
  BreakFlag = 1;
  om->dump(FLogicOutput, file, "");
  EXPECT_EQ(BreakFlag, 1);
  // The flag is global and the file dump has left it at 1, so it is cleared by hand to keep it
  // from cancelling a later dump.
  BreakFlag = 0;
  EXPECT_EQ(fileText(file), whole);
}

TEST_F(ObjectBaseFileDump, XMLFileWithDocumentType) {
  // The method is set on the string object "doc", and its value supplies the identifier in the
  // DOCTYPE line. With a null method no such property is stored and the line carries just the
  // name.
  struct Case {
    const char* method;  // the identifier kind the document carries, or none
    const char* doctype;
  } cases[] = {
      {"system", "<!DOCTYPE doc SYSTEM \"d.dtd\">\n<doc>\n"},
      {"public", "<!DOCTYPE doc PUBLIC \"d.dtd\">\n<doc>\n"},
      {nullptr, "<!DOCTYPE doc>\n<doc>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method ? c.method : "no identifier");
    om->clear();
    // Keeps the store from being empty in the case without an identifier, since dumping an empty
    // store writes no file.
    om->addPredicate(pred("p", 0), nullptr, 0);
    if (c.method) om->addProperty(str("doc"), obj(c.method), nullptr, 0, MtFunc, str("d.dtd"));
    const std::string file = dir.file("doc.xml");
    om->dump(XMLOutput, file, "doc");
    std::string written = fileText(file);
    const std::string prolog = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + c.doctype;
    EXPECT_EQ(written.substr(0, prolog.size()), prolog);
    // "</doc>" and its line end are 7 characters. What lies between the prolog and this end is not
    // compared.
    EXPECT_EQ(written.substr(written.size() - 7), "</doc>\n");
  }
}

// The store is checked before the target is opened, so an existing file is not truncated and a
// missing one is not created.
TEST_F(ObjectBaseFileDump, EmptyStoreLeavesTheFileAlone) {
  const std::string existing = dir.file("existing.flp"), missing = dir.file("missing.flp");
  { std::ofstream(existing) << "kept\n"; }
  om->dump(FLogicOutput, existing, "");
  om->dump(FLogicOutput, missing, "");
  EXPECT_EQ(debug.text(), "*** WARNING: OM is empty\n*** WARNING: OM is empty\n");
  EXPECT_EQ(fileText(existing), "kept\n");
  EXPECT_NE(::access(missing.c_str(), F_OK), 0);
}

// Only a regular file that can be written is a target: anything else is
// reported with its name, nothing is written, and debugChannel keeps its
// stream. A FIFO without a reader must not block the dump.
TEST_F(ObjectBaseFileDump, TargetsThatAreNoWritableRegularFile) {
  // The store must hold facts, otherwise the dump would stop at its empty-store warning and not
  // get as far as the target.
  fillExample();
  FLSysOStream* before = debugChannel.giveCurrentStream();
  const std::string fifo = dir.file("fifo");
  // Opening a FIFO for writing normally waits for a reader, so a dump that did so would hang this
  // test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0664), 0);
  // A path below a missing directory, a directory, a FIFO and a device. The last can be written
  // but is no regular file, so being writable is not enough.
  for (const std::string& file : {dir.file("no/such/dir.flp"), dir.path, fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(file);
    reports.clear();
    om->dump(FLogicOutput, file, "");
    EXPECT_EQ(reports.lastId(), "Cant Write file");
    EXPECT_EQ(reports.lastOrigin(), 5);
    EXPECT_EQ(reports.lastNumber(), 20);
    EXPECT_EQ(CentralErrorHandler.Actual().giveMessage(), "Can't write to " + file);
    EXPECT_EQ(debugChannel.giveCurrentStream(), before);
    EXPECT_EQ(debug.text(), "");
  }
}

// A dump into a file while debugChannel has no stream at all leaves it
// without one, and the file is closed (complete) when the dump returns.
TEST_F(ObjectBaseFileDump, ChannelWithoutStream) {
  fillExample();
  // The expected text has to be taken while the capture still has its stream; after
  // releaseStreams() nothing would reach it.
  const std::string expected = dumped(FLogicOutput), file = dir.file("f.flp");
  debugChannel.releaseStreams();
  om->dump(FLogicOutput, file, "");
  EXPECT_EQ(debugChannel.giveCurrentStream(), nullptr);
  EXPECT_EQ(fileText(file), expected);
}

// The file exists and is read-only: only a user other than root is refused,
// so as root the dump runs in a child that has dropped to "nobody".
TEST_F(ObjectBaseFileDump, ReadOnlyFileOfAnotherUser) {
  fillExample();
  const std::string file = dir.file("readonly.flp");
  { std::ofstream(file) << "kept\n"; }
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  // mkdtemp creates the directory with mode 0700. Without access for others, "nobody" would be
  // stopped at the directory and the read-only file itself would go untested.
  ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);

  // Answers a bit set of what went wrong, 0 when all is as it should be.
  auto attempt = [&]() -> int {
    CentralErrorHandler.Reset();
    debug.clear();
    FLSysOStream* before = debugChannel.giveCurrentStream();
    om->dump(FLogicOutput, file, "");
    // A test failure recorded in the child would not reach the parent, so the findings travel in
    // the exit status. A wrong id together with unexpected text gives 1 + 8 = 9, and the largest
    // value, 15, can't be confused with the 64 used below.
    int failed = 0;
    if (CentralErrorHandler.Actual().giveId() != "Cant Write file") failed |= 1;
    if (CentralErrorHandler.Actual().giveMessage() != "Can't write to " + file) failed |= 2;
    if (debugChannel.giveCurrentStream() != before) failed |= 4;
    if (!debug.text().empty()) failed |= 8;
    return failed;
  };

  // Mode 0444 already stops the owner from writing, so an ordinary user can run the attempt in
  // this process.
  if (::geteuid() != 0) {
    EXPECT_EQ(attempt(), 0);
  } else {
    struct passwd* user = ::getpwnam("nobody");
    if (!user) GTEST_SKIP() << "no unprivileged user to run as";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The groups go first and the user id last, since after setuid the process no longer has the
      // right to change its groups. _exit skips destructors and exit handlers, so the child does
      // not delete the directory that the parent still needs.
      if (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0) ::_exit(64);
      ::_exit(attempt());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this is checked before the value is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_EQ(fileText(file), "kept\n");
}

}  // namespace tarno
