// The parser library's headers, in the order they need: its generated
// configuration first (without it the library's headers ask for <new.h>).
#pragma once

// clang-format off
#include <OpenSP/config.h>
#ifdef TARNO_OPENSP_COMPAT
// Made by the build for Clang (see src/xml/CMakeLists.txt); their include
// guards keep the library's own copies out.
#include "opensp_compat/Ptr.h"
#include "opensp_compat/IList.h"
#include "opensp_compat/IListIter.h"
#endif
#include <OpenSP/CmdLineApp.h>
#include <OpenSP/EntityApp.h>
#include <OpenSP/ParserApp.h>
#include <OpenSP/ErrorCountEventHandler.h>
#include <OpenSP/Event.h>
#include <OpenSP/Attribute.h>
#include <OpenSP/Entity.h>
#include <OpenSP/ExternalId.h>
#include <OpenSP/Notation.h>
#include <OpenSP/LinkProcess.h>
#include <OpenSP/OutputCharStream.h>
#include <OpenSP/Message.h>
#include <OpenSP/MessageModule.h>
#include <OpenSP/MessageArg.h>
#include <OpenSP/ErrnoMessageArg.h>
#include <OpenSP/SgmlParser.h>
#include <OpenSP/ExtendEntityManager.h>
#include <OpenSP/PosixStorage.h>
#include <OpenSP/LiteralStorage.h>
#include <OpenSP/SOEntityCatalog.h>
#include <OpenSP/StringC.h>
#include <OpenSP/Text.h>
// clang-format on
