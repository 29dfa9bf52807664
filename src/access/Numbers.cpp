// Decimal texts and computed values as identifiers.
#include "access/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tarno {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(const std::string& text, std::size_t i, std::size_t& count) {
  count = 0;
  while (i < text.size() && isDigit(text[i])) {
    ++i;
    ++count;
  }
  return i;
}

}  // namespace

std::size_t decimalPrefix(const std::string& text, std::size_t start, double& value) {
  std::size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t mantissa = i;
  std::size_t whole = 0, fraction = 0;
  i = skipDigits(text, i, whole);
  if (i < text.size() && text[i] == '.') i = skipDigits(text, i + 1, fraction);
  // At least one digit must stand before or after the point: "5." and ".5" pass, while "-." does
  // not and leaves value untouched.
  if (whole + fraction == 0) return 0;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t exponent = 0;
    j = skipDigits(text, j, exponent);
    // An e without digits stays outside the prefix: "12e+" has length 2 and value 12.
    if (exponent > 0) end = j;
  }
  // from_chars reads the C locale's syntax whatever the process locale is;
  // it takes no leading plus.
  const char* first = text.data() + (text[start] == '+' ? mantissa : start);
  auto [last, error] = std::from_chars(first, text.data() + end, value);
  (void)last;
  // On a range error from_chars leaves value unmodified, so the result is made here: 1e999 gives
  // HUGE_VAL and 1e-999 gives 0. The test e < end also rules out npos and an e past the prefix.
  if (error == std::errc::result_out_of_range) {
    // Too large a magnitude overflows; too small a one is zero.
    const std::size_t e = text.find_first_of("eE", start);
    const bool tiny = e < end && text[e + 1] == '-';
    const double magnitude = tiny ? 0.0 : HUGE_VAL;
    value = text[start] == '-' ? -magnitude : magnitude;
  }
  return end - start;
}

bool numericValue(const InternalName& x, double& value) {
  if (x.getType() == InternalName::IntegerValue) {
    value = x.getKey();
    return true;
  }
  if (x.getType() == InternalName::FloatValue) {
    value = x.asNumber();
    return true;
  }
  return false;
}

bool numberName(double value, InternalName& number) {
  number = InternalName::UndefinedObject;
  if (std::isnan(value)) return false;
  // The magnitude test comes before the cast, which is undefined for doubles outside int: 3.0
  // becomes the integer 3, while 2147483648.0 goes on to the float.
  if (value == std::trunc(value) && std::fabs(value) < 2147483648.0) {
    number = InternalName(static_cast<int>(value), InternalName::IntegerValue, 0);
    return true;
  }
  const float single = static_cast<float>(value);
  // 1e39 is finite as a double but not as a float; an infinite value also ends here.
  if (!std::isfinite(single)) return false;
  std::int32_t bits;
  // The key of a float identifier holds its bit pattern, not a rounded integer.
  std::memcpy(&bits, &single, sizeof bits);
  number = InternalName(bits, InternalName::FloatValue, 0);
  return true;
}

}  // namespace tarno
