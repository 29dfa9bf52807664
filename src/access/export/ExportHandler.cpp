// The run of one export and the handling of its target file.
#include "access/export/ExportHandler.h"

#include <optional>

#include "access/OMAccess.h"
#include "objectbase/DumpFormatter.h"
#include "runtime/CancellableListing.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "runtime/OutputFile.h"

namespace tarno {

namespace {

void reportCantWrite(const std::string& name) {
  CentralErrorHandler.Report(
      Error(5, 20, Error::RealError, "Cant Write file", "Can't write to " + name, "ExportHandler::exportOM", ""));
}

OM* baseOf(OMAccess* access) { return access ? access->giveOM() : nullptr; }

}  // namespace

ExportHandler::ExportHandler(OMAccess* access) : access(access) {
  if (OM* om = baseOf(access)) previousFormatter = om->giveDumpFormatter();
}

ExportHandler::~ExportHandler() {
  if (OM* om = baseOf(access)) om->setDumpFormatter(previousFormatter);
  MemoryManager::release(formatter);
}

void ExportHandler::installFormatter(DumpFormatter* made) {
  OM* om = baseOf(access);
  if (om) om->setDumpFormatter(made);
  MemoryManager::release(formatter);
  formatter = made;
}

void ExportHandler::exportOM(ExportDetails& details) {
  const bool toFile = !details.fileName.empty();
  ChannelToFile target(debugChannel);
  // Refused before anything is written: the channel keeps its stream.
  if (toFile && !target.start(details.fileName)) {
    reportCantWrite(details.fileName);
    return;
  }

  // An export shown on the channel is read by the user, who may cut it short.
  std::optional<CancellableListing> listing;
  if (!toFile) listing.emplace(debugChannel);
  prepare(details);
  exportDoIt(details);
  finish(details);
  listing.reset();

  if (!target.finish()) reportCantWrite(details.fileName);
}

}  // namespace tarno
