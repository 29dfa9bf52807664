// The Wexa parser object: its driver runs the Wexa grammar.
#include "language/parser/WexaParser.h"

#include "language/parser/InternalWexaParser.h"

namespace tarno {

InternalFParser* WexaParser::giveInternalParser(std::istream& in) { return new InternalWexaParser(in); }

}  // namespace tarno
