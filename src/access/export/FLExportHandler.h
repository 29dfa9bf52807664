// Exports the object base as F-Logic facts (mode 1) or its signatures
// (mode 3), guided by the signatures: class facts only for classes that take
// part in signatures, data values only where a class of the object declares
// a signature for them, and no predicate facts.
#pragma once

#include "access/export/ExportHandler.h"

namespace tarno {

class FLExportHandler : public ExportHandler {
 public:
  explicit FLExportHandler(OMAccess* access);

  void exportDoIt(ExportDetails& details) override;
  void outputObject(const InternalName& x, OutputMode mode) override;
  // Nothing comes before or after the facts.
  void prepare(ExportDetails& details) override;
  void finish(ExportDetails& details) override;
};

}  // namespace tarno
