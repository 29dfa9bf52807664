/*
 * Maps one DTD through a new access layer over a new object base and prints the result as F-Logic,
 * lending the shared debug channel the caller's stream while the dump runs.
 */
#include "xml/documents/DTDMappingDump.h"

#include "access/DumpFormatters.h"
#include "objectbase/MainMemOM.h"
#include "runtime/FLSysOStream.h"
#include "runtime/ManagedRef.h"
#include "runtime/OutputChannel.h"
#include "xml/web/WebOMAccess.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {

void dumpDTDMapping(DTDConfiguration configuration, const std::string& file, const std::string& prefix,
                    std::ostream& out) {
  installDumpFormatters();
  ManagedRef<MainMemOM> om = ManagedRef<MainMemOM>::adopt(new MainMemOM());
  ManagedRef<WebOMAccess> layer = ManagedRef<WebOMAccess>::adopt(
      configuration == DTDConfiguration::Web ? new WebOMAccess(om.get()) : new XMLOMAccess(om.get()));
  // Without a prefix the object stays nilsym, which the mapping takes as none.
  InternalName prefixObject = InternalName::nilsym;
  if (!prefix.empty()) {
    std::string name = prefix;
    prefixObject = layer->mapStringToObj(name, InternalName::FunctionSym);
  }
  std::string dtdFile = file;
  layer->DTDParsing(InternalName(), dtdFile, prefixObject);

  // The dump is written on the debug channel: lend it `out` meanwhile.
  const bool hadStream = debugChannel.giveCurrentStream() != nullptr;
  auto* stream = new FLSysOStreamImpl<std::ostream>(out, 0);
  debugChannel.setStream(stream);
  MemoryManager::release(stream);
  om->dump(FLogicOutput);
  // `hadStream` was read before the stream was lent: an earlier stream is put back, and otherwise
  // the channel lets go of `out`, which may end with the caller.
  if (hadStream)
    debugChannel.resetStream();
  else
    debugChannel.releaseStreams();
}

}  // namespace tarno
