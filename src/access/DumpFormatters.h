// Gives the object base its concrete dump formatters: F-Logic facts for the
// "flogic" dumps and XML for the "xml" dumps.
#pragma once

namespace tarno {

void installDumpFormatters();

}  // namespace tarno
