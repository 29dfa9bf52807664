// The document configuration's DTD mapping: attributes signed with the
// attribute arrows, text under text(), subclass declarations as subclass
// links (the table `xmlDTDMapping`).
#include "xml/documents/DTDMapper.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {

void XMLOMAccess::DTDParsing(const InternalName&, std::string& file, const InternalName& prefix) {
  DTDMapper::mapFile(*this, file, prefix, xmlDTDMapping);
}

}  // namespace tarno
