// Symbol-table entries: their order and their listing line.
#include "language/vocabulary/SymTabEntry.h"

namespace tarno {

// The six comparison operators all go through the virtual comp, which hands over to the header's
// inline compareFields, and the stream operator goes through the virtual print.
SymTabEntry::SymTabEntry() : name(), type(InternalName::PredicateSym), arity(0) {}

SymTabEntry::SymTabEntry(const std::string& name, InternalName::InternalType type, int arity)
    : name(name), type(type), arity(arity) {}

SymTabEntry::~SymTabEntry() = default;

void SymTabEntry::print(std::ostream& stream) const {
  // Ends without a line break; SymTab::display adds that itself after each entry.
  stream << name << ' ' << InternalName::toString(type) << ' ' << arity;
}

int SymTabEntry::comp(const SymTabEntry& other) const { return compareFields(other); }

bool SymTabEntry::operator==(const SymTabEntry& other) const { return comp(other) == 0; }
bool SymTabEntry::operator!=(const SymTabEntry& other) const { return comp(other) != 0; }
// Testing for exactly 1 or -1 relies on compareFields reducing name.compare's result to its sign:
// with a comp of 5, both > and < would be false.
bool SymTabEntry::operator>(const SymTabEntry& other) const { return comp(other) == 1; }
bool SymTabEntry::operator<=(const SymTabEntry& other) const { return comp(other) != 1; }
bool SymTabEntry::operator>=(const SymTabEntry& other) const { return comp(other) != -1; }
bool SymTabEntry::operator<(const SymTabEntry& other) const { return comp(other) == -1; }

std::ostream& operator<<(std::ostream& stream, const SymTabEntry& entry) {
  entry.print(stream);
  return stream;
}

}  // namespace tarno
