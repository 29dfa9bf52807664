/*
 * Registers a factory that turns an output mode into a new formatter over the given base, and
 * answers null for an unknown mode.
 */
#include "access/DumpFormatters.h"

#include "access/FLDumpFormatter.h"
#include "access/XMLDumpFormatter.h"
#include "objectbase/OM.h"

namespace tarno {

namespace {

DumpFormatter* makeFormatter(int mode, OM* base) {
  switch (mode) {
    case FLogicOutput:
      return new FLDumpFormatter(base);
    case XMLOutput:
      return new XMLDumpFormatter(base);
    default:
      return nullptr;
  }
}

}  // namespace

void installDumpFormatters() { setDumpFormatterMaker(makeFormatter); }

}  // namespace tarno
