// How the built-in predicates read, compute and make numbers. Values are read
// and computed as double, which holds every stored integer and float exactly;
// a computed value becomes an identifier by the number rule: a whole value
// below 2^31 in magnitude is an integer, anything else the nearest float.
#pragma once

#include <cstddef>
#include <string_view>

#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

// An integer or a float identifier.
bool isNumber(const InternalName& x);
// The exact value of a number identifier; 0 for anything else.
double numberValue(const InternalName& x);
// The number rule. False (and out unchanged) for a value that is no finite
// number or lies beyond the range of a float.
bool numberFromValue(double value, InternalName& out);

// The number at the start of a text as the conversions read it: blanks and
// one "#" may come first, then the longest prefix in decimal syntax (sign,
// digits, point, digits, exponent). Words such as "inf" or "nan" and hex
// texts ("0x1A") are no numbers; "12abc" reads as 12. False when there is no number.
bool readLeadingNumber(std::string_view text, double& value);
// The length of the decimal prefix of text (0 when it starts with none).
std::size_t decimalPrefixLength(std::string_view text);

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
