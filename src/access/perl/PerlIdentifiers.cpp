// Identifiers to Perl values and back, by their texts.
#include "access/perl/PerlIdentifiers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "access/Numbers.h"
#include "access/OMAccess.h"
#include "access/perl/wPerlScalar.h"

namespace tarno {

namespace {

// The printed form of a number identifier without its "#".
std::string numberText(OMAccess& access, const InternalName& x) {
  std::string text;
  access.makeString(x, text, 0, 0);
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  return text;
}

bool isIntegerText(std::string_view text, InternalName& x) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return false;
  // The decimal form of the value must be the text itself: "007", "+1" and
  // "-0" are no integers.
  if (std::to_string(value) != text) return false;
  x = InternalName(value, InternalName::IntegerValue, 0);
  return true;
}

bool isFloatText(OMAccess& access, std::string_view text, InternalName& x) {
  double value = 0;
  std::string copy(text);
  if (copy.empty() || decimalPrefix(copy, 0, value) != copy.size()) return false;
  float single = static_cast<float>(value);
  if (!std::isfinite(single)) return false;
  InternalName candidate(single, InternalName::FloatValue, 0);
  if (numberText(access, candidate) != text) return false;
  x = candidate;
  return true;
}

}  // namespace

wPerlScalar perlValueOf(OMAccess& access, const InternalName& x) {
  switch (x.getType()) {
    case InternalName::IntegerValue:
      return wPerlScalar(static_cast<int>(x.getKey()));
    case InternalName::FloatValue: {
      std::string text = numberText(access, x);
      double value = 0;
      decimalPrefix(text, 0, value);
      return wPerlScalar(value);
    }
    default: {
      std::string text;
      access.makeString(x, text, 0, 0);
      if (x.getType() == InternalName::StringValue && text.size() >= 2) text = text.substr(1, text.size() - 2);
      return wPerlScalar(text.data(), static_cast<unsigned>(text.size()));
    }
  }
}

InternalName identifierOfPerlText(OMAccess& access, std::string_view text) {
  InternalName x;
  if (isIntegerText(text, x) || isFloatText(access, text, x)) return x;
  std::string stored;
  stored.reserve(text.size() + 2);
  stored += '"';
  stored += text;
  stored += '"';
  return access.mapStrToObj(stored, InternalName::StringValue);
}

InternalName identifierOfPerlValue(OMAccess& access, const wPerlScalar& value) {
  if (value.isa_ref()) {
    // An object's text may come from code of its class, which may die: it
    // is taken through the glue package, where a die gives no text.
    wPerlScalar text = wPerlScalar(value).substr(0);
    return identifierOfPerlValue(access, text.isa_ref() ? wPerlScalar() : text);
  }
  unsigned n = 0;
  const char* bytes = value.as_bytes(&n);
  return identifierOfPerlText(access, bytes ? std::string_view(bytes, n) : std::string_view());
}

}  // namespace tarno
