// The description of one export, filled by whoever starts it and read by the
// export handler.
#pragma once

#include <string>

#include "language/vocabulary/InternalName.h"
#include "objectbase/OM.h"

namespace tarno {

struct ExportDetails {
  OutputMode mode = DebugOutput;
  // Target file; empty: debugChannel with its current stream.
  std::string fileName;
  // Document type, root element and root class of an XML export.
  std::string rootName;
  // "PUBLIC" or "SYSTEM"; filled by the XML prolog.
  std::string idKind;
  // The public or system identifier of the document type.
  std::string idText;
  // The one element of a document export; UndefinedObject when none.
  InternalName object = InternalName::UndefinedObject;
};

}  // namespace tarno
