// What a DTD maps to on its own: the DTD mapped into a fresh object base by a
// fresh access layer, written as the object base's F-Logic dump. The dtd_dump
// tool prints it and the golden tables of the mapping compare it.
#pragma once

#include <ostream>
#include <string>

namespace tarno {

enum class DTDConfiguration { Web, XML };

// Maps `file` as the access layer of `configuration` does for parse@(dtd) or,
// with a non-empty `prefix`, parse@(dtd, prefix), and writes the dump on `out`.
void dumpDTDMapping(DTDConfiguration configuration, const std::string& file, const std::string& prefix,
                    std::ostream& out);

}  // namespace tarno
