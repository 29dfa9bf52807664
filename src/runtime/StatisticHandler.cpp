// The statistics collector: lines filed under topics, shown in topic order.
#include "runtime/StatisticHandler.h"

#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Stores every line of statistics as a heap string in the list of its topic and prints the lists
// to statisticChannel on demand. The insert overloads copy their text and hand the copy to
// internalInsert, which makes a topic's list when its first line comes. From then on the
// dictionary answers for lists and strings, and clear frees both. Shell calls enter through
// methodCall, which tries the command table first and falls back on the base class.
const Command<StatisticHandler> StatisticHandler::commands[] = {
    {"clear", freeArgs(), [](StatisticHandler& self, CommandCall&) { self.clear(); return self.lockedSelf(); },
     {{"clear", {}}}},
    {"show", quietArgs(), [](StatisticHandler& self, CommandCall&) { self.show(); return self.lockedSelf(); },
     {{"show@()", {}}}},
    // Lines are filed only by the engine, never from the shell.
    {"insert", freeArgs(), [](StatisticHandler& self, CommandCall&) { return self.lockedSelf(); }},
    {"help", quietArgs(), [](StatisticHandler& self, CommandCall&) { return MemoryManager::lock(self.help()); }},
};

std::span<const Command<FLSysObject>> StatisticHandler::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", quietArgs(), [](FLSysObject&, CommandCall&) -> FLSysObject* { return new StatisticHandler(); }},
  };
  return table;
}

StatisticHandler::StatisticHandler() = default;

// Inside a destructor the virtual call runs this class's own clear; an override in a derived class
// takes no part.
StatisticHandler::~StatisticHandler() { clear(); }

FLSysObject* StatisticHandler::methodCall(const std::string& name, ArgList* arguments) {
  if (!isOk()) return nullptr;
  if (auto answer = runCommand<StatisticHandler>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

void StatisticHandler::display(OutputChannel& channel) {
  channel << "This is a normal StatisticHandler. \n" << "There are no further informations." << std::endl;
}

void StatisticHandler::print(OutputChannel& channel) const { channel << "aStatisticHandler"; }

int StatisticHandler::isA(const std::string& className) const {
  return className == "StatisticHandler" || FLSysObject::isA(className);
}

void StatisticHandler::internalInsert(std::string* line, Topic topic) {
  auto it = topics.lookup(topic);
  // A topic without a list yet gives null here, and its first line creates the list. Lines are
  // appended, so a topic shows them in the order of filing.
  leda_list<std::string*>* lines = it ? topics.inf(it) : nullptr;
  if (!lines) {
    lines = new leda_list<std::string*>;
    topics.insert(topic, lines);
  }
  lines->append(line);
}

void StatisticHandler::insert(const char* text, Topic topic) { internalInsert(new std::string(text ? text : ""), topic); }

void StatisticHandler::insert(const std::string& text, Topic topic) { internalInsert(new std::string(text), topic); }

// A null pointer is filed as an empty line, as in the char pointer version.
void StatisticHandler::insert(std::string* text, Topic topic) {
  internalInsert(new std::string(text ? *text : std::string()), topic);
}

void StatisticHandler::clear() {
  for (auto it : topics.items()) {
    leda_list<std::string*>* lines = topics.inf(it);
    // The strings go before the list that points at them. The entries still hold the deleted lists
    // until topics.clear() below drops them, after which new lines can be filed again.
    for (std::string* line : *lines) delete line;
    delete lines;
  }
  topics.clear();
}

void StatisticHandler::show() {
  for (auto it : topics.items()) {
    for (std::string* line : *topics.inf(it)) statisticChannel << *line << std::endl;
    statisticChannel << std::endl;
  }
}

FLSysObject* StatisticHandler::help() const {
  std::vector<HelpEntry> entries = helpEntries<StatisticHandler>(commands);
  writeHelp(helpChannel, {.className = "StatisticHandler", .entries = entries});
  return const_cast<StatisticHandler*>(this);
}

}  // namespace tarno
