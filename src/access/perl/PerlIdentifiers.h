// How identifiers travel into the embedded interpreter and Perl values come
// back as identifiers. Both directions treat values as data: nothing here is
// ever parsed as Perl code.
#pragma once

#include <string_view>

#include "language/vocabulary/InternalName.h"

namespace tarno {

class OMAccess;
class wPerlScalar;

// The Perl value of an identifier: an integer as that number, a float as the
// number its printed form (without "#") reads as, a string as its content,
// any other object as its printed name.
wPerlScalar perlValueOf(OMAccess& access, const InternalName& x);

// The identifier of a Perl value's text: an integer when the text is the
// decimal form of a 32-bit integer, a float when it is the printed form of a
// single-precision float, else the string whose content is exactly the text.
InternalName identifierOfPerlText(OMAccess& access, std::string_view text);
InternalName identifierOfPerlValue(OMAccess& access, const wPerlScalar& value);

}  // namespace tarno
