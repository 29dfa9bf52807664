// How the built-in predicates read and compute numbers, on top of the access
// layer's number syntax and number rule (access/Numbers.h): the text a
// conversion reads as a number, and the table of arithmetic atoms.
#pragma once

#include <string_view>

#include "access/Numbers.h"
#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

// An integer or a float identifier.
inline bool isNumber(const InternalName& x) {
  return x.getType() == InternalName::IntegerValue || x.getType() == InternalName::FloatValue;
}
// The exact value of a number identifier; 0 for anything else.
inline double numberValue(const InternalName& x) {
  double value = 0;
  numericValue(x, value);
  return value;
}

// The number at the start of a text as the conversions read it: blanks and
// one "#" may come first, then the longest prefix in decimal syntax (sign,
// digits, point, digits, exponent). Words such as "inf" or "nan" and hex
// texts ("0x1A") are no numbers; "12abc" reads as 12. False when there is
// no number.
bool readLeadingNumber(std::string_view text, double& value);

// The outcome of an arithmetic atom a op b = c.
enum class ArithmeticOutcome { Holds, Fails, DivisionByZero };

// Solves a op b = c for the operator codes 100 to 104. values holds a, b and
// c; freePosition is the one free position (0 to 2) or -1 when all three are
// bound. With a free position, Holds comes with its value (by the number
// rule) in result; without, Holds says the equation is true. A divisor 0 of
// "/" or "div" is DivisionByZero whatever else is free; a free position
// without one finite value fails.
ArithmeticOutcome solveArithmetic(MethodType op, const double values[3], int freePosition, InternalName& result);

}  // namespace tarno
