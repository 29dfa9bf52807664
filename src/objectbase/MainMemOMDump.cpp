// Frame printing and dumps of the whole store through a dump formatter.
//
// Not built yet: the operations below marked STUB write nothing.
#include <iostream>

#include "objectbase/MainMemOM.h"

namespace tarno {

// STUB: dumps are not built yet.
void MainMemOM::dump(OutputMode mode) { dump(mode, "", "", ""); }

// STUB: see dump.
void MainMemOM::dump(OutputMode, const std::string&, const std::string&) {}

// STUB: see dump.
void MainMemOM::dump(OutputMode, const std::string&, const std::string&, const std::string&) {}

// STUB: see dump.
void MainMemOM::dumpFramewise(OutputMode) {}

// STUB: see dump.
void MainMemOM::dumpDebug() {}

// STUB: see dump.
int MainMemOM::printSFrame(OutputChannel&, std::string&, std::string&, const InternalName&) { return 0; }

// STUB: see dump.
void MainMemOM::printOFrame(const InternalName&, MainMemObjFrame*) {}

// STUB: see dump.
void MainMemOM::printOFrameSlot(const InternalName&, const InternalName&, OutputChannel&, MethodType) {}

// STUB: see dump.
void MainMemOM::printPredFrame(const InternalName&, MainMemPredFrame*) {}

// STUB: see dump.
void MainMemOM::outputMethodResults(const InternalName&, const InternalName&, MethodType, int) {}

// STUB: see dump.
FLSysObject* MainMemOM::showFrame(std::string, int) { return this; }

void MainMemOM::showEquiv(std::string) { std::cout << "MainMemOM::showEquiv not implemented yet"; }

}  // namespace tarno
