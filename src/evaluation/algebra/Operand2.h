// A relation of single objects without rows: the result of a projection on
// one variable, and the empty result of a join whose input is missing.
#pragma once

#include "evaluation/algebra/Operand.h"
#include "evaluation/algebra/RowStore.h"

namespace tarno {

class Operand2 : public Operand {
 public:
  Operand2();

  int empty() override;
  // The number of objects.
  int size() override;
  // An iterator over the objects in identifier order, one column.
  Iterator* getOperandIterator(Iterator* previous) override;
  // No rows: an empty iterator.
  Iterator* getContextIterator(const InternalName& key, Iterator* previous) override;
  leda_list<FSymbol>* getContextPattern() override;
  int compTotalSize(Operand& other) override;
  int contextSize(const InternalName& key) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
  int resultObject(const InternalName& key) override;
  // Adds the key to the objects; the values are ignored.
  void insert(const InternalName& key, const InternalName* values) override;

 private:
  RowStore objects;  // the objects as keys without rows
};

}  // namespace tarno
