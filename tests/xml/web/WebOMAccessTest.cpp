// The web access layer as an object: what construction makes, the shell
// commands with their argument checks, help, print and isA, the class
// object, clearing, the record of fetched documents and the working
// directory.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/ShellCall.h"
#include "xml/dtd/DTDParser.h"
#include "xml/sgml/NsgmlHandler.h"
#include "xml/web/WebTestSupport.h"

namespace tarno {
namespace {

using testing::call;
using testing::shownError;

// The expected report names OMAccess although the object is a WebOMAccess.
std::string invalid(const std::string& command) { return testing::undefinedArg(command, "OMAccess"); }

// A missing file reads as an empty string, so the catalog comparisons below need no separate check
// for existence.
std::string readFile(const std::string& name) {
  std::ifstream in(name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The name is relative, so the file lands in the current directory, where recorded document names
// are looked up too.
void touch(const std::string& name) { std::ofstream(name) << "x"; }

TEST_F(WebTest, ConstructionMakesTheWebObjects) {
  EXPECT_EQ(web->giveTraceWeb(), 0);
  EXPECT_EQ(web->giveRootFlag(), 0);
  EXPECT_EQ(web->giveFetchCount(), 0);
  EXPECT_EQ(web->giveTmpDir(), "");
  EXPECT_EQ(web->giveProcessTag(), "_" + std::to_string(getpid()) + "_");
  EXPECT_EQ(web->giveWorkingDir(), std::filesystem::current_path().string());
  EXPECT_TRUE(web->giveDocumentFiles().empty());
  EXPECT_NE(web->giveSgmlHandler(), nullptr);
  EXPECT_NE(web->giveDtdParser(), nullptr);
  // The predefined symbols denote the predefined objects.
  EXPECT_EQ(obj("get"), InternalName::get);
  EXPECT_EQ(obj("url"), InternalName::url);
  EXPECT_EQ(obj("nil"), InternalName::nilsym);
  EXPECT_EQ(obj("xml"), InternalName::xml);
  EXPECT_EQ(obj("dtd"), InternalName::dtd);
  EXPECT_TRUE(holds(InternalName::StringType, InternalName::LiteralType, InhSubclass));
  EXPECT_TRUE(holds(InternalName::NumericType, InternalName::LiteralType, InhSubclass));
  // The text method is stored as a member of itself; clear() has to restore this fact as well,
  // which a later test checks.
  EXPECT_TRUE(holds(InternalName::textMethod, InternalName::textMethod, InhMember));
  for (const char* name : {"title", "modif", "length", "type", "hrefs", "error", "address", "webdoc", "sgmldoc",
                           "xmldoc", "dtddoc", "file"}) {
    InternalName x;
    EXPECT_TRUE(om->getObjectOrPred(name, x, 0)) << name;
  }
}

// The working directory is read whatever its length; "PWD" is not asked
// while the system can say.
TEST(WebWorkingDirectory, LongPathsAreReadWhole) {
  // A plain TEST without the fixture, because the layer must be constructed after the change of
  // directory for the deep path to be the one it reads.
  InTemporaryDirectory directory;
  std::filesystem::path deep = directory.dir;
  // Twelve folders of 30 letters, "a" to "l", add 12 * 31 = 372 characters including the slashes,
  // well above the 300 checked below.
  for (int i = 0; i < 12; ++i) deep /= std::string(30, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  const char* saved = std::getenv("PWD");
  // Copied at once, since the pointer from getenv may no longer be valid after setenv.
  const std::string savedPwd = saved ? saved : "";
  // A value that differs from the true directory, so an answer taken from the environment would
  // show.
  setenv("PWD", "/stale", 1);
  auto* om = new MainMemOM();
  auto* web = new WebOMAccess(om);
  EXPECT_EQ(web->giveWorkingDir(), std::filesystem::current_path().string());
  EXPECT_GT(web->giveWorkingDir().size(), 300u);
  // The layer goes before the object base it was made over.
  MemoryManager::release(web);
  MemoryManager::release(om);
  if (saved)
    setenv("PWD", savedPwd.c_str(), 1);
  else
    unsetenv("PWD");
}

TEST_F(WebTest, CommandsChangeTheirSettingAndAnswerTheLayer) {
  NsgmlHandler& handler = *web->giveSgmlHandler();
  // The cases run in this order on one layer and build on each other: debugOff needs the debugOn
  // before it, and the catalog gains an entry with each set command. The catalog has four fixed
  // places for declaration, DTD, entity and document type; a place not set yet is an empty line,
  // so after setDclFile alone three empty lines follow.
  const struct {
    const char* name;
    std::vector<testing::Arg> args;
    // Run right after its own command, before the next one changes the state again.
    std::function<bool()> done;
  } cases[] = {
      {"debugOn", {}, [&] { return web->giveTraceWeb() == 1 && web->giveInsertTracing() == 0; }},
      {"debugOff", {}, [&] { return web->giveTraceWeb() == 0; }},
      {"rootFlagOn", {}, [&] { return web->giveRootFlag() == 1; }},
      {"rootFlagOff", {}, [&] { return web->giveRootFlag() == 0; }},
      {"setTagFile", {"tags.txt"}, [&] { return handler.giveTagFile() == "tags.txt"; }},
      {"unsetTagFile", {}, [&] { return handler.giveTagFile().empty(); }},
      {"setSgmlErrFile", {"err.txt"}, [&] { return handler.argumentVector("a.xml", false)[1] == "-ferr.txt"; }},
      {"unsetSgmlErrFile", {}, [&] { return handler.argumentVector("a.xml", false)[1] == "-f/dev/null"; }},
      {"setDclFile", {"x.dcl"}, [&] { return readFile(".catalog") == "SGMLDECL x.dcl\n\n\n\n"; }},
      {"setDtdFile", {"-//A//DTD", "a.dtd"},
       [&] { return readFile(".catalog") == "SGMLDECL x.dcl\nPUBLIC -//A//DTD a.dtd\n\n\n"; }},
      {"setEntFile", {"-//E//EN", "e.ent"},
       [&] { return readFile(".catalog") == "SGMLDECL x.dcl\nPUBLIC -//A//DTD a.dtd\nPUBLIC -//E//EN e.ent\n\n"; }},
      {"setDocType", {"book", "b.dtd"},
       [&] {
         // The fourth place is filled now, so no empty line is left.
         return readFile(".catalog") ==
                "SGMLDECL x.dcl\nPUBLIC -//A//DTD a.dtd\nPUBLIC -//E//EN e.ent\nDOCTYPE book b.dtd\n";
       }},
      {"setTmpDir", {"/var/tmp/"},
       [&] { return web->giveTmpDir() == "/var/tmp/" && handler.giveEsisPath().rfind("/var/tmp/", 0) == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Outcome outcome = call(*web, c.name, c.args);
    // A successful command answers the layer itself, not a copy.
    EXPECT_EQ(outcome.answer, web);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_TRUE(c.done());
    // Gives back the reference that came with the answer; the fixture's own one keeps the layer
    // alive for the next case.
    MemoryManager::release(outcome.answer);
  }
}

TEST_F(WebTest, CommandsWhoseArgumentsDoNotFitChangeNothing) {
  // A setting other than the default, so a rejected setTmpDir that changed it anyway would be
  // noticed at the end.
  call(*web, "setTmpDir", {"/kept/"});
  const std::string catalogBefore = readFile(".catalog");
  const struct {
    const char* name;
    std::vector<testing::Arg> args;
    // A wrong number of arguments gives one message. With the right number but a wrong type, as in
    // setTagFile with 1, the type message comes first; rootFlagOn takes no argument, so its 1 is
    // just one too many.
    std::string errors;
  } cases[] = {
      {"debugOn", {"all"}, invalid("debugOn")},
      {"debugOff", {"all"}, invalid("debugOff")},
      {"rootFlagOn", {1}, invalid("rootFlagOn")},
      {"showTmpDir", {"x"}, invalid("showTmpDir")},
      {"unsetTagFile", {"x"}, invalid("unsetTagFile")},
      {"setTagFile", {}, invalid("setTagFile")},
      {"setTagFile", {1}, testing::wrongArgument + invalid("setTagFile")},
      {"setTagFile", {"a", "b"}, invalid("setTagFile")},
      {"setTmpDir", {"a", "b"}, invalid("setTmpDir")},
      {"setDtdFile", {"a"}, invalid("setDtdFile")},
      {"setDtdFile", {"a", 1}, testing::wrongArgument + invalid("setDtdFile")},
      {"setDocType", {"a", "b", "c"}, invalid("setDocType")},
      {"setEntFile", {}, invalid("setEntFile")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Outcome outcome = call(*web, c.name, c.args);
    // A rejected command answers null, so there is nothing to release here.
    EXPECT_EQ(outcome.answer, nullptr);
    EXPECT_EQ(outcome.errors, c.errors);
  }
  EXPECT_EQ(web->giveTraceWeb(), 0);
  EXPECT_EQ(web->giveInsertTracing(), 0);
  EXPECT_EQ(web->giveTmpDir(), "/kept/");
  EXPECT_EQ(readFile(".catalog"), catalogBefore);
}

TEST_F(WebTest, ShowTmpDirWritesTheTextWithoutLineEnd) {
  // The empty setting writes nothing at all, and the other one appears without a newline behind
  // it.
  for (const char* dir : {"", "/tmp/web/"}) {
    std::string text = dir;
    web->setTmpDir(text);
    testing::Capture system(systemChannel);
    testing::Outcome outcome = call(*web, "showTmpDir", {});
    EXPECT_EQ(system.text(), dir);
    MemoryManager::release(outcome.answer);
  }
}

TEST_F(WebTest, OtherCommandsAreThePlainAccessLayers) {
  // Not a command of the web layer, so the call passes on to the base class, where naming just
  // "inheritance" leaves signature access off.
  testing::Outcome outcome = call(*web, "setAccess", {"inheritance"});
  EXPECT_EQ(outcome.answer, web);
  EXPECT_EQ(web->giveSignatureAccess(), 0);
  MemoryManager::release(outcome.answer);
  // A name neither layer knows ends in the base layer's error and a null answer.
  outcome = call(*web, "frobnicate", {});
  EXPECT_EQ(outcome.answer, nullptr);
  EXPECT_EQ(outcome.errors, shownError("Unknown method : frobnicate"));
}

TEST_F(WebTest, HelpFollowsTheAccessLayersHelp) {
  testing::Capture help(helpChannel);
  // A plain layer over the same object base supplies the first part of the expected text, so the
  // test does not depend on the wording of the base help.
  auto* plain = new OMAccess(om);
  plain->help();
  const std::string before = help.text();
  // Emptied so that the comparison sees just the output of the web layer, which has to repeat the
  // base text itself.
  help.clear();
  MemoryManager::release(plain);
  web->help();
  EXPECT_EQ(help.text(), before +
                             "    - debugOn\n"
                             "         trace Web access \n"
                             "    - debugOff\n"
                             "    - setDtdFile(string, string)\n"
                             "    - setDclFile(string)\n"
                             "    - setEntFile(string, string)\n"
                             "    - setDocType(string, string)\n"
                             "    - setTagFile(string)\n"
                             "    - unsetTagFile\n"
                             "    - setSgmlErrFile(string)\n"
                             "    - unsetSgmlErrFile\n"
                             "\n\n");
}

TEST_F(WebTest, PrintsAndIsAsAWebAccessLayer) {
  testing::Capture answers(answerChannel);
  web->print(answerChannel);
  EXPECT_EQ(answers.text(), "aWebOMAccess");
  // The class answers to its own name and to those of its base classes.
  for (const char* name : {"WebOMAccess", "OMAccess", "FLSysObject"}) EXPECT_TRUE(web->isA(name)) << name;
  EXPECT_FALSE(web->isA("XMLOMAccess"));
  // The class object has a name of its own, which the instance must not answer to.
  EXPECT_FALSE(web->isA("WebOMAccessMeta"));
}

TEST_F(WebTest, ClassObjectMakesALayerOverExactlyOneObjectBase) {
  // The callback receives the new layer as its base type, hence the cast before its handler can be
  // asked for.
  checkLayerClassObject<WebOMAccessMeta>(om, "WebOMAccess", {"WebOMAccess"}, [&](OMAccess* made) {
    // Two layers in one process each have their own handler.
    EXPECT_NE(static_cast<WebOMAccess*>(made)->giveSgmlHandler(), web->giveSgmlHandler());
  });
}

TEST_F(WebTest, ClearForgetsDocumentsAndFactsButKeepsSettings) {
  touch("first.html");
  touch("second.html");
  // Records the fetch without doing one. Each of the four calls raises the count, the failed one
  // included, which gives the 4 expected after clear().
  web->recordFetch(obj("d1"), "second.html");
  web->recordFetch(obj("d2"), "first.html");
  web->recordFetch(obj("d3"), "");             // failed: no file
  web->recordFetch(obj("d4"), "missing.html");  // gone already
  std::string dir = "/var/tmp/";
  web->setTmpDir(dir);
  // An ordinary fact, unrelated to documents, to show that clear() empties the whole object base.
  web->insertProp(obj("a"), obj("m"), nullptr, 0, MtFunc, obj("b"));
  // Kept to compare addresses afterwards: clear() must go on with the same handler and parser, not
  // make new ones.
  NsgmlHandler* handler = web->giveSgmlHandler();
  DTDParser* parser = web->giveDtdParser();

  // Has to cope with an empty file name and with a file that no longer exists, besides removing
  // the two real ones.
  web->clear();
  EXPECT_FALSE(std::filesystem::exists("first.html"));
  EXPECT_FALSE(std::filesystem::exists("second.html"));
  EXPECT_TRUE(web->giveDocumentFiles().empty());
  // The count is not reset, so later temporary files do not take up names that were used before.
  EXPECT_EQ(web->giveFetchCount(), 4);
  EXPECT_EQ(web->giveTmpDir(), "/var/tmp/");
  EXPECT_EQ(web->giveSgmlHandler(), handler);
  EXPECT_EQ(web->giveDtdParser(), parser);
  // The object base is empty but for the web objects.
  InternalName x;
  // The web objects are made again after the object base is emptied, since later fetches store
  // their facts under these names.
  EXPECT_TRUE(om->getObjectOrPred("webdoc", x, 0));
  EXPECT_TRUE(om->getObjectOrPred("error", x, 0));
  EXPECT_TRUE(holds(InternalName::StringType, InternalName::LiteralType, InhSubclass));
  EXPECT_TRUE(holds(InternalName::textMethod, InternalName::textMethod, InhMember));
  InternalName value;
  EXPECT_FALSE(web->giveResult(obj("a"), obj("m"), nullptr, 0, MtFunc, value));
  // A document fetched before is fetched again.
  const InternalName page = url("file:/p");
  // Inserting a get fact on a URL asks for a fetch. d1 was recorded before clear(), so the request
  // arrives only if that record is gone.
  web->insertProp(page, InternalName::get, nullptr, 0, MtFunc, obj("d1"));
  EXPECT_EQ(web->requests.size(), 1u);
}

TEST_F(WebTest, FilenameOnlyForDocumentsFetchedIntoAFile) {
  // No such file is ever created here: the answer comes from the record alone, without a look at
  // the disk.
  web->recordFetch(obj("d"), ".wd_1_0_a.html");
  web->recordFetch(obj("failed"), "");
  std::string name = "untouched";
  EXPECT_EQ(web->getFilename(obj("d"), name), 1);
  EXPECT_EQ(name, ".wd_1_0_a.html");
  name = "untouched";
  EXPECT_EQ(web->getFilename(obj("failed"), name), 0);
  // An object never fetched is treated like a failed fetch: answer 0, and the caller's string
  // keeps its value.
  EXPECT_EQ(web->getFilename(obj("other"), name), 0);
  EXPECT_EQ(name, "untouched");
}

TEST_F(WebTest, DestructionRemovesTheTemporaryFiles) {
  touch("kept.html");
  // A second layer over the same object base, released within the test so that the effect of its
  // destructor can be observed while the fixture's layer lives on.
  auto* other = new RecordingWebAccess(om);
  other->recordFetch(obj("d"), "kept.html");
  MemoryManager::release(other);
  EXPECT_FALSE(std::filesystem::exists("kept.html"));
}

}  // namespace
}  // namespace tarno
