// The row protocol has no state of its own.
#include "objectbase/Iterator.h"

namespace tarno {

Iterator::~Iterator() = default;

}  // namespace tarno
