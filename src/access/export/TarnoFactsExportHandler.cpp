/*
 * Reuses the F-Logic export as inherited; the constructor installs a different dump formatter and
 * nothing else is overridden.
 */
#include "access/export/TarnoFactsExportHandler.h"

#include "access/OMAccess.h"
#include "access/TarnoFactsDumpFormatter.h"

namespace tarno {

TarnoFactsExportHandler::TarnoFactsExportHandler(OMAccess* access) : FLExportHandler(access) {
  installFormatter(new TarnoFactsDumpFormatter(access ? access->giveOM() : nullptr));
}

}  // namespace tarno
