// Arrows of the XML configuration for the F-Logic facts writer.
#include "access/TarnoFactsDumpFormatter.h"

namespace tarno {

std::string TarnoFactsDumpFormatter::printArrow(MethodType k) {
  const ArrowText* arrow = arrowText(k);
  return arrow ? std::string(" ") + arrow->tarnoFact + " " : std::string();
}

}  // namespace tarno
