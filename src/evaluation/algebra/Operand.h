// A relation of variable bindings: the value every algebra operator takes and
// returns. Its columns are named by a pattern of variables; its rows are
// filed under key objects (the host of the literal that made them, or
// UndefinedObject). Readers never see the storage: they ask for an iterator
// over the keys and, per key, for an iterator over that key's rows.
#pragma once

#include <string>

#include "language/vocabulary/FSymbol.h"
#include "objectbase/Iterator.h"
#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class OMAccess;
class OutputChannel;
class RowStore;

class Operand : public ManagedObject {
 public:
  // Every relation of the system is created with kind 2.
  enum SetType : int { RowSet = 2 };

  Operand(leda_list<FSymbol> pattern, SetType kind);
  ~Operand() override;

  virtual int empty() = 0;
  virtual int size() = 0;
  // Iterators take the caller's previous iterator and reuse it when it is of
  // the class they hand out; otherwise they give it up and make a new one.
  virtual Iterator* getOperandIterator(Iterator* previous) = 0;
  virtual Iterator* getContextIterator(const InternalName& key, Iterator* previous) = 0;
  virtual leda_list<FSymbol>* getContextPattern() = 0;
  virtual int compTotalSize(Operand& other) = 0;
  virtual int contextSize(const InternalName& key) = 0;
  virtual void print(OutputChannel& channel) const;
  // The rows without names: identifiers as letter and number.
  virtual void display(OutputChannel& channel);
  // The rows with the texts the access layer gives the identifiers.
  virtual void display(OutputChannel& channel, OMAccess* access);
  virtual int isA(const std::string& className) const;
  virtual int resultObject(const InternalName& key) = 0;
  virtual void insert(const InternalName& key, const InternalName* values) = 0;
  virtual SetType getType() const;

  // The rows its context iterators read, filed by key, for operators that
  // walk them without iterators; null when it has no context rows.
  virtual RowStore* giveContextRows();

  const leda_list<FSymbol>& givePattern() const { return pattern; }

 protected:
  // The common listing: each key on a line ("true" for UndefinedObject),
  // its rows indented, an empty line after each key and one at the end.
  // Without an access layer identifiers are written as letter and number.
  void displayByKeys(OutputChannel& channel, OMAccess* access);
  // An iterator without rows: the previous one when it is such an iterator.
  static Iterator* emptyIterator(Iterator* previous);

  leda_list<FSymbol> pattern;
  SetType kind;
};

// The text of an identifier as listings show it: the access layer's text,
// or letter and number without an access layer.
std::string identifierText(const InternalName& name, OMAccess* access);

}  // namespace tarno
