// The document configuration's access layer under a second class name.
#pragma once

#include <span>
#include <string>

#include "runtime/Meta.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {

class DOMOMAccess : public XMLOMAccess {
 public:
  explicit DOMOMAccess(OM* om);
  ~DOMOMAccess() override;

  static constexpr const char* shellClassName = "DOMOMAccess";
  static std::span<const Command<FLSysObject>> classCommands();

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
};

using DOMOMAccessMeta = Meta<DOMOMAccess>;

}  // namespace tarno
