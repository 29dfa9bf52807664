// A stored piece of statement text, one statement per line, that runs on
// demand ("doIt"), and its class object. Set-valued assignments to sys make
// blocks; so does "new" of the class object registered as "classBlock".
#pragma once

#include <span>
#include <string>

#include "runtime/CommandTable.h"
#include "runtime/FLSysObject.h"
#include "runtime/Meta.h"

namespace tarno {

class FLSysInterpreter;

class Block : public FLSysObject {
 public:
  Block(FLSysInterpreter* interpreter, const std::string& text);
  ~Block() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  virtual FLSysObject* help();
  virtual FLSysObject* doIt(ArgList* arguments);

  const std::string& giveText() const { return text; }

  static constexpr const char* shellClassName = "Block";
  // "new@(FLSysInterpreter, string)": a block that runs the text through the interpreter.
  static std::span<const Command<FLSysObject>> classCommands();

 private:
  static const Command<Block> commands[];

  FLSysInterpreter* interpreter;
  std::string text;
};

using BlockMeta = Meta<Block>;

}  // namespace tarno
