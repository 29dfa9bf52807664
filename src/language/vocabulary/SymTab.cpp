// The symbol table: entries keyed by (type, arity, name) with their numbers,
// and the reverse index from symbol to entry. Numbers and floats are never
// entered; their symbols carry the value itself.
#include "language/vocabulary/SymTab.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>

#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const Error SymTab::ArityNotZero(10, 2, Error::Warning, "ArityNotZero",
                                 "The type of the FSymbol was string, integer or var, but the arity was not zero.",
                                 "SymTab::GetFSymbol", "The arity is set to zero.");
const Error SymTab::SymbolNotFound(
    10, 4, Error::Warning, "SymbolNotFound", "The FSymbol is unknown to the SymbolTable.", "SymTab::Get...",
    "Perhaps there was a FParser without a SymTab or with a wrong SymTab constructed. Perhaps You should use "
    "something like FParser.new(anOM.giveSymTab)");
const Error SymTab::NegativeArity(10, 6, Error::RealError, "NegativeArity", "The arity was negative.",
                                  "SymTab::Get...", "");
const Error SymTab::NoSymbolType(10, 7, Error::Warning, "NoSymbolType", "Created a FSymbol with no appropriate type.",
                                 "SymTab::GetFSymbol(), FSymbol::FSymbol()", "");
const Error SymTab::WrongSymbolType(10, 8, Error::RealError, "WrongSymbolType",
                                    "The given SymbolType is not appropriate to the called function.",
                                    "SymTab::createNewSymbol()", "The SymbolType is set to function.");

namespace {

using Type = InternalName::InternalType;

// The predefined symbols in entry order: name, type, arity.
struct Predefined {
  const char* name;
  Type type;
  int arity;
};
constexpr Type F = InternalName::FunctionSym;
constexpr Type Z = InternalName::StringValue;
const Predefined predefinedSymbols[] = {
    {"get", F, 0},         {"url", F, 0},       {"nil", F, 0},        {"cons", F, 2},
    {"parse", F, 0},       {"parse", F, 1},     {"parse", F, 2},      {"parse", F, 3},
    {"parse", F, 5},       {"references", F, 0}, {"ordering", F, 0},  {"xml", F, 0},
    {"sgml", F, 0},        {"prolog", F, 0},    {"dtd", F, 0},        {"tag", F, 0},
    {"node", F, 0},        {"attribute", F, 0}, {"subelement", F, 0}, {"contents", F, 0},
    {"card", F, 0},        {"type", F, 0},      {"string", F, 0},     {"numeric", F, 0},
    {"literal", F, 0},     {"object", F, 0},    {"\"->\"", Z, 0},     {"\"->>\"", Z, 0},
    {"\"=>\"", Z, 0},      {"\"=>>\"", Z, 0},   {"\"*->\"", Z, 0},    {"\"*->>\"", Z, 0},
    {"\"@->>\"", Z, 0},    {"\"@*->>\"", Z, 0}, {"\"@=>>\"", Z, 0},   {"self", F, 0},
    {"root", F, 0},        {"text()", F, 0},
};

// Numbers are read in the "C" locale whatever locale a library has set.
locale_t cLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// A decimal integer as the C library reads one (leading blanks and a sign
// allowed, reading stops at the first non-digit); values beyond 32 bits are
// clamped to the 32-bit range.
int readInteger(const std::string& text) {
  long long value = strtoll_l(text.c_str(), nullptr, 10, cLocale());
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

int floatKey(const std::string& text) {
  std::string digits = (!text.empty() && text[0] == '#') ? text.substr(1) : text;
  float value = static_cast<float>(strtod_l(digits.c_str(), nullptr, cLocale()));
  std::int32_t key;
  std::memcpy(&key, &value, sizeof key);
  return key;
}

std::string floatText(int key) {
  float value;
  std::memcpy(&value, &key, sizeof value);
  return '#' + sourceFloatText(value);
}

}  // namespace

SymTab::SymTab() : nextEntry(1) {}

SymTab::SymTab(const SymTab& other) : FLSysObject(other), nextEntry(1) { deepCopy(other); }

SymTab::~SymTab() = default;

void SymTab::print(OutputChannel& channel) const { channel << "aSymTab"; }

int SymTab::isA(const std::string& className) const {
  return className == "SymTab" ? 1 : FLSysObject::isA(className);
}

SymTab& SymTab::operator=(const SymTab& other) {
  if (this != &other) deepCopy(other);
  return *this;
}

FSymbol SymTab::getFSymbol(const std::string& name, InternalName::InternalType type, int arity) {
  if (arity < 0) CentralErrorHandler.Report(NegativeArity);
  if ((type == InternalName::StringValue || type == InternalName::IntegerValue || type == InternalName::Variable) &&
      arity != 0) {
    CentralErrorHandler.Report(ArityNotZero);
    arity = 0;
  }
  if (type == InternalName::IntegerValue) return FSymbol(readInteger(name), type, -1);
  if (type == InternalName::FloatValue) return FSymbol(floatKey(name), type, -1);

  if (!name.empty() && name[0] == '_') {
    type = InternalName::DontCareVariable;
    // Every lone underscore is an anonymous variable of its own.
    if (name == "_") return createNewSymbol(type, 0);
  }
  EntryItem found = findEntry(name, type, arity);
  if (found) return FSymbol(entries.inf(found), type, arity);

  int number = nextEntry++;
  FSymbol symbol(number, type, arity);
  indexEntry(entries.insert(SymTabEntry(name, type, arity), number));
  return symbol;
}

FSymbol SymTab::createNewSymbol(InternalName::InternalType type, int arity) {
  return createNewSymbol(std::string(), type, arity);
}

FSymbol SymTab::createNewSymbol(std::string suffix, InternalName::InternalType type, int arity) {
  if (!suffix.empty()) suffix = "_" + suffix;
  std::string stem;
  switch (type) {
    case InternalName::PredicateSym: stem = "p"; break;
    case InternalName::Variable: stem = "X"; break;
    case InternalName::DontCareVariable: stem = "_#"; break;
    case InternalName::FunctionSym: stem = "f"; break;
    default:
      CentralErrorHandler.Report(WrongSymbolType);
      type = InternalName::FunctionSym;
      stem = "f";
  }
  if (type != InternalName::Variable && type != InternalName::DontCareVariable)
    stem += std::to_string(arity) + "_";
  // The candidate is numbered like the entry it would become; a clash with a
  // written name moves on to the next number.
  const int start = nextEntry;
  for (int n = start;; ++n) {
    FSymbol symbol = getFSymbol(stem + std::to_string(n) + suffix, type, arity);
    if (nextEntry != start) return symbol;
  }
}

std::string SymTab::getName(const FSymbol& symbol) const {
  bool found = false;
  return lookupName(symbol, found);
}

std::string SymTab::getName(const InternalName& name) const {
  FSymbol symbol(name.getKey(), static_cast<Type>(name.getType()), name.getArity());
  bool found = false;
  std::string text = lookupName(symbol, found);
  if (!found) CentralErrorHandler.Report(SymbolNotFound);
  return text;
}

std::string SymTab::lookupName(const FSymbol& symbol, bool& found) const {
  found = true;
  if (symbol.getType() == InternalName::IntegerValue) return std::to_string(symbol.getKey());
  if (symbol.getType() == InternalName::FloatValue) return floatText(symbol.getKey());
  int number = symbol.getKey();
  if (number >= 0 && static_cast<std::size_t>(number) < symbols.size() && symbols[number] != EntryIterator()) {
    const SymTabEntry& entry = symbols[number]->first;
    // The symbol entered with this entry, compared in full (key, type,
    // arity and flag) as a symbol dictionary would.
    if (InternalName(number, entry.giveType(), entry.giveArity()).comp(symbol) == 0) return entry.giveName();
  }
  found = false;
  return "NULL";
}

int SymTab::getArity(const FSymbol& symbol) const { return symbol.getArity(); }

int SymTab::isDontCare(const FSymbol& symbol) const {
  std::string name = getName(symbol);
  return !name.empty() && name[0] == '_';
}

InternalName::InternalType SymTab::getType(const FSymbol& symbol) const {
  return static_cast<Type>(symbol.getType());
}

void SymTab::display(std::ostream& stream) {
  for (auto item : entries.items()) {
    stream << entries.inf(item) << " : " << entries.key(item) << std::endl;
  }
  stream << "NextEntry : " << nextEntry << std::endl;
}

void SymTab::clear() {
  clearIndexes();
  entries.clear();
  nextEntry = 1;
  initObjects();
}

void SymTab::initObjects() {
  for (const Predefined& symbol : predefinedSymbols) getFSymbol(symbol.name, symbol.type, symbol.arity);
}

void SymTab::deepCopy(const SymTab& other) {
  if (this == &other) return;
  clearIndexes();
  entries.clear();
  nextEntry = other.nextEntry;
  for (auto item : other.entries.items()) indexEntry(entries.insert(other.entries.key(item), other.entries.inf(item)));
}

SymTab::EntryItem SymTab::findEntry(const std::string& name, InternalName::InternalType type, int arity) const {
  if (nameIndex.empty()) return EntryItem();
  const std::uint32_t hash = hashOf(name, type, arity);
  const std::size_t mask = nameIndex.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const NameSlot& candidate = nameIndex[slot];
    if (!candidate.hash) return EntryItem();
    if (candidate.hash != hash) continue;
    EntryIterator found = symbols[candidate.number];
    const SymTabEntry& entry = found->first;
    if (entry.giveType() == type && entry.giveArity() == arity && entry.giveName() == name) return EntryItem(found);
  }
}

SymTab::EntryItem SymTab::findEntry(int number) const {
  // Numbers are unique, so the number index finds the one entry a scan in
  // entry order would.
  if (number < 0 || static_cast<std::size_t>(number) >= symbols.size() || symbols[number] == EntryIterator())
    return EntryItem();
  return EntryItem(symbols[number]);
}

std::uint32_t SymTab::hashOf(std::string_view name, InternalName::InternalType type, int arity) {
  std::uint64_t hash = std::hash<std::string_view>()(name);
  hash ^= (static_cast<std::uint64_t>(static_cast<unsigned>(type)) * 0x9E3779B97F4A7C15ull) ^
          (static_cast<std::uint64_t>(static_cast<unsigned>(arity)) * 0xC2B2AE3D27D4EB4Full);
  hash ^= hash >> 32;
  return static_cast<std::uint32_t>(hash) | 1;  // never 0, the mark of an empty slot
}

void SymTab::indexEntry(EntryItem item) {
  const SymTabEntry& entry = entries.key(item);
  // Entry numbers are positive; anything else would only be found by a scan.
  if (entries.inf(item) < 0) return;
  const std::size_t number = static_cast<std::size_t>(entries.inf(item));
  if (number >= symbols.size()) symbols.resize(std::max(number + 1, symbols.size() * 2));
  symbols[number] = item.get();

  if ((indexedNames + 1) * 2 > nameIndex.size()) {
    std::vector<NameSlot> old(std::max<std::size_t>(16, nameIndex.size() * 2), NameSlot{0, 0});
    old.swap(nameIndex);
    const std::size_t mask = nameIndex.size() - 1;
    for (const NameSlot& moved : old) {
      if (!moved.hash) continue;
      std::size_t slot = moved.hash & mask;
      while (nameIndex[slot].hash) slot = (slot + 1) & mask;
      nameIndex[slot] = moved;
    }
  }
  const std::uint32_t hash = hashOf(entry.giveName(), entry.giveType(), entry.giveArity());
  const std::size_t mask = nameIndex.size() - 1;
  std::size_t slot = hash & mask;
  while (nameIndex[slot].hash) slot = (slot + 1) & mask;
  nameIndex[slot] = NameSlot{hash, static_cast<int>(number)};
  ++indexedNames;
}

void SymTab::clearIndexes() {
  symbols.clear();
  nameIndex.clear();
  indexedNames = 0;
}

OutputChannel& operator<<(OutputChannel& channel, const SymTab& table) {
  table.print(channel);
  return channel;
}

std::string sourceStringText(const std::string& name) {
  if (name.size() < 2 || name.front() != '"' || name.back() != '"') return name;
  std::string text = "\"";
  for (std::size_t i = 1; i + 1 < name.size(); ++i) {
    switch (name[i]) {
      case '\\': text += "\\\\"; break;
      case '"': text += "\\\""; break;
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      default: text += name[i];
    }
  }
  return text + "\"";
}

std::string sourceFloatText(float value) {
  char digits[48];
  std::to_chars_result written{};
  for (int precision = 6; precision <= 9; ++precision) {
    written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, precision);
    float back = 0;
    std::from_chars(digits, written.ptr, back);
    if (back == value) break;
  }
  return std::string(digits, written.ptr);
}

}  // namespace tarno
