// The F-Logic export with the arrows of the XML configuration.
#pragma once

#include "access/export/FLExportHandler.h"

namespace tarno {

class TarnoFactsExportHandler : public FLExportHandler {
 public:
  explicit TarnoFactsExportHandler(OMAccess* access);
};

}  // namespace tarno
