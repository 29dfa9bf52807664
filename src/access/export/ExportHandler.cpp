// The run of one export and the handling of its target file.
#include "access/export/ExportHandler.h"

#include "access/OMAccess.h"
#include "access/export/ExportFile.h"
#include "objectbase/DumpFormatter.h"
#include "shell/runtime/ErrorHandler.h"
#include "shell/runtime/FLSysOStream.h"
#include "shell/runtime/MemoryManager.h"
#include "shell/runtime/OutputChannel.h"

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
  ExportFile* file = nullptr;
  bool hadStream = false;
  if (toFile) {
    // Refused before anything is written: the channel keeps its stream.
    std::unique_ptr<ExportFile> opened = ExportFile::open(details.fileName);
    if (!opened) {
      reportCantWrite(details.fileName);
      return;
    }
    file = opened.get();
    hadStream = debugChannel.giveCurrentStream() != nullptr;
    auto* stream = new FLSysOStreamImpl<ExportFile>(opened.release(), 1);
    debugChannel.setStream(stream);
    MemoryManager::release(stream);
  }

  prepare(details);
  exportDoIt(details);
  finish(details);

  if (toFile) {
    // A write error that shows only now (a full disk) is reported too.
    const bool written = file->close();
    if (hadStream)
      debugChannel.resetStream();
    else
      debugChannel.releaseStreams();
    if (!written) reportCantWrite(details.fileName);
  }
}

}  // namespace tarno
