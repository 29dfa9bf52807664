// The object base as a system object of the shell: its commands, help,
// display and class-name test. Arguments that do not fit a command are
// reported by the argument check and then as "Undefined MethodArg".
#include <ostream>

#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysString.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// Arguments that do not fit a command are reported once more for the OM.
void reportUndefinedMethodArg(const std::string& command) {
  CentralErrorHandler.Report(Error(5, 19, Error::RealError, "Undefined MethodArg",
                                   "Invalid Method Argument(s) to method call " + command + " to the OM",
                                   "MainMemOM", ""));
}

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

// Each command answers the OM itself unless it says otherwise. A command
// whose arguments do not fit reports Undefined MethodArg, except where it
// gives up silently (answers null without refusing).
const Command<MainMemOM> MainMemOM::shellCommands[] = {
    {"dump", freeArgs(),
     [](MainMemOM& self, CommandCall& call) -> FLSysObject* {
       OutputMode mode = FLogicOutput;
       switch (call.count()) {
         case 0: self.dump(FLogicOutput); break;
         case 1:
           if (!call.check(args("FLSysString")) || !dumpMode(call.string(0), mode)) return call.refuse();
           self.dump(mode);
           break;
         case 2:
           if (!call.check(args("FLSysString", "FLSysString")) || call.string(0) != "flogic") return call.refuse();
           self.dump(FLogicOutput, call.string(1), "");
           break;
         case 3:
           if (!call.check(args("FLSysString", "FLSysString", "FLSysString")) || call.string(0) != "xml")
             return call.refuse();
           self.dump(XMLOutput, call.string(1), call.string(2));
           break;
         default: return nullptr;
       }
       return self.lockedSelf();
     },
     {{"dump", {"display all stored frames "}}}},
    {"showFrame", freeArgs(),
     [](MainMemOM& self, CommandCall& call) -> FLSysObject* {
       if (!call.arguments || call.count() > 2) return nullptr;
       if (call.count() <= 1) {
         if (!call.check(args("FLSysString"))) return call.refuse();
         self.showFrame(call.string(0), -1);
       } else {
         if (!call.check(args("FLSysString", "FLSysInteger"))) return call.refuse();
         self.showFrame(call.string(0), call.integer(1));
       }
       return self.lockedSelf();
     },
     {{"showFrame@(string)", {"display object frame corresponding to argument"}},
      {"showFrame@(string,int)",
       {"display predicate frame corresponding to string argument", "int: arity of predicate "}}}},
    {"eqTraceOn", args(), [](MainMemOM& self, CommandCall&) { self.eqTraceOn(); return self.lockedSelf(); },
     {{"eqTraceOn", {"display when equality is applied"}}}},
    {"eqTraceOff", args(), [](MainMemOM& self, CommandCall&) { self.eqTraceOff(); return self.lockedSelf(); },
     {{"eqTraceOff", {"disable equality trace"}}}},
    {"giveSymTab", args(),
     [](MainMemOM& self, CommandCall&) -> FLSysObject* {
       if (SymTab* symbols = self.getSymTab()) return MemoryManager::lock(symbols);
       return self.lockedSelf();
     },
     {{"giveSymTab", {"returns symbol table of OM"}}}},
    {"typeCheck", args(), [](MainMemOM& self, CommandCall&) { self.typeCheck(); return self.lockedSelf(); },
     {{"typeCheck", {"display violation of typing conditions"}}}},
    {"saveAs", args("FLSysString"),
     [](MainMemOM& self, CommandCall& call) {
       self.dump(FLogicOutput, call.string(0), "");
       return self.lockedSelf();
     },
     {{"saveAs@(string)", {"write contents of OM to file specified by string argument"}}}},
    {"help", args(), [](MainMemOM& self, CommandCall&) { self.help(); return self.lockedSelf(); }},
};

FLSysObject* MainMemOM::methodCall(const std::string& name, ArgList* arguments) {
  if (auto answer = runCommand<MainMemOM>(shellCommands, *this, name, arguments, reportUndefinedMethodArg))
    return *answer;
  return FLSysObject::methodCall(name, arguments);
}

void MainMemOM::display(OutputChannel& channel) {
  channel << "This is an ObjectManager. \n" << "Display the contents with the dump command." << std::endl;
}

int MainMemOM::isA(const std::string& className) const {
  return className == "OM" ? 1 : FLSysObject::isA(className);
}

FLSysObject* MainMemOM::help() const {
  // The title of this page stands one blank further right than the others.
  std::vector<HelpEntry> entries = helpEntries<MainMemOM>(shellCommands);
  writeHelp(helpChannel, {.className = "OM", .entries = entries, .closing = "\n", .titleIndent = 21});
  helpChannel << std::endl;
  return const_cast<MainMemOM*>(this);
}

}  // namespace tarno
