// The factory of the XML configuration hands out Wexa parser objects.
#include "language/FParserFactory.h"
#include "language/WexaParser.h"

namespace tarno {

FParser* WexaParserFactory::giveParser() { return new WexaParser(); }

}  // namespace tarno
