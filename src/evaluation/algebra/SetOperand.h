// The relation of every object-base operator and of the join, difference,
// re-keying and aggregation: rows filed under keys, each row kept once per
// key; keys and rows read in identifier and row order.
#pragma once

#include "evaluation/algebra/Operand.h"
#include "evaluation/algebra/RowStore.h"

namespace tarno {

class SetOperand : public Operand {
 public:
  SetOperand(leda_list<FSymbol> pattern, SetType kind);

  int empty() override;
  // The number of keys.
  int size() override;
  // A DicIterator over the keys.
  Iterator* getOperandIterator(Iterator* previous) override;
  // The rows under key; null (and the previous iterator given up) when the
  // key is absent.
  Iterator* getContextIterator(const InternalName& key, Iterator* previous) override;
  leda_list<FSymbol>* getContextPattern() override;
  int compTotalSize(Operand& other) override;
  int contextSize(const InternalName& key) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
  int resultObject(const InternalName& key) override;
  // Adds a copy of the row's first `width` values under key unless the key
  // holds an equal row.
  void insert(const InternalName& key, const InternalName* values) override;
  // Adds a copy of a row the key does not hold yet, without the test.
  void append(const InternalName& key, const InternalName* values) { rows.append(key, values); }
  RowStore* giveContextRows() override;
  // Room for `keys` keys and `rows` rows (see RowStore::reserve).
  void reserve(std::size_t keys, std::size_t rowCount) { rows.reserve(keys, rowCount); }

  int giveWidth() const { return rows.width(); }

 private:
  RowStore rows;
};

}  // namespace tarno
