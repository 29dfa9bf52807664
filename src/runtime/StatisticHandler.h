// Collects lines of statistics (mostly timing lines of the engine's steps)
// under numbered topics and shows them on statisticChannel on request.
#pragma once

#include <string>

#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/FLSysObject.h"
#include "runtime/Meta.h"

namespace tarno {

// Every writer in the system files under topic 0.
using Topic = int;

class StatisticHandler : public FLSysObject {
 public:
  StatisticHandler();
  ~StatisticHandler() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  // Takes ownership of `line`.
  virtual void internalInsert(std::string* line, Topic topic);
  // These file a copy; the caller keeps its text.
  virtual void insert(const char* text, Topic topic);
  virtual void insert(const std::string& text, Topic topic);
  virtual void insert(std::string* text, Topic topic);
  virtual void clear();
  virtual void show();
  virtual FLSysObject* help() const;

  static constexpr const char* shellClassName = "StatisticHandler";
  // "new": a fresh StatisticHandler (no arguments).
  static std::span<const Command<FLSysObject>> classCommands();

 private:
  static const Command<StatisticHandler> commands[];

  leda_dictionary<Topic, leda_list<std::string*>*> topics;
};

using StatisticHandlerMeta = Meta<StatisticHandler>;

extern StatisticHandler& CentralStatistic;

}  // namespace tarno
