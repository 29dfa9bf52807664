// The object base contract; it holds no data of its own.
#include "objectbase/OM.h"

namespace tarno {

OM::~OM() = default;

}  // namespace tarno
