/*
 * Changes only the identity of XMLOMAccess: the printed text, the class commands and isA, which
 * answers 1 for the new name and leaves other names to the base.
 */
#include "xml/web/DOMOMAccess.h"

#include "access/OMAccessMeta.h"
#include "objectbase/OM.h"
#include "runtime/OutputChannel.h"

namespace tarno {

DOMOMAccess::DOMOMAccess(OM* om) : XMLOMAccess(om) {}

DOMOMAccess::~DOMOMAccess() = default;

void DOMOMAccess::print(OutputChannel& channel) const { channel << "aDOMOMAccess"; }

int DOMOMAccess::isA(const std::string& className) const {
  return className == "DOMOMAccess" ? 1 : XMLOMAccess::isA(className);
}

std::span<const Command<FLSysObject>> DOMOMAccess::classCommands() { return accessLayerClassCommands<DOMOMAccess>(); }

}  // namespace tarno
