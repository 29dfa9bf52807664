// The key under which a named symbol is entered in a symbol table: the name
// text, the symbol type and the arity. Entries order by type, then arity, then
// name, which is the order in which a table lists itself.
#pragma once

#include <ostream>
#include <string>

#include "language/vocabulary/InternalName.h"

namespace tarno {

class SymTabEntry {
 public:
  SymTabEntry();
  SymTabEntry(const std::string& name, InternalName::InternalType type, int arity);
  SymTabEntry(const SymTabEntry&) = default;
  SymTabEntry(SymTabEntry&&) = default;
  SymTabEntry& operator=(const SymTabEntry&) = default;
  SymTabEntry& operator=(SymTabEntry&&) = default;

  // Writes the name, the type tag and the arity, separated by one blank.
  virtual void print(std::ostream&) const;
  virtual ~SymTabEntry();
  // -1, 0 or 1 by type (signed), then arity (signed), then name text.
  virtual int comp(const SymTabEntry&) const;
  // The same order without the virtual call, for the dictionaries' many
  // comparisons.
  int compareFields(const SymTabEntry& other) const {
    if (type != other.type) return static_cast<int>(type) < static_cast<int>(other.type) ? -1 : 1;
    if (arity != other.arity) return arity < other.arity ? -1 : 1;
    int byName = name.compare(other.name);
    return byName < 0 ? -1 : (byName > 0 ? 1 : 0);
  }
  virtual bool operator==(const SymTabEntry&) const;
  virtual bool operator!=(const SymTabEntry&) const;
  virtual bool operator>(const SymTabEntry&) const;
  virtual bool operator<=(const SymTabEntry&) const;
  virtual bool operator>=(const SymTabEntry&) const;
  virtual bool operator<(const SymTabEntry&) const;

  const std::string& giveName() const { return name; }
  InternalName::InternalType giveType() const { return type; }
  int giveArity() const { return arity; }

 private:
  std::string name;
  InternalName::InternalType type;
  int arity;
};

std::ostream& operator<<(std::ostream&, const SymTabEntry&);
// No class derives from SymTabEntry, so the entry's own order is comp's.
inline int compare(const SymTabEntry& a, const SymTabEntry& b) { return a.compareFields(b); }

}  // namespace tarno
