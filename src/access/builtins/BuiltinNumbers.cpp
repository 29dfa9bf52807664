// Numbers of the built-ins: exact values, the number rule, the decimal
// syntax of the conversions and the table of arithmetic atoms.
#include "access/builtins/BuiltinNumbers.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace tarno {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::size_t digitsFrom(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return end - at;
}

// Numbers are read the same way whatever locale a library has set.
locale_t classicLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

double quotient(MethodType op, double a, double b) {
  double q = a / b;
  return op == MtIntDiv ? std::trunc(q) : q;
}

}  // namespace

bool isNumber(const InternalName& x) {
  return x.getType() == InternalName::IntegerValue || x.getType() == InternalName::FloatValue;
}

double numberValue(const InternalName& x) {
  if (x.getType() == InternalName::IntegerValue) return x.getKey();
  if (x.getType() == InternalName::FloatValue) return std::bit_cast<float>(static_cast<std::int32_t>(x.getKey()));
  return 0;
}

bool numberFromValue(double value, InternalName& out) {
  if (!std::isfinite(value)) return false;
  if (std::trunc(value) == value && std::fabs(value) < 2147483648.0) {
    out = InternalName(static_cast<int>(value), InternalName::IntegerValue, 0);
    return true;
  }
  float nearest = static_cast<float>(value);
  if (!std::isfinite(nearest)) return false;
  out = InternalName(std::bit_cast<std::int32_t>(nearest), InternalName::FloatValue, 0);
  return true;
}

std::size_t decimalPrefixLength(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t whole = digitsFrom(text, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = digitsFrom(text, at + 1);
    if (whole + fraction > 0) at += 1 + fraction;
  }
  if (whole + fraction == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    std::size_t digits = digitsFrom(text, exponent);
    if (digits > 0) at = exponent + digits;
  }
  return at;
}

bool readLeadingNumber(std::string_view text, double& value) {
  std::size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  if (at < text.size() && text[at] == '#') {
    ++at;
    while (at < text.size() && isBlank(text[at])) ++at;
  }
  text.remove_prefix(at);
  // A hex text is no number, though its "0" would be a decimal prefix.
  std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) return false;
  std::size_t length = decimalPrefixLength(text);
  if (length == 0) return false;
  std::string prefix(text.substr(0, length));
  value = strtod_l(prefix.c_str(), nullptr, classicLocale());
  return true;
}

ArithmeticOutcome solveArithmetic(MethodType op, const double values[3], int freePosition, InternalName& result) {
  double a = values[0], b = values[1], c = values[2];
  bool division = op == MtDivide || op == MtIntDiv;
  if (op < MtPlus || op > MtDivide) return ArithmeticOutcome::Fails;
  if (division && freePosition != 1 && b == 0) return ArithmeticOutcome::DivisionByZero;

  double r = 0;
  switch (freePosition) {
    case 0:  // X op b = c
      switch (op) {
        case MtPlus: r = c - b; break;
        case MtMinus: r = c + b; break;
        case MtTimes: r = c / b; break;
        default: r = c * b; break;
      }
      break;
    case 1:  // a op X = c
      switch (op) {
        case MtPlus: r = c - a; break;
        case MtMinus: r = a - c; break;
        case MtTimes: r = c / a; break;
        default: r = a / c; break;
      }
      break;
    default:  // a op b = X, or the test a op b = c
      switch (op) {
        case MtPlus: r = a + b; break;
        case MtMinus: r = a - b; break;
        case MtTimes: r = a * b; break;
        default: r = quotient(op, a, b); break;
      }
      break;
  }
  InternalName number;
  if (!numberFromValue(r, number)) return ArithmeticOutcome::Fails;
  if (freePosition >= 0) {
    result = number;
    return ArithmeticOutcome::Holds;
  }
  return numberValue(number) == c ? ArithmeticOutcome::Holds : ArithmeticOutcome::Fails;
}

}  // namespace tarno
