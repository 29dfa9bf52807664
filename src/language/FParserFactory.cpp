// Factories of the F-Logic parser objects.
#include "language/FParserFactory.h"

#include "language/FLogicParser.h"

namespace tarno {

FParser* FParserFactory::giveParser() { return new FLogicParser(); }

FParser* FLogicParserFactory::giveParser() { return new FLogicParser(); }

}  // namespace tarno
