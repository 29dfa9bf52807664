// The parser object of the plain F-Logic syntax: an FParser whose driver is
// the generated F-Logic grammar over the F-Logic scanner.
#pragma once

#include "language/parser/FParser.h"

namespace tarno {

class FLogicParser : public FParser {
 public:
  InternalFParser* giveInternalParser(std::istream& in) override;
};

}  // namespace tarno
