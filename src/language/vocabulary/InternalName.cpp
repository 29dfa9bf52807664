// Identifiers: construction from numbers, order, type tags and printing, and
// the predefined identifiers with their fixed keys.
#include "language/vocabulary/InternalName.h"

#include <bit>
#include <cmath>
#include <istream>
#include <ostream>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// The predefined identifiers are constants, so their value is fixed before
// any static initialiser of another module can read them.
constinit const InternalName InternalName::UndefinedObject{0, InternalName::Object, 0};
// Shares key 0 with UndefinedObject and differs in type and arity. In comp the keys tie, so the
// type decides and the object (8) sorts before the set (10).
constinit const InternalName InternalName::UndefinedSet{0, InternalName::SetFrameName, 1};
// These keys run without a gap from 10 to 46 and all have type Object. FSymbol redeclares most of
// the names with other numbers and types: get is key 10 here but key 1 and a function symbol
// there. The class qualifier therefore decides which value is meant, and the two never compare
// equal.
constinit const InternalName InternalName::get{10, InternalName::Object, 0};
constinit const InternalName InternalName::url{11, InternalName::Object, 0};
constinit const InternalName InternalName::nilsym{12, InternalName::Object, 0};
constinit const InternalName InternalName::parse{13, InternalName::Object, 0};
constinit const InternalName InternalName::parseUnary{14, InternalName::Object, 1};
constinit const InternalName InternalName::parseBinary{15, InternalName::Object, 2};
constinit const InternalName InternalName::parseTernary{16, InternalName::Object, 3};
constinit const InternalName InternalName::parseQuaternary{17, InternalName::Object, 5};
constinit const InternalName InternalName::references{18, InternalName::Object, 0};
constinit const InternalName InternalName::ordering{19, InternalName::Object, 0};
constinit const InternalName InternalName::xml{20, InternalName::Object, 0};
constinit const InternalName InternalName::sgml{21, InternalName::Object, 0};
constinit const InternalName InternalName::prolog{22, InternalName::Object, 0};
constinit const InternalName InternalName::dtd{23, InternalName::Object, 0};
constinit const InternalName InternalName::SGMLtag{24, InternalName::Object, 0};
constinit const InternalName InternalName::SGMLnode{25, InternalName::Object, 0};
constinit const InternalName InternalName::SGMLattr{26, InternalName::Object, 0};
constinit const InternalName InternalName::SGMLsubelem{27, InternalName::Object, 0};
constinit const InternalName InternalName::SGMLelemcontents{28, InternalName::Object, 0};
constinit const InternalName InternalName::SGMLcard{29, InternalName::Object, 0};
constinit const InternalName InternalName::SGMLattrtype{30, InternalName::Object, 0};
constinit const InternalName InternalName::StringType{31, InternalName::Object, 0};
constinit const InternalName InternalName::NumericType{32, InternalName::Object, 0};
constinit const InternalName InternalName::LiteralType{33, InternalName::Object, 0};
constinit const InternalName InternalName::ObjectType{34, InternalName::Object, 0};
constinit const InternalName InternalName::funcDataSym{35, InternalName::Object, 0};
constinit const InternalName InternalName::setDataSym{36, InternalName::Object, 0};
constinit const InternalName InternalName::funcSignatureSym{37, InternalName::Object, 0};
constinit const InternalName InternalName::setSignatureSym{38, InternalName::Object, 0};
constinit const InternalName InternalName::funcInheritSym{39, InternalName::Object, 0};
constinit const InternalName InternalName::setInheritSym{40, InternalName::Object, 0};
constinit const InternalName InternalName::attrDataSym{41, InternalName::Object, 0};
constinit const InternalName InternalName::attrInheritSym{42, InternalName::Object, 0};
constinit const InternalName InternalName::attrSignatureSym{43, InternalName::Object, 0};
constinit const InternalName InternalName::selfSym{44, InternalName::Object, 0};
constinit const InternalName InternalName::rootSym{45, InternalName::Object, 0};
constinit const InternalName InternalName::textMethod{46, InternalName::Object, 0};

const Error InternalName::UnknownType(
    5, 5, Error::RealError, "UnknownType", "The type of an InternalName is errorneous.",
    "InternalName::ToString()",
    "Consider that this Error may have been produced by a subclass of InternalName, e.g. Symbol.");

namespace {

// What asNumber answers for an identifier that is no number.
constexpr float NoNumber = -47.474747f;

// Indexed by InternalType, so the order must follow the enum from PredicateSym (0) to SetFrameName
// (10).
const char* const typeTags[] = {"pr", "f", "z", "i", "#", "v", "dcv", "b", "o", "p", "s"};

}  // namespace

// The value, not only the requested type, decides how a number is stored. 3.0f requested as
// FloatValue becomes key 3 with type IntegerValue, while 2.5f becomes key 0x40200000 with type
// FloatValue even if an integer was requested. The arity is narrowed to eight bits in either case.
InternalName::InternalName(float value, InternalType requested, int arity)
    : key(0), type(static_cast<std::uint8_t>(requested)), arity(static_cast<std::int8_t>(arity)), annotated(0) {
  // NaN fails the first test and is kept with its bit pattern.
  if (std::trunc(value) == value && std::fabs(value) < 2147483648.0f) {
    // The magnitude test keeps this cast within range. It is strict on both sides, so -2147483648
    // is stored as a float too, as are the infinities. Negative zero passes and gets key 0, the
    // same as zero.
    key = static_cast<std::int32_t>(value);
    // Gives whole numbers a single form, so 3 and 3.0 are the same identifier in every dictionary
    // and set. Requested types other than FloatValue stay as they are.
    if (requested == FloatValue) type = IntegerValue;
  } else {
    // The bits are copied, not converted, so asNumber gets back exactly the same float.
    key = std::bit_cast<std::int32_t>(value);
    // Replaces whatever type was requested, because the key can now only be read as a bit pattern.
    type = FloatValue;
  }
}

// Undoes the encoding of the float constructor according to the type. Integer keys beyond 2^24 in
// magnitude may be rounded: 16777217 comes back as 16777216. Test the type first, since NoNumber
// is itself an ordinary float value.
float InternalName::asNumber() const {
  if (type == IntegerValue) return static_cast<float>(key);
  if (type == FloatValue) return std::bit_cast<float>(key);
  return NoNumber;
}

// The range test guards the array access. A code outside 0 to 10 is reported to the central error
// handler, and the caller still gets a printable "?".
std::string InternalName::toString(InternalType code) {
  if (code >= PredicateSym && code <= SetFrameName) return typeTags[code];
  CentralErrorHandler.Report(UnknownType);
  return "?";
}

// A float shows its bit pattern, not its value: 2.5 prints as "#1075838976". Arity and flag are
// left out, so identifiers that differ only there print alike.
std::string InternalName::asString() const {
  return toString(static_cast<InternalType>(type)) + std::to_string(key);
}

// Both print overloads go through asString, so channels and streams show the same text.
void InternalName::print(OutputChannel& channel) const { channel << asString(); }

void InternalName::print(std::ostream& stream) const { stream << asString(); }

OutputChannel& operator<<(OutputChannel& channel, const InternalName& name) {
  name.print(channel);
  return channel;
}

std::ostream& operator<<(std::ostream& stream, const InternalName& name) {
  name.print(stream);
  return stream;
}

// Consumes no characters and leaves the stream state and the identifier untouched, so a loop that
// waits for this extraction to fail would not end.
std::istream& operator>>(std::istream& stream, InternalName&) { return stream; }

void Read(InternalName&, std::istream&) {}

void Print(const InternalName&, std::ostream&) {}

}  // namespace tarno
