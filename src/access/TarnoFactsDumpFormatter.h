// The F-Logic facts writer with the arrows of the XML configuration, where a
// single value reads "=", a set-valued attribute "->" and a signature "=>".
// Kinds that configuration has no arrow for are marked in the text.
#pragma once

#include "access/FLDumpFormatter.h"

namespace tarno {

class TarnoFactsDumpFormatter : public FLDumpFormatter {
 public:
  TarnoFactsDumpFormatter() = default;
  explicit TarnoFactsDumpFormatter(OM* base) : FLDumpFormatter(base) {}

  std::string printArrow(MethodType k) override;
};

}  // namespace tarno
