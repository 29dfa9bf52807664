// The object base as a system object of the shell: its commands, help,
// display and class-name test. Arguments that do not fit a command are
// reported by the argument check and then as "Undefined MethodArg".
#include <ostream>

#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "shell/runtime/ErrorHandler.h"
#include "shell/runtime/FLSysInteger.h"
#include "shell/runtime/FLSysString.h"
#include "shell/runtime/HelpPage.h"
#include "shell/runtime/MemoryManager.h"
#include "shell/runtime/OutputChannel.h"

namespace tarno {

namespace {

const HelpEntry omHelp[] = {
    {"dump", {"display all stored frames "}},
    {"showFrame@(string)", {"display object frame corresponding to argument"}},
    {"showFrame@(string,int)",
     {"display predicate frame corresponding to string argument", "int: arity of predicate "}},
    {"eqTraceOn", {"display when equality is applied"}},
    {"eqTraceOff", {"disable equality trace"}},
    {"giveSymTab", {"returns symbol table of OM"}},
    {"typeCheck", {"display violation of typing conditions"}},
    {"saveAs@(string)", {"write contents of OM to file specified by string argument"}},
};

Error undefinedMethodArg(const std::string& command) {
  return Error(5, 19, Error::RealError, "Undefined MethodArg",
               "Invalid Method Argument(s) to method call " + command + " to the OM", "MainMemOM", "");
}

std::string stringOf(FLSysObject* argument) { return static_cast<FLSysString*>(argument)->giveString(); }

// The dump modes by their shell words.
bool dumpMode(const std::string& word, OutputMode& mode) {
  static const struct {
    const char* word;
    OutputMode mode;
  } modes[] = {{"flogic", FLogicOutput}, {"xml", XMLOutput}, {"debug", DebugOutput}};
  for (const auto& entry : modes)
    if (word == entry.word) {
      mode = entry.mode;
      return true;
    }
  return false;
}

}  // namespace

FLSysObject* MainMemOM::methodCall(const std::string& name, ArgList* arguments) {
  // Each command answers whether its arguments fit; a command that does not
  // fit reports Undefined MethodArg, except where it gives up silently.
  enum Outcome { Done, Refused, Silent };
  FLSysObject* answer = nullptr;
  Outcome outcome = Refused;
  const int count = arguments ? arguments->length() : 0;
  FLSysObject *a = nullptr, *b = nullptr, *c = nullptr;

  if (name == "giveSymTab") {
    if (checkParams(arguments, nullptr)) {
      answer = MemoryManager::lock(getSymTab());
      outcome = Done;
    }
  } else if (name == "typeCheck") {
    if (checkParams(arguments, nullptr)) {
      typeCheck();
      outcome = Done;
    }
  } else if (name == "showFrame") {
    if (!arguments || count > 2) {
      outcome = Silent;
    } else if (count <= 1) {
      if (checkParams(arguments, "FLSysString", a, nullptr)) {
        showFrame(stringOf(a), -1);
        outcome = Done;
      }
    } else if (checkParams(arguments, "FLSysString", a, "FLSysInteger", b, nullptr)) {
      showFrame(stringOf(a), static_cast<int>(*static_cast<FLSysInteger*>(b)));
      outcome = Done;
    }
  } else if (name == "dump") {
    OutputMode mode = FLogicOutput;
    if (count > 3) {
      outcome = Silent;
    } else if (count == 0) {
      dump(FLogicOutput);
      outcome = Done;
    } else if (count == 1) {
      if (checkParams(arguments, "FLSysString", a, nullptr) && dumpMode(stringOf(a), mode)) {
        dump(mode);
        outcome = Done;
      }
    } else if (count == 2) {
      if (checkParams(arguments, "FLSysString", a, "FLSysString", b, nullptr) && stringOf(a) == "flogic") {
        dump(FLogicOutput, stringOf(b), "");
        outcome = Done;
      }
    } else if (checkParams(arguments, "FLSysString", a, "FLSysString", b, "FLSysString", c, nullptr) &&
               stringOf(a) == "xml") {
      dump(XMLOutput, stringOf(b), stringOf(c));
      outcome = Done;
    }
  } else if (name == "saveAs") {
    if (checkParams(arguments, "FLSysString", a, nullptr)) {
      dump(FLogicOutput, stringOf(a), "");
      outcome = Done;
    }
  } else if (name == "eqTraceOn" || name == "eqTraceOff") {
    if (checkParams(arguments, nullptr)) {
      if (name == "eqTraceOn")
        eqTraceOn();
      else
        eqTraceOff();
      outcome = Done;
    }
  } else if (name == "help") {
    if (checkParams(arguments, nullptr)) {
      help();
      outcome = Done;
    }
  } else {
    return FLSysObject::methodCall(name, arguments);
  }

  switch (outcome) {
    case Done: return answer ? answer : lockedSelf();
    case Refused: CentralErrorHandler.Report(undefinedMethodArg(name)); return nullptr;
    case Silent: return nullptr;
  }
  return nullptr;
}

void MainMemOM::display(OutputChannel& channel) {
  channel << "This is an ObjectManager. \n" << "Display the contents with the dump command." << std::endl;
}

int MainMemOM::isA(const std::string& className) const {
  return className == "OM" ? 1 : FLSysObject::isA(className);
}

FLSysObject* MainMemOM::help() const {
  // The title of this page stands one blank further right than the others.
  writeHelp(helpChannel, {.className = "OM", .entries = omHelp, .closing = "\n", .titleIndent = 21});
  helpChannel << std::endl;
  return const_cast<MainMemOM*>(this);
}

}  // namespace tarno
