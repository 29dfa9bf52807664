// The document configuration's DTD mapping: for now the web configuration's.
#include "xml/web/XMLOMAccess.h"

namespace tarno {

void XMLOMAccess::DTDParsing(const InternalName& doc, std::string& file, const InternalName& prefix) {
  WebOMAccess::DTDParsing(doc, file, prefix);
}

}  // namespace tarno
