// The class object of a system class (registered in sys as e.g. "classBlock"):
// it prints as the class's shell name, is a "<name>Meta", and answers the
// class's own commands (usually "new") from a command table, the rest as
// every system object does. A class T gives it
//
//   static constexpr const char* shellClassName = "Block";
//   static std::span<const Command<FLSysObject>> classCommands();
//
// and declares its class object beside itself: using BlockMeta = Meta<Block>;
#pragma once

#include <span>
#include <string>

#include "runtime/CommandTable.h"
#include "runtime/FLSysObject.h"
#include "runtime/OutputChannel.h"

namespace tarno {

template <class T>
class Meta : public FLSysObject {
 public:
  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override {
    if (auto answer = runCommand<FLSysObject>(T::classCommands(), *this, name, arguments)) return *answer;
    return FLSysObject::methodCall(name, arguments);
  }
  void print(OutputChannel& channel) const override { channel << T::shellClassName; }
  int isA(const std::string& className) const override {
    return className == std::string(T::shellClassName) + "Meta" ? 1 : FLSysObject::isA(className);
  }
};

}  // namespace tarno
