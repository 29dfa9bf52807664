// The tests of this program see the object base with its dump formatters
// installed, as the shell installs them at start.
#include "access/DumpFormatters.h"

namespace {

const bool installed = (tarno::installDumpFormatters(), true);

}  // namespace
