// Factories of the F-Logic parser objects.
#include "language/parser/FParserFactory.h"

#include "language/parser/FLogicParser.h"

namespace tarno {

FParser* FParserFactory::giveParser() { return new FLogicParser(); }

FParser* FLogicParserFactory::giveParser() { return new FLogicParser(); }

}  // namespace tarno
