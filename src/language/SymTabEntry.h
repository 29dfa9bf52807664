// The key under which a named symbol is entered in a symbol table: the name
// text, the symbol type and the arity. Entries order by type, then arity, then
// name, which is the order in which a table lists itself.
#pragma once

#include <ostream>
#include <string>

#include "objectbase/InternalName.h"

namespace tarno {

class SymTabEntry {
 public:
  SymTabEntry();
  SymTabEntry(const std::string& name, InternalName::InternalType type, int arity);
  SymTabEntry(const SymTabEntry&) = default;
  SymTabEntry& operator=(const SymTabEntry&) = default;

  // Writes the name, the type tag and the arity, separated by one blank.
  virtual void print(std::ostream&) const;
  virtual ~SymTabEntry();
  // -1, 0 or 1 by type (signed), then arity (signed), then name text.
  virtual int comp(const SymTabEntry&) const;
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
int compare(const SymTabEntry& a, const SymTabEntry& b);

}  // namespace tarno
