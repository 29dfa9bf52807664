// The Wexa parser object: its driver runs the Wexa grammar.
#include "language/WexaParser.h"

#include "language/InternalWexaParser.h"

namespace tarno {

InternalFParser* WexaParser::giveInternalParser(std::istream& in) { return new InternalWexaParser(in); }

}  // namespace tarno
