// One referenced id of an IDREF attribute met while a document is stored: the
// references are resolved once the whole document is stored, and the element
// with that ID is stored as host[method arrowType element]. A plain record:
// a document holds hundreds of thousands of them for a moment. The id's
// characters live in the character store of the XMLidIndex that made it.
#pragma once

#include <cstdint>

#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

struct XMLidrefEntry {
  InternalName host;
  InternalName method;
  std::uint64_t offset;
  std::uint32_t length;
  MethodType arrowType;
};

}  // namespace tarno
