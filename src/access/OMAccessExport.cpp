// Exports of the object base through an export handler. The handlers are
// not in place yet: an export writes nothing.
#include "access/OMAccess.h"

namespace tarno {

void OMAccess::exportOM(OutputMode mode) { exportOM(mode, "", "", "", ""); }

void OMAccess::exportOM(OutputMode, const std::string&, const std::string&, const std::string&,
                        const std::string&) {}

}  // namespace tarno
