// The base of every export: one handler per export writes the object base,
// or part of it, through its formatter, onto debugChannel or into a file.
// From construction to destruction its formatter is the object base's
// current one; afterwards the formatter that was current before is back.
#pragma once

#include "access/export/ExportDetails.h"
#include "language/vocabulary/InternalName.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class DumpFormatter;
class OMAccess;

class ExportHandler : public FLSysObject {
 public:
  // The access layer is borrowed, not locked.
  explicit ExportHandler(OMAccess* access);
  ~ExportHandler() override;
  ExportHandler(const ExportHandler&) = delete;
  ExportHandler& operator=(const ExportHandler&) = delete;

  // One export: with a file name debugChannel writes into that file for
  // prepare, exportDoIt and finish and is given back afterwards.
  virtual void exportOM(ExportDetails& details);
  virtual void exportDoIt(ExportDetails& details) = 0;
  // Writes one object; usable without a preceding export.
  virtual void outputObject(const InternalName& x, OutputMode mode) = 0;
  virtual void prepare(ExportDetails& details) = 0;
  virtual void finish(ExportDetails& details) = 0;

  DumpFormatter* giveFormatter() const { return formatter; }

 protected:
  // Takes over the caller's reference to the formatter and makes it the
  // object base's current one; a formatter installed before is released.
  void installFormatter(DumpFormatter* made);

  OMAccess* access;
  DumpFormatter* formatter = nullptr;

 private:
  DumpFormatter* previousFormatter = nullptr;
};

}  // namespace tarno
