// The symbol table: turns the names of a program (constants, functions,
// predicates, strings, variables) into FSymbol values and back, makes fresh
// symbols that cannot clash with written names, and holds the 38 predefined
// symbols. Program tables, rule variable tables and the object base's table
// are all instances of this class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "language/vocabulary/FSymbol.h"
#include "language/vocabulary/SymTabEntry.h"
#include "platform/Containers.h"
#include "runtime/Error.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class OutputChannel;

class SymTab : public FLSysObject {
 public:
  using EntryDictionary = leda_dictionary<SymTabEntry, int>;
  using EntryItem = EntryDictionary::item;

  SymTab();
  SymTab(const SymTab&);
  ~SymTab() override;

  using FLSysObject::display;
  // Writes "aSymTab".
  void print(OutputChannel&) const override;
  int isA(const std::string& className) const override;

  virtual SymTab& operator=(const SymTab&);
  // The symbol of (name, type, arity); a new name is entered. Integers and
  // floats carry their value as key and are never entered; a name starting
  // with "_" is a don't-care variable, and a lone "_" is a fresh one each time.
  virtual FSymbol getFSymbol(const std::string& name, InternalName::InternalType type, int arity);
  virtual FSymbol createNewSymbol(InternalName::InternalType type, int arity);
  // A fresh symbol whose generated name ends in "_" and the suffix.
  virtual FSymbol createNewSymbol(std::string suffix, InternalName::InternalType type, int arity);
  // The printable name of a symbol, "NULL" when the table does not know it.
  virtual std::string getName(const FSymbol&) const;
  // The same for an identifier; an unknown one is reported first.
  virtual std::string getName(const InternalName&) const;
  virtual int getArity(const FSymbol&) const;
  virtual int isDontCare(const FSymbol&) const;
  virtual InternalName::InternalType getType(const FSymbol&) const;
  // The listing: one line per entry in entry order, then "NextEntry : ".
  virtual void display(std::ostream&);
  virtual void clear();
  virtual void initObjects();
  virtual void deepCopy(const SymTab&);
  virtual EntryItem findEntry(const std::string& name, InternalName::InternalType type, int arity) const;
  // Linear search by entry number.
  virtual EntryItem findEntry(int number) const;

  int giveNextEntry() const { return nextEntry; }

  static const Error ArityNotZero;
  static const Error SymbolNotFound;
  static const Error NegativeArity;
  static const Error NoSymbolType;
  static const Error WrongSymbolType;

 private:
  using EntryIterator = decltype(std::declval<EntryItem>().get());
  // A slot of the name index: the number of an entry and the hash of its
  // (name, type, arity); hash 0 marks an empty slot.
  struct NameSlot {
    std::uint32_t hash;
    int number;
  };

  // The entry name of a symbol; numbers are written from their value.
  std::string lookupName(const FSymbol& symbol, bool& found) const;
  // Records a new entry in the number and name indexes.
  void indexEntry(EntryItem item);
  void clearIndexes();
  static std::uint32_t hashOf(std::string_view name, InternalName::InternalType type, int arity);

  // The entries in listing order (type, arity, name) with their numbers.
  EntryDictionary entries;
  // The symbol index: entry number -> the entry of that number. A symbol
  // names the entry of its key when its type and arity are the entry's.
  std::vector<EntryIterator> symbols;
  // Name lookup beside the ordered entries: open addressing over a power of
  // two slots, at most half of them used.
  std::vector<NameSlot> nameIndex;
  std::size_t indexedNames = 0;
  int nextEntry;
};

OutputChannel& operator<<(OutputChannel&, const SymTab&);

// The source text of a string symbol's name (which keeps its enclosing double
// quotes): backslash, double quote, line feed and tab inside the quotes are
// written as the escapes the grammar reads back. Other names are unchanged.
std::string sourceStringText(const std::string& name);

// The digits of a float constant (without its "#"): the shortest general
// format of 6 to 9 significant digits that reads back to the same
// single-precision value, independent of any locale.
std::string sourceFloatText(float value);

}  // namespace tarno
