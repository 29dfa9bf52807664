// The F-Logic parser object: its driver runs the F-Logic grammar.
#include "language/parser/FLogicParser.h"

#include "language/parser/InternalFLogicParser.h"

namespace tarno {

InternalFParser* FLogicParser::giveInternalParser(std::istream& in) { return new InternalFLogicParser(in); }

}  // namespace tarno
