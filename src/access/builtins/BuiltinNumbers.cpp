// Numbers of the built-ins: the leading number of a text and the table of
// arithmetic atoms.
#include "access/builtins/BuiltinNumbers.h"

#include <cmath>
#include <string>

namespace tarno {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

double quotient(MethodType op, double a, double b) {
  double q = a / b;
  return op == MtIntDiv ? std::trunc(q) : q;
}

}  // namespace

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
  return decimalPrefix(std::string(text), 0, value) > 0;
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
  if (!numberName(r, number)) return ArithmeticOutcome::Fails;
  if (freePosition >= 0) {
    result = number;
    return ArithmeticOutcome::Holds;
  }
  return numberValue(number) == c ? ArithmeticOutcome::Holds : ArithmeticOutcome::Fails;
}

}  // namespace tarno
