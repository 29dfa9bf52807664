/*
 * Keeps one process-wide maker function; without a maker or an access layer, makePrinter() yields
 * null.
 */
#include "evaluation/PPProtocol.h"

namespace tarno {

namespace {
PrinterMaker installedMaker = nullptr;
}  // namespace

void setPrinterMaker(PrinterMaker maker) { installedMaker = maker; }

PPProtocol* makePrinter(OMAccess* access) { return installedMaker && access ? installedMaker(access) : nullptr; }

}  // namespace tarno
