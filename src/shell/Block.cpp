// Blocks: statement text kept for later, run line by line through sys.
#include "shell/Block.h"

#include "shell/runtime/ErrorHandler.h"
#include "shell/FLSysInterpreter.h"
#include "shell/runtime/FLSysString.h"
#include "shell/runtime/HelpPage.h"
#include "shell/runtime/MemoryManager.h"
#include "shell/runtime/OutputChannel.h"

namespace tarno {

namespace {
const HelpEntry blockHelp[] = {{"doIt", {"execute block"}}};
}  // namespace

Block::Block(FLSysInterpreter* interpreter, const std::string& text) : interpreter(interpreter), text(text) {
  MemoryManager::lock(interpreter);
}

Block::~Block() { MemoryManager::release(interpreter); }

FLSysObject* Block::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "doIt") return doIt(arguments);
  if (name == "help") {
    if (!noArguments(arguments)) return nullptr;
    help();
    return lockedSelf();
  }
  return FLSysObject::methodCall(name, arguments);
}

FLSysObject* Block::help() {
  writeHelp(helpChannel, {.className = "Block", .entries = blockHelp, .closing = "\n"});
  return this;
}

FLSysObject* Block::doIt(ArgList* arguments) {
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
    if (newline > position) {
      // Only the last line's answer counts; an escape of an earlier line is dropped.
      if (answer && answer->isA("FLSysEsc")) MemoryManager::release(answer);
      answer = interpreter->interpreteFile(text.substr(position, newline + 1 - position), 1);
    }
    position = newline + 1;
  }
  if (answer && !answer->isA("FLSysEsc")) MemoryManager::lock(answer);
  return answer;
}

void Block::display(OutputChannel& channel) { channel << "Block(\"" << "\n" << text << "\")" << "\n"; }

void Block::print(OutputChannel& channel) const { channel << "aBlock"; }

int Block::isA(const std::string& className) const {
  return className == "Block" ? 1 : FLSysObject::isA(className);
}

FLSysObject* BlockMeta::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "new") return newBlock(arguments);
  return FLSysObject::methodCall(name, arguments);
}

FLSysObject* BlockMeta::newBlock(ArgList* arguments) {
  FLSysObject* interpreter = nullptr;
  FLSysObject* text = nullptr;
  if (!checkParams(arguments, "FLSysInterpreter", interpreter, "FLSysString", text, nullptr)) return nullptr;
  return new Block(static_cast<FLSysInterpreter*>(interpreter), static_cast<FLSysString*>(text)->giveString());
}

void BlockMeta::print(OutputChannel& channel) const { channel << "Block"; }

int BlockMeta::isA(const std::string& className) const {
  return className == "BlockMeta" ? 1 : FLSysObject::isA(className);
}

}  // namespace tarno
