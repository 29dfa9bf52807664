// The parser object of the XML configuration: an FParser whose driver runs
// the Wexa grammar over the Wexa scanner.
#pragma once

#include "language/parser/FParser.h"

namespace tarno {

class WexaParser : public FParser {
 public:
  InternalFParser* giveInternalParser(std::istream& in) override;
};

}  // namespace tarno
