// The readable listing of a DTD model: every element declaration with its
// content kind, sub-elements, attributes and subclasses. The DTD mapping
// writes it while debugging, and the dtd_dump tool prints it.
#pragma once

#include <ostream>

namespace tarno {

class InternalDTD;

void writeDTDListing(std::ostream& out, const InternalDTD& dtd);

}  // namespace tarno
