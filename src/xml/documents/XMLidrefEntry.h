// One referenced id of an IDREF attribute met while a document is stored: the
// references are resolved once the whole document is stored, and the element
// with that ID is stored as host[method arrowType element]. A plain record:
// a document holds hundreds of thousands of them for a moment.
#pragma once

#include <string>

#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

struct XMLidrefEntry {
  InternalName host;
  InternalName method;
  MethodType arrowType;
  std::string id;
};

}  // namespace tarno
