// The document dump behind the doc_dump program: one local SGML, XML or HTML
// file stored in a fresh object base as a fetched document is stored, then
// the object base written as F-Logic facts. The golden tables of the
// document store run through it, in the unit tests and through the program.
#pragma once

#include <string>
#include <vector>

namespace tarno {

// Runs one dump for the command line `args` (without the program name):
// the dump on debugChannel, reports and usage errors on errorChannel. The
// ESIS file goes to `scratchDir` (with its trailing "/"). Answers the exit
// status: 0 stored, 2 bad usage or a document that cannot be read.
int docDump(const std::vector<std::string>& args, const std::string& scratchDir);

}  // namespace tarno
