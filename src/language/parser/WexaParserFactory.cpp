// The factory of the XML configuration hands out Wexa parser objects.
#include "language/parser/FParserFactory.h"
#include "language/parser/WexaParser.h"

namespace tarno {

FParser* WexaParserFactory::giveParser() { return new WexaParser(); }

}  // namespace tarno
