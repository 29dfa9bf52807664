// The symbol table: turns the names of a program (constants, functions,
// predicates, strings, variables) into FSymbol values and back, makes fresh
// symbols that cannot clash with written names, and holds the 38 predefined
// symbols. Program tables, rule variable tables and the object base's table
// are all instances of this class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "language/vocabulary/FSymbol.h"
#include "language/vocabulary/SymTabEntry.h"
#include "platform/HashedNumbers.h"
#include "runtime/Error.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class OutputChannel;

class SymTab : public FLSysObject {
 public:
  // An entry found in the table (its number), or none.
  class EntryItem {
   public:
    EntryItem() = default;
    explicit operator bool() const { return number >= 0; }

   private:
    friend class SymTab;
    explicit EntryItem(int number) : number(number) {}
    int number = -1;
  };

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
  // The entry of a number.
  virtual EntryItem findEntry(int number) const;

  int giveNextEntry() const { return nextEntry; }

  static const Error ArityNotZero;
  static const Error SymbolNotFound;
  static const Error NegativeArity;
  static const Error NoSymbolType;
  static const Error WrongSymbolType;

 private:
  // An entry, filed under its number: its name (a length and the characters,
  // kept in the table's name store), its type and its arity. No name: no
  // entry of that number. A function or predicate symbol the table made
  // itself and named after its own number ("f0_12" for entry 12) keeps no
  // name and no place in the name index: its name is written from the
  // number, and a lookup of such a name reads the number back.
  struct Entry {
    const char* name;
    std::int32_t type;
    std::int32_t arity;
  };
  // The entry name of a symbol; numbers are written from their value.
  std::string lookupName(const FSymbol& symbol, bool& found) const;
  // The entry of a number, null when there is none.
  const Entry* entryOf(int number) const;
  // The place of an entry number, made when the blocks do not reach it.
  Entry& entrySlot(int number);
  // Files an entry under its (non-negative) number and in the name index.
  void enter(int number, std::string_view name, InternalName::InternalType type, int arity);
  // Keeps a copy of a name's characters (after their length) in the name store.
  const char* storeName(std::string_view name);
  static std::string_view nameOf(const Entry& entry);
  // The name of the entry of a number, made or stored.
  static std::string fullName(int number, const Entry& entry);
  static bool isMade(const Entry& entry);
  // The entry a name made from a number names, if there is one.
  EntryItem findMade(std::string_view name, InternalName::InternalType type, int arity) const;
  void clearEntries();
  static std::uint32_t hashOf(std::string_view name, InternalName::InternalType type, int arity);

  // The entries by number, in blocks that never move: the first holds
  // firstBlock entries, each next one twice as many up to blockLimit.
  static constexpr std::size_t firstBlock = 16;
  static constexpr std::size_t blockLimit = 4096;
  static std::size_t blockSize(std::size_t block);
  std::vector<std::unique_ptr<Entry[]>> entryBlocks;
  std::size_t entryCapacity = 0;
  // The name store: blocks of characters that never move, growing like the
  // entry blocks; a long name gets a block of its own.
  std::vector<std::unique_ptr<char[]>> nameBlocks;
  char* nameFree = nullptr;
  std::size_t nameRoom = 0;
  std::size_t nameBlockSize = 0;
  // The entry numbers by the hash of (name, type, arity).
  HashedNumbers nameIndex;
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
