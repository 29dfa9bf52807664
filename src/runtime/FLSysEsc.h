// The escape result lives beside the symbol it is built on.
#pragma once

#include "runtime/FLSysSymbol.h"
