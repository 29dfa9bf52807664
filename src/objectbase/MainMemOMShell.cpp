// The object base as a system object of the shell: its commands, help,
// display and class-name test.
//
// Not built yet: methodCall and help are STUBs (no commands of their own).
#include "objectbase/MainMemOM.h"
#include "shell/OutputChannel.h"

namespace tarno {

// STUB: the store's own commands are not built yet; only the generic ones answer.
FLSysObject* MainMemOM::methodCall(const std::string& name, ArgList* arguments) {
  return FLSysObject::methodCall(name, arguments);
}

void MainMemOM::display(OutputChannel& channel) {
  channel << "This is an ObjectManager. \n" << "Display the contents with the dump command." << "\n";
}

int MainMemOM::isA(const std::string& className) const {
  return className == "OM" ? 1 : FLSysObject::isA(className);
}

// STUB: the help text is not built yet.
FLSysObject* MainMemOM::help() const { return const_cast<MainMemOM*>(this); }

}  // namespace tarno
