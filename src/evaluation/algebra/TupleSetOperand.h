// The answers of a query: one flat set of rows without keys, each row kept
// once, read in row order. Its key iterator walks the rows themselves.
#pragma once

#include "evaluation/algebra/Operand.h"
#include "evaluation/algebra/RowStore.h"

namespace tarno {

class TupleSetOperand : public Operand {
 public:
  TupleSetOperand(leda_list<FSymbol> pattern, SetType kind);

  int empty() override;
  // The number of rows.
  int size() override;
  // An iterator over all rows, one column per pattern variable.
  Iterator* getOperandIterator(Iterator* previous) override;
  // No rows under keys: an empty iterator.
  Iterator* getContextIterator(const InternalName& key, Iterator* previous) override;
  leda_list<FSymbol>* getContextPattern() override;
  int compTotalSize(Operand& other) override;
  int contextSize(const InternalName& key) override;
  void print(OutputChannel& channel) const override;
  // Rows only: each value with its variable, a line per row.
  void display(OutputChannel& channel, OMAccess* access) override;
  int isA(const std::string& className) const override;
  int resultObject(const InternalName& key) override;
  // Adds a copy of the row unless an equal row is present; the key is ignored.
  void insert(const InternalName& key, const InternalName* values) override;

  // The rows, filed under the one key UndefinedObject.
  RowStore* giveRows() { return &rows; }

 private:
  RowStore rows;
};

}  // namespace tarno
