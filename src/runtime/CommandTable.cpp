// The argument checks of command tables.
#include "runtime/CommandTable.h"

#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"

namespace tarno {

std::string CommandCall::string(std::size_t index) const {
  return static_cast<FLSysString*>(checked[index])->giveString();
}

int CommandCall::integer(std::size_t index) const { return static_cast<int>(*static_cast<FLSysInteger*>(checked[index])); }

bool CommandCall::check(const ArgCheck& check) {
  switch (check.kind) {
    case ArgCheck::Free: return true;
    case ArgCheck::Quiet: return noArguments(arguments);
    case ArgCheck::Typed: break;
  }
  // One argument after the other, each reported where it fails, then the
  // count: as FLSysObject::checkParams does for a fixed number of classes.
  ArgItem position = nullptr;
  for (std::size_t i = 0; i < check.count; ++i) {
    position = !arguments ? nullptr : position ? arguments->succ(position) : arguments->first();
    if (!receiver.checkParam(arguments, position, check.classes[i], checked[i])) return false;
  }
  return receiver.checkParams(arguments, position) != 0;
}

}  // namespace tarno
