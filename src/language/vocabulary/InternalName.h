// The identifier of everything the object base stores and of every value the
// evaluator moves between operators: a plain value of four fields (key, type,
// arity, annotated-literal flag) in eight bytes, whose order fixes the order
// of every listing.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <type_traits>

namespace tarno {

class Error;
class OutputChannel;

class InternalName {
 public:
  // The kind of thing an identifier names. Codes above SetFrameName are
  // invalid; they only reach `toString` through faulty callers.
  enum InternalType : int {
    PredicateSym = 0,      // "pr"
    FunctionSym = 1,       // "f": functor of an id-term, also "nil" and "cons"
    StringValue = 2,       // "z": key from the object counter
    IntegerValue = 3,      // "i": the key is the value
    FloatValue = 4,        // "#": the key holds the single-precision bits
    Variable = 5,          // "v"
    DontCareVariable = 6,  // "dcv"
    BuiltInSym = 7,        // "b"
    Object = 8,            // "o"
    ParamFrameName = 9,    // "p"
    SetFrameName = 10      // "s"
  };

  // The undefined value: key 0, an object, arity 0.
  constexpr InternalName() : key(0), type(Object), arity(0), annotated(0) {}
  // The arity is truncated to eight bits.
  constexpr InternalName(int key, InternalType type, int arity)
      : key(key), type(static_cast<std::uint8_t>(type)), arity(static_cast<std::int8_t>(arity)), annotated(0) {}
  // A number: a whole value below 2^31 in magnitude becomes an integer (an
  // integer type is kept, a float type turns into the integer type), anything
  // else the float holding the value's bit pattern.
  InternalName(float value, InternalType type, int arity);
  constexpr InternalName(const InternalName&) = default;
  constexpr InternalName& operator=(const InternalName&) = default;

  bool representsObject() const {
    return type == StringValue || type == IntegerValue || type == FloatValue || type == Object;
  }
  int isAnnotatedLiteral() const { return annotated; }
  void makeAnnotatedLiteral() { annotated = 1; }
  bool isVar() const { return type == Variable || type == DontCareVariable; }

  int getKey() const { return key; }
  unsigned getType() const { return type; }
  int getArity() const { return arity; }

  // -1, 0 or +1 by key, type, arity, flag (the first difference decides).
  // Inline: every dictionary and set of identifiers orders by it.
  int comp(const InternalName& other) const {
    if (key != other.key) return key < other.key ? -1 : 1;
    if (type != other.type) return type < other.type ? -1 : 1;
    if (arity != other.arity) return arity < other.arity ? -1 : 1;
    if (annotated != other.annotated) return annotated < other.annotated ? -1 : 1;
    return 0;
  }
  // A number whose unsigned order is the order of comp: key, type, arity
  // and flag from the most significant bits down, signs flipped.
  std::uint64_t orderKey() const {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key) ^ 0x80000000u) << 32) |
           (static_cast<std::uint64_t>(type) << 24) |
           (static_cast<std::uint64_t>(static_cast<std::uint8_t>(arity) ^ 0x80u) << 16) |
           (static_cast<std::uint16_t>(annotated) ^ 0x8000u);
  }
  // The eight bytes as one number. The four fields fill them without a
  // gap, so two identifiers are equal exactly when their bits are.
  std::uint64_t bits() const {
    std::uint64_t b;
    std::memcpy(&b, this, sizeof b);
    return b;
  }
  bool operator==(const InternalName& other) const { return bits() == other.bits(); }
  bool operator!=(const InternalName& other) const { return bits() != other.bits(); }

  // The value of an integer or float; -47.474747 for anything else.
  float asNumber() const;

  // The tag of a type code ("o", "i", ...); "?" after reporting UnknownType.
  static std::string toString(InternalType type);
  // The tag followed by the key in decimal.
  std::string asString() const;
  void print(OutputChannel& channel) const;
  void print(std::ostream& stream) const;

  // Predefined identifiers with fixed keys.
  static const InternalName UndefinedObject;
  static const InternalName UndefinedSet;
  static const InternalName get;
  static const InternalName url;
  static const InternalName nilsym;
  static const InternalName parse;
  static const InternalName parseUnary;
  static const InternalName parseBinary;
  static const InternalName parseTernary;
  static const InternalName parseQuaternary;
  static const InternalName references;
  static const InternalName ordering;
  static const InternalName xml;
  static const InternalName sgml;
  static const InternalName prolog;
  static const InternalName dtd;
  static const InternalName SGMLtag;
  static const InternalName SGMLnode;
  static const InternalName SGMLattr;
  static const InternalName SGMLsubelem;
  static const InternalName SGMLelemcontents;
  static const InternalName SGMLcard;
  static const InternalName SGMLattrtype;
  static const InternalName StringType;
  static const InternalName NumericType;
  static const InternalName LiteralType;
  static const InternalName ObjectType;
  static const InternalName funcDataSym;
  static const InternalName setDataSym;
  static const InternalName funcSignatureSym;
  static const InternalName setSignatureSym;
  static const InternalName funcInheritSym;
  static const InternalName setInheritSym;
  static const InternalName attrDataSym;
  static const InternalName attrInheritSym;
  static const InternalName attrSignatureSym;
  static const InternalName selfSym;
  static const InternalName rootSym;
  static const InternalName textMethod;

  static const Error UnknownType;

 private:
  std::int32_t key;
  std::uint8_t type;
  std::int8_t arity;
  std::int16_t annotated;
};

// A plain value of eight bytes: every tuple and row holds many.
static_assert(sizeof(InternalName) == 8);
static_assert(std::is_trivially_copyable_v<InternalName>);

// The order of every container keyed by identifiers.
inline int compare(const InternalName& a, const InternalName& b) { return a.comp(b); }

// Hash of one identifier's fields (key, type, arity); the annotated flag is
// left to the equality test.
inline std::uint64_t hashInto(std::uint64_t h, const InternalName& v) {
  std::uint64_t x;
  if constexpr (std::endian::native == std::endian::little)
    x = v.bits() & 0xffffffffffffull;  // the same number, read at once
  else
    x = static_cast<std::uint32_t>(v.getKey()) | (static_cast<std::uint64_t>(v.getType()) << 32) |
        (static_cast<std::uint64_t>(static_cast<std::uint8_t>(v.getArity())) << 40);
  h = (h ^ x) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 31);
}

// The hash of an identifier for the hashed containers.
struct InternalNameHash {
  std::uint64_t operator()(const InternalName& name) const { return hashInto(0, name); }
};

OutputChannel& operator<<(OutputChannel& channel, const InternalName& name);
std::ostream& operator<<(std::ostream& stream, const InternalName& name);
// Identifiers are never read back from text: this reads nothing.
std::istream& operator>>(std::istream& stream, InternalName& name);

// Element input and output hooks of the container kit; both do nothing.
void Read(InternalName& name, std::istream& stream);
void Print(const InternalName& name, std::ostream& stream);

}  // namespace tarno
