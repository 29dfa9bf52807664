// The object base as a system object: its commands with fitting and unfitting
// arguments, its help and display, and the class object that creates it.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "objectbase/OMMeta.h"
#include "objectbase/ObjectBaseTestSupport.h"
#include "runtime/FLSysBoolean.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"
#include "runtime/OutputChannel.h"
#include "support/ShellCall.h"
#include "support/ShellTestSupport.h"

namespace tarno {

namespace {

using testing::Capture;
using testing::HandlerState;
using testing::shownError;

using testing::Arg;
using testing::call;
using testing::Outcome;
using testing::wrongArgument;
using testing::wrongNumber;

// Fixes the class name to OM, so that the table entries have to name just the command.
std::string undefinedArg(const std::string& command) { return testing::undefinedArg(command, "OM"); }

// A file that can't be opened gives an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// A store with a single fact and a directory for the files that the commands write.
class ObjectBaseShell : public StoreTest {
 protected:
  ObjectBaseShell() {
    char pattern[] = "/tmp/tarno-shell-XXXXXX";
    dir = ::mkdtemp(pattern);
    // One slot keeps the store from being empty, so the dump commands have real text to show. It
    // prints as peter [age -> 30].
    om->addProperty(obj("peter"), obj("age"), nullptr, 0, MtFunc, integer(30));
  }
  ~ObjectBaseShell() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  // The capture lives for this one call, so debugChannel is free again when a command is run and
  // its own output is collected in an Outcome.
  std::string dump(OutputMode mode) {
    Capture debug(debugChannel);
    om->dump(mode);
    return debug.text();
  }
  std::string dir;
};

// Every command with fitting arguments answers the object base (with a
// reference for the caller); unfitting ones report the argument check's error,
// then Undefined MethodArg, and answer null; a few give up silently.
TEST_F(ObjectBaseShell, CommandsAndTheirArguments) {
  // Direct dumps made beforehand are the expected texts for the dump command, so the table checks
  // the choice of mode and not the formats.
  const std::string flogic = dump(FLogicOutput), xml = dump(XMLOutput), debugListing = dump(DebugOutput);
  const std::string file = dir + "/f.flp";
  struct Case {
    const char* name;
    std::vector<Arg> args;
    bool answersSelf;
    std::string errors;
    std::string debug;
  };
  // The errors column separates three kinds of refusal. A wrong count or type gives the check's
  // report followed by Undefined MethodArg. Well-typed arguments that do not fit together, such as
  // xml with a file but no document name, give just the latter. Too many arguments, three for
  // showFrame or four for dump, give no report.
  const std::vector<Case> cases = {
      {"typeCheck", {"x"}, false, wrongNumber + undefinedArg("typeCheck"), ""},
      {"giveSymTab", {1}, false, wrongNumber + undefinedArg("giveSymTab"), ""},
      {"showFrame", {"peter"}, true, "", "peter [age -> 30].\n\n"},
      {"showFrame", {"nobody"}, true, "", "There is no object frame corresponding to nobody\n"},
      {"showFrame", {"p", 2}, true, "", "There is no predicate frame corresponding to predicate symbol p and arity 2\n"},
      {"showFrame", {}, false, wrongNumber + undefinedArg("showFrame"), ""},
      {"showFrame", {1}, false, wrongArgument + undefinedArg("showFrame"), ""},
      {"showFrame", {"p", "2"}, false, wrongArgument + undefinedArg("showFrame"), ""},
      {"showFrame", {"p", 2, 3}, false, "", ""},
      {"dump", {}, true, "", flogic},
      {"dump", {"flogic"}, true, "", flogic},
      {"dump", {"xml"}, true, "", xml},
      {"dump", {"debug"}, true, "", debugListing},
      {"dump", {"sig"}, false, undefinedArg("dump"), ""},
      {"dump", {1}, false, wrongArgument + undefinedArg("dump"), ""},
      {"dump", {"xml", file.c_str()}, false, undefinedArg("dump"), ""},
      {"dump", {"flogic", file.c_str(), "doc"}, false, undefinedArg("dump"), ""},
      {"dump", {"flogic", 1}, false, wrongArgument + undefinedArg("dump"), ""},
      {"dump", {"xml", file.c_str(), "doc", "x"}, false, "", ""},
      {"saveAs", {}, false, wrongNumber + undefinedArg("saveAs"), ""},
      {"saveAs", {1}, false, wrongArgument + undefinedArg("saveAs"), ""},
      {"eqTraceOn", {"x"}, false, wrongNumber + undefinedArg("eqTraceOn"), ""},
      {"eqTraceOff", {"x"}, false, wrongNumber + undefinedArg("eqTraceOff"), ""},
      {"help", {1}, false, wrongNumber + undefinedArg("help"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" with ") + std::to_string(c.args.size()) + " arguments");
    Outcome out = call(*om, c.name, c.args);
    EXPECT_EQ(out.answer, c.answersSelf ? om : nullptr);
    EXPECT_EQ(out.errors, c.errors);
    EXPECT_EQ(out.debug, c.debug);
    EXPECT_EQ(out.help, "");
    // The answer carries a reference that belongs to the caller; a refused command has none to
    // give back.
    if (out.answer) MemoryManager::release(out.answer);
  }
  // showFrame without any argument list gives up silently; dump without one
  // is the F-Logic dump.
  Outcome silent = call(*om, "showFrame", {}, true);
  // The final true stands for no argument list at all, which differs from an empty one: the empty
  // list in the table above is reported as a wrong number.
  EXPECT_EQ(silent.answer, nullptr);
  EXPECT_EQ(silent.errors + silent.debug, "");
  Outcome plain = call(*om, "dump", {}, true);
  EXPECT_EQ(plain.debug, flogic);
  MemoryManager::release(plain.answer);
}

TEST_F(ObjectBaseShell, SaveAsAndFileDumps) {
  const std::string saved = dir + "/saved.flp", dumped = dir + "/dumped.flp", xmlFile = dir + "/doc.xml";
  // Successful file commands leave both the error text and debugChannel empty; the proof of their
  // work is in the files read below.
  for (const auto& [name, args] : std::vector<std::pair<std::string, std::vector<Arg>>>{
           {"saveAs", {saved.c_str()}},
           {"dump", {"flogic", dumped.c_str()}},
           {"dump", {"xml", xmlFile.c_str(), "doc"}}}) {
    Outcome out = call(*om, name, args);
    EXPECT_EQ(out.answer, om);
    EXPECT_EQ(out.errors + out.debug, "");
    MemoryManager::release(out.answer);
  }
  EXPECT_EQ(fileText(saved), dump(FLogicOutput));
  EXPECT_EQ(fileText(dumped), fileText(saved));
  // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
  // No identifier is stored for doc, hence the bare DOCTYPE line.
  EXPECT_EQ(fileText(xmlFile).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE doc>\n<doc>\n", 0), 0u);

  // A file that cannot be opened: the dump's report, and the command still
  // answers the object base.
  const std::string bad = dir + "/missing/f.flp";
  // The answer does not show whether the file was written; a caller has to look at the reported
  // errors.
  Outcome out = call(*om, "saveAs", {bad.c_str()});
  EXPECT_EQ(out.errors, shownError("Can't write to " + bad));
  EXPECT_EQ(out.answer, om);
  MemoryManager::release(out.answer);
}

TEST_F(ObjectBaseShell, SymbolTableTraceHelpAndGenericCommands) {
  Outcome table = call(*om, "giveSymTab", {});
  // The store's own table is returned, not a copy, and the answer holds a reference that must be
  // released.
  EXPECT_EQ(table.answer, om->getSymTab());
  MemoryManager::release(table.answer);

  // The answer is of no interest here, but its reference still has to be given back.
  MemoryManager::release(call(*om, "eqTraceOn", {}).answer);
  EXPECT_EQ(om->giveEqTrace(), 1);
  MemoryManager::release(call(*om, "eqTraceOff", {}).answer);
  EXPECT_EQ(om->giveEqTrace(), 0);

  Outcome help = call(*om, "help", {});
  EXPECT_EQ(help.answer, om);
  MemoryManager::release(help.answer);
  // The long help text is pinned at its beginning, at one entry in the middle and at its end, so
  // entries in between may change without breaking the test.
  EXPECT_EQ(help.help.rfind("\n                     Online help for class OM\n\n\nYou can apply the following "
                            "member functions to an instance of \nclass OM via F-Logic shell : \n\n    - help\n",
                            0),
            0u);
  EXPECT_NE(help.help.find("    - showFrame@(string,int)\n"
                           "          display predicate frame corresponding to string argument\n"
                           "          int: arity of predicate \n"),
            std::string::npos);
  EXPECT_TRUE(help.help.ends_with(
      "    - saveAs@(string)\n          write contents of OM to file specified by string argument\n\n\n"));

  // The type check of a store without signatures, through the shell.
  MainMemOM* empty = new MainMemOM();
  // The answer is the store itself with an added reference, so two releases follow: one for the
  // answer and one for the creation.
  Outcome check = call(*empty, "typeCheck", {});
  EXPECT_EQ(check.answer, empty);
  EXPECT_EQ(check.answers, "No violation of typing conditions found\n");
  MemoryManager::release(check.answer);
  MemoryManager::release(empty);

  // The answer is a boolean object even when the result is false, so its value must be read and a
  // null check is not enough. The concrete class name MainMemOM is not recognised, while OM is.
  for (const auto& [className, expected] : std::vector<std::pair<const char*, int>>{
           {"OM", 1}, {"FLSysObject", 1}, {"MainMemOM", 0}}) {
    Outcome isA = call(*om, "isA", {className});
    ASSERT_NE(isA.answer, nullptr);
    EXPECT_EQ(static_cast<FLSysBoolean*>(isA.answer)->giveValue(), expected) << className;
    MemoryManager::release(isA.answer);
  }

  // display writes to systemChannel, so that channel is captured separately here.
  Capture system(systemChannel);
  Outcome display = call(*om, "display", {});
  EXPECT_EQ(system.text(), "This is an ObjectManager. \nDisplay the contents with the dump command.\n");
  MemoryManager::release(display.answer);

  Outcome unknown = call(*om, "nonsense", {});
  EXPECT_EQ(unknown.answer, nullptr);
  EXPECT_EQ(unknown.errors, shownError("Unknown method : nonsense"));
  // The 0 result means that no name was found, and the output string then keeps its earlier value.
  std::string fileName = "kept";
  EXPECT_EQ(om->getFilename(obj("peter"), fileName), 0);
  EXPECT_EQ(fileName, "kept");
}

TEST(ObjectBaseClassObject, NewPrintAndIsA) {
  OMMeta* meta = new OMMeta();
  Outcome made = call(*meta, "new", {});
  ASSERT_NE(made.answer, nullptr);
  EXPECT_TRUE(made.answer->isA("OM"));
  // The new store comes with exactly one reference, so the single release below is enough.
  EXPECT_EQ(made.answer->giveUseCount(), 1);
  MemoryManager::release(made.answer);

  Outcome refused = call(*meta, "new", {1});
  EXPECT_EQ(refused.answer, nullptr);
  // The class object reports just the wrong number, without the Undefined MethodArg that the
  // store's own commands add.
  EXPECT_EQ(refused.errors, wrongNumber);

  EXPECT_TRUE(meta->isA("OMMeta"));
  // The class object and the stores it creates answer to different names, although print writes
  // the name of the class it creates.
  EXPECT_FALSE(meta->isA("OM"));
  Capture answers(answerChannel);
  meta->print(answerChannel);
  EXPECT_EQ(answers.text(), "OM");
  MemoryManager::release(meta);
}

}  // namespace tarno
