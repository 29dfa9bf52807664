// The access layer as a system object: its switches and their commands with
// fitting and unfitting arguments, its texts, the class object that makes
// it, and an access layer without an object base.
#include "access/OMAccessMeta.h"
#include "access/AccessTestSupport.h"
#include "support/ShellCall.h"
#include "runtime/OutputChannel.h"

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

std::string undefinedArg(const std::string& command) { return testing::undefinedArg(command, "OMAccess"); }

// The switches as one text: inheritance, signature, tracing, trace all.
struct Switches {
  static std::string of(const OMAccess* a) {
    return std::to_string(a->giveInheritanceAccess()) + std::to_string(a->giveSignatureAccess()) +
           std::to_string(a->giveInsertTracing()) + std::to_string(a->giveTraceAll());
  }
};

// Records annotated literals as the document layer does.
struct RecordingAccess : OMAccess {
  using OMAccess::OMAccess;
  using OMAccess::recordAnnotatedLiteral;
};

}  // namespace

class AccessShell : public AccessTest {};

TEST_F(AccessShell, ConstructionHoldsOneReferenceOnTheObjectBase) {
  EXPECT_EQ(om->giveUseCount(), 2);
  EXPECT_EQ(Switches::of(access), "1100");
  EXPECT_EQ(access->giveOM(), om);
  EXPECT_EQ(access->getSymTab(), om->getSymTab());
  auto* second = new OMAccess(om);
  EXPECT_EQ(om->giveUseCount(), 3);
  MemoryManager::release(second);
  EXPECT_EQ(om->giveUseCount(), 2);
}

// Each command's switches afterwards (starting from the defaults: both
// access switches on, tracing off) and its reports; a fitting command
// answers the access layer with a reference for the caller.
TEST_F(AccessShell, CommandsAndTheirArguments) {
  struct Case {
    const char* name;
    std::vector<Arg> args;
    bool answersSelf;
    const char* switches;
    std::string errors;
  };
  const std::vector<Case> cases = {
      {"setAccess", {"all"}, true, "1100", ""},
      {"setAccess", {"inheritance"}, true, "1000", ""},
      {"setAccess", {"signature"}, true, "0100", ""},
      {"setAccess", {"inheritance", "signature"}, true, "1100", ""},
      {"setAccess", {"signature", "inheritance"}, true, "1100", ""},
      {"setAccess", {"inheritance", "foo"}, true, "1000", ""},
      {"setAccess", {"all", "foo"}, true, "0000", ""},
      {"setAccess", {"foo"}, false, "0000", undefinedArg("setAccess")},
      {"setAccess", {}, false, "0000", undefinedArg("setAccess")},
      {"setAccess", {"all", "all", "all"}, false, "0000", undefinedArg("setAccess")},
      {"setAccess", {1}, false, "0000", wrongArgument + undefinedArg("setAccess")},
      {"setAccess", {"inheritance", 2}, false, "0000", wrongArgument + undefinedArg("setAccess")},
      {"debugOn", {}, true, "1110", ""},
      {"debugOn", {"all"}, true, "1111", ""},
      {"debugOn", {"some"}, true, "1110", ""},
      {"debugOn", {1}, false, "1100", wrongArgument + undefinedArg("debugOn")},
      {"debugOn", {"all", "all"}, false, "1100", undefinedArg("debugOn")},
      {"debugOff", {}, true, "1100", ""},
      {"debugOff", {"ignored", 3}, true, "1100", ""},
      {"clear", {}, true, "1100", ""},
      {"clear", {"x"}, false, "1100", wrongNumber + undefinedArg("clear")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" with ") + std::to_string(c.args.size()) + " arguments");
    OMAccess* fresh = new OMAccess(om);
    Outcome out = call(*fresh, c.name, c.args);
    EXPECT_EQ(out.answer, c.answersSelf ? fresh : nullptr);
    EXPECT_EQ(Switches::of(fresh), c.switches);
    EXPECT_EQ(out.errors, c.errors);
    MemoryManager::release(out.answer);
    EXPECT_EQ(fresh->giveUseCount(), 1);
    MemoryManager::release(fresh);
  }
  // Without an argument list at all.
  EXPECT_EQ(call(*access, "setAccess", {}, true).errors, undefinedArg("setAccess"));
  MemoryManager::release(call(*access, "debugOn", {}, true).answer);
  EXPECT_EQ(Switches::of(access), "0010");
}

TEST_F(AccessShell, DebugOffKeepsTraceAllForTheNextDebugOnToReset) {
  MemoryManager::release(call(*access, "debugOn", {"all"}).answer);
  MemoryManager::release(call(*access, "debugOff", {}).answer);
  EXPECT_EQ(Switches::of(access), "1101");
  MemoryManager::release(call(*access, "debugOn", {}).answer);
  EXPECT_EQ(Switches::of(access), "1110");
}

TEST_F(AccessShell, ClearEmptiesTheObjectBaseUnlessItsArgumentsAreWrong) {
  fact("peter", "age", "thirty");
  Outcome refused = call(*access, "clear", {"x"});
  EXPECT_NE(om->getObjectFrame(obj("peter")), nullptr);
  Outcome done = call(*access, "clear", {});
  EXPECT_EQ(done.answer, access);
  MemoryManager::release(done.answer);
  InternalName peter;
  EXPECT_FALSE(om->mapToInternalName(sym("peter"), peter));
}

TEST_F(AccessShell, TextsAndGenericCommands) {
  HandlerState handler;
  Capture system(systemChannel), help(helpChannel);
  MemoryManager::release(call(*access, "print", {}).answer);
  MemoryManager::release(call(*access, "display", {}).answer);
  EXPECT_EQ(system.text(), "anOMAccessThis is a normalOMAccess (OMAccessor).\n");
  EXPECT_TRUE(access->isA("OMAccess"));
  EXPECT_TRUE(access->isA("FLSysObject"));
  EXPECT_FALSE(access->isA("OM"));

  access->help();
  EXPECT_EQ(help.text(),
            "\n                    Online help for class OMAccess\n\n\n"
            "You can apply the following member functions to an instance of \n"
            "class OMAccess via F-Logic shell : \n\n"
            "    - help\n"
            "    - isA@(string)\n"
            "    - print@(OutputChannel)\n"
            "          OutputChannel : e.g. answerChannel\n"
            "    - display@(OutputChannel)\n"
            "          OutputChannel : e.g. answerChannel\n\n\n");
}

TEST_F(AccessShell, WithoutAnObjectBaseEverythingAnswersEmpty) {
  auto* bare = new OMAccess();
  HandlerState handler;
  Capture system(systemChannel), debug(debugChannel);
  bare->display(systemChannel);
  EXPECT_EQ(system.text(), "This is a corruptedOMAccess (OMAccessor).\n");
  EXPECT_EQ(bare->isOk(), 0);
  EXPECT_EQ(bare->giveOM(), nullptr);
  EXPECT_EQ(bare->getSymTab(), nullptr);
  InternalName pattern[3] = {obj("a"), obj("m"), unbound};
  EXPECT_EQ(bare->match(MtFunc, pattern, 3, nullptr), nullptr);
  EXPECT_EQ(bare->match(obj("a"), unbound, InhMember, nullptr), nullptr);
  EXPECT_EQ(bare->matchSpec(unbound, unbound, InhSubclass, nullptr), nullptr);
  EXPECT_EQ(bare->match(pred("p", 1), pattern, 1, nullptr), nullptr);
  EXPECT_EQ(bare->match(obj("f"), pattern, 1, unbound, nullptr), nullptr);
  EXPECT_EQ(bare->iterateOverAllObjects(nullptr), nullptr);
  EXPECT_EQ(bare->insertProp(pattern[0], pattern[1], nullptr, 0, MtFunc, pattern[0]), 0);
  EXPECT_EQ(bare->insert(pattern[0], pattern[1], InhSubclass), 0);
  EXPECT_EQ(bare->insert(pred("p", 0), nullptr, 0), 0);
  InternalName result;
  EXPECT_EQ(bare->insert(sym("o"), nullptr, 0, result), 0);
  EXPECT_EQ(bare->clear(), 0);
  std::string text = "x";
  EXPECT_EQ(bare->mapStringToObj(text, InternalName::FunctionSym), unbound);
  EXPECT_EQ(bare->makeString(pattern[0], text, 0, 0), 0);
  MemoryManager::release(bare);
  EXPECT_EQ(debug.text(), "");
}

TEST_F(AccessShell, ClassObjectMakesAnAccessLayerOverOneObjectBase) {
  auto* meta = new OMAccessMeta();
  HandlerState handler;
  Capture errors(errorChannel), system(systemChannel);
  ArgList args;
  args.append(om);
  FLSysObject* made = meta->methodCall("new", &args);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isA("OMAccess"));
  EXPECT_EQ(made->giveUseCount(), 1);
  EXPECT_EQ(static_cast<OMAccess*>(made)->giveOM(), om);
  EXPECT_EQ(om->giveUseCount(), 3);
  MemoryManager::release(made);
  EXPECT_EQ(om->giveUseCount(), 2);

  EXPECT_EQ(meta->methodCall("new", nullptr), nullptr);
  ArgList wrong;
  wrong.append(access);
  EXPECT_EQ(meta->methodCall("new", &wrong), nullptr);
  EXPECT_EQ(errors.text(), wrongNumber + wrongArgument);
  meta->print(systemChannel);
  EXPECT_EQ(system.text(), "OMAccess");
  EXPECT_TRUE(meta->isA("OMAccessMeta"));
  EXPECT_FALSE(meta->isA("OMAccess"));
  MemoryManager::release(meta);
}

// Texts of documents become numbers only in plain decimal syntax.
TEST_F(AccessShell, MapStringToLiteral) {
  struct Case {
    const char* text;
    InternalName expected;
  };
  const std::vector<Case> cases = {
      {"42", integer(42)},           {"-7", integer(-7)},          {"+3", integer(3)},
      {"2.5", real(2.5f)},           {"1e3", integer(1000)},       {"16777217", integer(16777217)},
      {"2147483647", integer(2147483647)},
      {"12abc", str("12abc")},       {"", str("")},                {"nan", str("nan")},
      {"inf", str("inf")},           {"0x1A", str("0x1A")},        {" 5", str(" 5")},
      {"1e", str("1e")},             {".", str(".")},              {"1e999", str("1e999")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(access->mapStringToLiteral(text), c.expected);
  }
  std::string big = "3000000000";
  InternalName huge = access->mapStringToLiteral(big);
  EXPECT_EQ(huge.getType(), InternalName::FloatValue);
  EXPECT_FLOAT_EQ(huge.asNumber(), 3e9f);
}

TEST_F(AccessShell, MapStringToObjAndAnnotatedLiterals) {
  std::string name = "peter";
  EXPECT_EQ(access->mapStringToObj(name, InternalName::FunctionSym), obj("peter"));
  std::string fresh = "paul";
  InternalName paul = access->mapStringToObj(fresh, InternalName::FunctionSym);
  EXPECT_EQ(paul, obj("paul"));
  EXPECT_EQ(text(paul), "paul");

  // Only the marked identifier is found; the plain twin stays itself.
  auto* recorder = new RecordingAccess(om);
  InternalName marked = str("7");
  marked.makeAnnotatedLiteral();
  recorder->recordAnnotatedLiteral(marked, integer(7));
  EXPECT_EQ(recorder->resolveAnnotatedLiteral(marked), integer(7));
  EXPECT_EQ(recorder->resolveAnnotatedLiteral(str("7")), str("7"));
  EXPECT_EQ(recorder->resolveAnnotatedLiteral(integer(7)), integer(7));
  MemoryManager::release(recorder);
}

}  // namespace tarno
