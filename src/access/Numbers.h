// Numbers as the access layer reads and makes them: decimal syntax only
// (no blanks, "inf", "nan" or hex), computed as double, and turned into an
// identifier by one rule: an integral value within 32 bits is that integer,
// any other finite value the nearest 32-bit float.
#pragma once

#include <cstddef>
#include <string>

#include "language/vocabulary/InternalName.h"

namespace tarno {

// The length of the longest prefix of text[start..] in decimal syntax
// (sign, digits, point, digits, exponent) and its value; 0 when there is none.
std::size_t decimalPrefix(const std::string& text, std::size_t start, double& value);

// The value of an integer or float identifier; false for anything else.
bool numericValue(const InternalName& x, double& value);

// The identifier of a computed value; false (and the undefined identifier)
// for a value that is not finite as a 32-bit float.
bool numberName(double value, InternalName& number);

}  // namespace tarno
