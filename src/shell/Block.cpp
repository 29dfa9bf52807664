// Blocks: statement text kept for later, run line by line through sys.
#include "shell/Block.h"

#include "runtime/ErrorHandler.h"
#include "shell/FLSysInterpreter.h"
#include "runtime/FLSysString.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Holds statement text and runs it later, line by line, through the interpreter it was made with.
// The constructor takes a reference on that interpreter and the destructor gives it back, so the
// interpreter stays alive as long as the block does. doIt hands the lines to interpreteFile as
// text, in order, and a line that fails does not stop those after it. Its answer follows the rule
// for commands: one reference for the caller, be it sys or an escape.
Block::Block(FLSysInterpreter* interpreter, const std::string& text) : interpreter(interpreter), text(text) {
  MemoryManager::lock(interpreter);
}

Block::~Block() { MemoryManager::release(interpreter); }

const Command<Block> Block::commands[] = {
    {"doIt", freeArgs(), [](Block& self, CommandCall& call) { return self.doIt(call.arguments); },
     {{"doIt", {"execute block"}}}},
    {"help", quietArgs(), [](Block& self, CommandCall&) {
       self.help();
       return self.lockedSelf();
     }},
};

std::span<const Command<FLSysObject>> Block::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("FLSysInterpreter", "FLSysString"), [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         // The static_cast relies on the class names given to args above, so the two have to
         // change together.
         return new Block(static_cast<FLSysInterpreter*>(call.checked[0]), call.string(1));
       }},
  };
  return table;
}

FLSysObject* Block::methodCall(const std::string& name, ArgList* arguments) {
  if (auto answer = runCommand<Block>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

FLSysObject* Block::help() {
  std::vector<HelpEntry> entries = helpEntries<Block>(commands);
  writeHelp(helpChannel, {.className = "Block", .entries = entries, .closing = "\n"});
  return this;
}

FLSysObject* Block::doIt(ArgList* arguments) {
  // The block takes no arguments; when some are given, none of its lines run.
  if (!checkParams(arguments, nullptr)) return nullptr;
  if (!interpreter) {
    CentralErrorHandler.Report(NoInterpreterFound);
    return nullptr;
  }
  FLSysObject* answer = nullptr;
  std::string::size_type position = 0;
  for (;;) {
    std::string::size_type newline = text.find('\n', position);
    if (newline == std::string::npos) break;
    // Passes over empty lines. With "?- a.", an empty line and "?- b.", the first line end is at
    // 5, so the 6 characters up to and including it are run; the next line end is at 6, equal to
    // position, and nothing is run for it.
    if (newline > position) {
      // Only the last line's answer counts; an escape of an earlier line is dropped.
      if (answer && answer->isA("FLSysEsc")) MemoryManager::release(answer);
      answer = interpreter->interpreteFile(text.substr(position, newline + 1 - position), 1);
    }
    position = newline + 1;
  }
  // Text after the last line end does not run; a run that stops here says why.
  if (text.find_first_not_of(" \t", position) != std::string::npos)
    CentralErrorHandler.Report(Error(11, 1022, Error::RealError, "BlockWithoutLineEnd",
                                     "Block text without a line end is not run: " +
                                         FLSysInterpreter::sourceStart(text.substr(position)),
                                     "Block::doIt", ""));
  // interpreteFile gives sys without a reference but an escape with one, so only sys needs the
  // lock here.
  if (answer && !answer->isA("FLSysEsc")) MemoryManager::lock(answer);
  return answer;
}

void Block::display(OutputChannel& channel) { channel << "Block(\"" << "\n" << text << "\")" << "\n"; }

void Block::print(OutputChannel& channel) const { channel << "aBlock"; }

int Block::isA(const std::string& className) const {
  return className == "Block" ? 1 : FLSysObject::isA(className);
}

}  // namespace tarno
