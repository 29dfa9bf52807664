// The sets of identifiers an object base keeps: the members of each set
// frame and the related identifiers of its inverse tables. Nearly all hold
// one element, which then lies in the set itself.
#pragma once

#include "language/vocabulary/InternalName.h"
#include "platform/CompactSet.h"

namespace tarno {

using NameSet = CompactSet<InternalName>;
static_assert(sizeof(NameSet) == 16, "a set of identifiers is two words");

}  // namespace tarno
