// The document configuration's access layer as an object, its fetch, its
// exports and its class object.
#include "xml/web/XMLOMAccess.h"

#include "access/OMAccessMeta.h"
#include "access/export/TarnoExportHandler.h"
#include "access/export/TarnoFactsExportHandler.h"
#include "objectbase/OM.h"
#include "runtime/ManagedRef.h"
#include "runtime/OutputChannel.h"
#include "xml/web/FileInfo.h"

namespace tarno {

XMLOMAccess::XMLOMAccess(OM* om) : WebOMAccess(om) {}

XMLOMAccess::~XMLOMAccess() = default;

void XMLOMAccess::print(OutputChannel& channel) const { channel << "aXMLOMAccess"; }

int XMLOMAccess::isA(const std::string& className) const {
  return className == "XMLOMAccess" ? 1 : WebOMAccess::isA(className);
}

// textNodes is emptied along with the object base, so no entry made before the clear outlives the
// objects it was made with.
int XMLOMAccess::clear() {
  textNodes.clear();
  return WebOMAccess::clear();
}

// ---------------------------------------------------------------------------
// Fetching

int XMLOMAccess::accessWeb(const InternalName& url, const ParseModeSpec& spec, const InternalName& doc) {
  FileInfo info;
  // An answer of 0 or 1 is final, with any error facts already inserted; only -1 goes on, with the
  // document in info's file.
  if (const int ended = fetchDocument(url, doc, info); ended >= 0) return ended;
  // No metadata facts: the document's class, then the parse or the DTD
  // mapping.
  InternalName docClass;
  // Differs from the base layer's table: XML documents come as mode 6 here, not 5. With other
  // modes, such as 0 or 3, the document is fetched and recorded, but gets no class and no parse.
  switch (spec.mode) {
    case 1: docClass = webdocClass; break;
    case 2: docClass = dtddocClass; break;
    case 6: docClass = xmldocClass; break;
    default: break;
  }
  // storeDocument sends mode 2 to DTDParsing, and modes 1 and 6 to the parser handler through
  // runParse.
  if (docClass != InternalName()) storeDocument(doc, docClass, spec, info);
  if (traceWeb) debugChannel << " done " << std::endl;
  return 1;
}

// ---------------------------------------------------------------------------
// Exports

void XMLOMAccess::exportOM(OutputMode mode, const std::string& fileName, const std::string& rootName,
                           const std::string& idText, const std::string& object) {
  ManagedRef<ExportHandler> handler;
  // Two modes share each handler, so runExport is given the mode as well to tell them apart. Any
  // other mode returns without output or a report.
  if (mode == FLogicOutput || mode == SignatureOutput)
    handler = ManagedRef<ExportHandler>::adopt(new TarnoFactsExportHandler(this));
  else if (mode == XMLOutput || mode == ElementOutput)
    handler = ManagedRef<ExportHandler>::adopt(new TarnoExportHandler(this));
  else
    return;
  // The local handler reference stays in scope for the whole call, so the handler lives until the
  // export has ended.
  runExport(*handler, mode, fileName, rootName, idText, object);
}

// ---------------------------------------------------------------------------
// The class object

std::span<const Command<FLSysObject>> XMLOMAccess::classCommands() { return accessLayerClassCommands<XMLOMAccess>(); }

}  // namespace tarno
