// Arrows of the XML configuration for the F-Logic facts writer.
#include "access/TarnoFactsDumpFormatter.h"

namespace tarno {

std::string TarnoFactsDumpFormatter::printArrow(MethodType k) {
  switch (k) {
    case MtFunc: return " = ";
    case MtAttr: return " -> ";
    case MtSetInherit:
    case MtAttrInherit: return " *-> ";
    case MtSetSig:
    case MtAttrSig: return " => ";
    case MtSet:
    case MtFuncInherit:
    case MtFuncSig: return " NOT IMPLEMENTED ";
    default: return "";
  }
}

}  // namespace tarno
