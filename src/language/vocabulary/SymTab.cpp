// The symbol table: entries filed by number in blocks that never move, their
// names in a store of plain characters, and a hash index from (name, type,
// arity) to number. The listing's order (type, arity, name) is sorted when a
// listing is asked for. Numbers and floats are never entered; their symbols
// carry the value itself.
#include "language/vocabulary/SymTab.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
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

// The name of an entry whose name is written from its number.
const char madeName[] = "";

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
  if (found) return FSymbol(found.number, type, arity);

  int number = nextEntry++;
  enter(number, name, type, arity);
  return FSymbol(number, type, arity);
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
  // A name that is the entry's own number needs neither a stored name nor
  // a place in the name index.
  if (suffix.empty() && arity >= 0 && (type == InternalName::FunctionSym || type == InternalName::PredicateSym) &&
      !findEntry(stem + std::to_string(nextEntry), type, arity)) {
    const int number = nextEntry++;
    entrySlot(number) = Entry{madeName, type, arity};
    return FSymbol(number, type, arity);
  }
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
  if (const Entry* entry = entryOf(number)) {
    // The symbol entered with this entry, compared in full (key, type,
    // arity and flag) as a symbol dictionary would.
    if (InternalName(number, static_cast<Type>(entry->type), entry->arity).comp(symbol) == 0)
      return fullName(number, *entry);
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
  // The entries in listing order: by type, then arity, then name.
  std::vector<int> numbers;
  numbers.reserve(nameIndex.size());
  for (std::size_t number = 0; number < entryCapacity; ++number)
    if (entryOf(static_cast<int>(number))) numbers.push_back(static_cast<int>(number));
  std::sort(numbers.begin(), numbers.end(), [this](int a, int b) {
    const Entry& x = *entryOf(a);
    const Entry& y = *entryOf(b);
    if (x.type != y.type) return x.type < y.type;
    if (x.arity != y.arity) return x.arity < y.arity;
    return fullName(a, x) < fullName(b, y);
  });
  for (int number : numbers) {
    const Entry& entry = *entryOf(number);
    stream << number << " : " << SymTabEntry(fullName(number, entry), static_cast<Type>(entry.type), entry.arity)
           << std::endl;
  }
  stream << "NextEntry : " << nextEntry << std::endl;
}

void SymTab::clear() {
  clearEntries();
  nextEntry = 1;
  initObjects();
}

void SymTab::initObjects() {
  for (const Predefined& symbol : predefinedSymbols) getFSymbol(symbol.name, symbol.type, symbol.arity);
}

void SymTab::deepCopy(const SymTab& other) {
  if (this == &other) return;
  clearEntries();
  nextEntry = other.nextEntry;
  // The same numbers under the same hashes: the name index is taken over
  // as it is, the entries are filed again with names in this table's store.
  for (std::size_t number = 0; number < other.entryCapacity; ++number) {
    const Entry* entry = other.entryOf(static_cast<int>(number));
    if (entry)
      entrySlot(static_cast<int>(number)) =
          Entry{isMade(*entry) ? madeName : storeName(nameOf(*entry)), entry->type, entry->arity};
  }
  nameIndex = other.nameIndex;
}

SymTab::EntryItem SymTab::findEntry(const std::string& name, InternalName::InternalType type, int arity) const {
  const std::uint32_t number = nameIndex.find(hashOf(name, type, arity), [&](std::uint32_t candidate) {
    const Entry& entry = *entryOf(static_cast<int>(candidate));
    return entry.type == type && entry.arity == arity && nameOf(entry) == name;
  });
  return number == HashedNumbers::None ? findMade(name, type, arity) : EntryItem(static_cast<int>(number));
}

SymTab::EntryItem SymTab::findMade(std::string_view name, InternalName::InternalType type, int arity) const {
  if (type != InternalName::FunctionSym && type != InternalName::PredicateSym) return EntryItem();
  // "f" or "p", the arity, "_" and the number as std::to_string writes it.
  const std::string stem = (type == InternalName::FunctionSym ? "f" : "p") + std::to_string(arity) + "_";
  if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) return EntryItem();
  const std::string_view digits = name.substr(stem.size());
  if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return EntryItem();
  std::int64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return EntryItem();
    number = number * 10 + (c - '0');
  }
  if (number > INT32_MAX) return EntryItem();
  const Entry* entry = entryOf(static_cast<int>(number));
  if (!entry || !isMade(*entry) || entry->type != type || entry->arity != arity) return EntryItem();
  return EntryItem(static_cast<int>(number));
}

SymTab::EntryItem SymTab::findEntry(int number) const {
  return entryOf(number) ? EntryItem(number) : EntryItem();
}

std::uint32_t SymTab::hashOf(std::string_view name, InternalName::InternalType type, int arity) {
  std::uint64_t hash = std::hash<std::string_view>()(name);
  hash ^= (static_cast<std::uint64_t>(static_cast<unsigned>(type)) * 0x9E3779B97F4A7C15ull) ^
          (static_cast<std::uint64_t>(static_cast<unsigned>(arity)) * 0xC2B2AE3D27D4EB4Full);
  hash ^= hash >> 32;
  return static_cast<std::uint32_t>(hash);
}

namespace {

// Blocks 0 .. geometricBlocks-1 grow from `first` entries by doubling; every
// later block holds `limit` entries.
constexpr std::size_t geometricBlocks(std::size_t first, std::size_t limit) {
  return static_cast<std::size_t>(std::bit_width(limit / first));
}

// The block and the place in it of an entry number.
std::pair<std::size_t, std::size_t> entryPlace(std::size_t number, std::size_t first, std::size_t limit) {
  const std::size_t doubling = geometricBlocks(first, limit);
  const std::size_t geometricEntries = first * ((std::size_t{1} << doubling) - 1);
  if (number < geometricEntries) {
    const std::size_t block = static_cast<std::size_t>(std::bit_width(number / first + 1)) - 1;
    return {block, number - first * ((std::size_t{1} << block) - 1)};
  }
  const std::size_t beyond = number - geometricEntries;
  return {doubling + beyond / limit, beyond % limit};
}

}  // namespace

std::size_t SymTab::blockSize(std::size_t block) {
  return block < geometricBlocks(firstBlock, blockLimit) ? firstBlock << block : blockLimit;
}

const SymTab::Entry* SymTab::entryOf(int number) const {
  if (number < 0 || static_cast<std::size_t>(number) >= entryCapacity) return nullptr;
  auto [block, at] = entryPlace(static_cast<std::size_t>(number), firstBlock, blockLimit);
  const Entry& entry = entryBlocks[block][at];
  return entry.name ? &entry : nullptr;
}

SymTab::Entry& SymTab::entrySlot(int number) {
  while (static_cast<std::size_t>(number) >= entryCapacity) {
    const std::size_t size = blockSize(entryBlocks.size());
    entryBlocks.push_back(std::make_unique<Entry[]>(size));
    entryCapacity += size;
  }
  auto [block, at] = entryPlace(static_cast<std::size_t>(number), firstBlock, blockLimit);
  return entryBlocks[block][at];
}

void SymTab::enter(int number, std::string_view name, InternalName::InternalType type, int arity) {
  // Entry numbers are positive; anything else could not be filed.
  if (number < 0) return;
  entrySlot(number) = Entry{storeName(name), type, arity};
  nameIndex.add(hashOf(name, type, arity), static_cast<std::uint32_t>(number));
}

const char* SymTab::storeName(std::string_view name) {
  // The length goes first, seven bits to a byte, the lowest first; a set
  // high bit says another byte follows.
  unsigned char length[10];
  std::size_t lengthBytes = 0;
  for (std::size_t rest = name.size();; rest >>= 7) {
    length[lengthBytes++] = static_cast<unsigned char>((rest & 0x7f) | (rest > 0x7f ? 0x80 : 0));
    if (rest <= 0x7f) break;
  }
  const std::size_t need = lengthBytes + name.size();
  constexpr std::size_t firstNameBlock = 256, nameBlockLimit = 64 * 1024;
  char* place;
  if (need <= nameRoom) {
    place = nameFree;
    nameFree += need;
    nameRoom -= need;
  } else if (need > nameBlockLimit / 4) {
    // A long name has a block of its own; the current block stays open.
    nameBlocks.push_back(std::make_unique_for_overwrite<char[]>(need));
    place = nameBlocks.back().get();
  } else {
    nameBlockSize = std::max(need, nameBlockSize ? std::min(nameBlockSize * 2, nameBlockLimit) : firstNameBlock);
    nameBlocks.push_back(std::make_unique_for_overwrite<char[]>(nameBlockSize));
    place = nameBlocks.back().get();
    nameFree = place + need;
    nameRoom = nameBlockSize - need;
  }
  std::memcpy(place, length, lengthBytes);
  if (!name.empty()) std::memcpy(place + lengthBytes, name.data(), name.size());
  return place;
}

bool SymTab::isMade(const Entry& entry) { return entry.name == madeName; }

std::string SymTab::fullName(int number, const Entry& entry) {
  if (!isMade(entry)) return std::string(nameOf(entry));
  return (entry.type == InternalName::FunctionSym ? "f" : "p") + std::to_string(entry.arity) + "_" +
         std::to_string(number);
}

std::string_view SymTab::nameOf(const Entry& entry) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(entry.name);
  std::size_t length = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char byte = *at++;
    length |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) break;
  }
  return {reinterpret_cast<const char*>(at), length};
}

void SymTab::clearEntries() {
  std::vector<std::unique_ptr<Entry[]>>().swap(entryBlocks);
  entryCapacity = 0;
  std::vector<std::unique_ptr<char[]>>().swap(nameBlocks);
  nameFree = nullptr;
  nameRoom = 0;
  nameBlockSize = 0;
  nameIndex.clear();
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
