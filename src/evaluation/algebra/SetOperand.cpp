// Rows under keys.
#include "evaluation/algebra/SetOperand.h"

#include "evaluation/algebra/DicIterator.h"
#include "evaluation/algebra/GroupRowIterator.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// The width is read from this->pattern because the parameter has already been moved into the base
// class by then. Every row filed here must therefore have one identifier per pattern variable.
SetOperand::SetOperand(leda_list<FSymbol> pattern, SetType kind)
    : Operand(std::move(pattern), kind), rows(this->pattern.length()) {}

int SetOperand::empty() { return rows.empty() ? 1 : 0; }

int SetOperand::size() { return static_cast<int>(rows.groupCount()); }

Iterator* SetOperand::getOperandIterator(Iterator* previous) { return reuseIterator<DicIterator>(previous, &rows); }

// An absent key also ends the previous iterator, so a caller must replace its pointer with the
// answer and never use the old one again.
Iterator* SetOperand::getContextIterator(const InternalName& key, Iterator* previous) {
  std::uint32_t group = rows.findGroup(key);
  if (group == RowStore::None) {
    MemoryManager::release(previous);
    return nullptr;
  }
  return reuseIterator<GroupRowIterator>(previous, &rows, group);
}

leda_list<FSymbol>* SetOperand::getContextPattern() { return &pattern; }

// Compares counts, not contents: the number of keys first, then the rows under each key. With a
// holding 2 rows and b holding 1, the other operand must answer 2 for a and 1 for b, whatever
// those rows contain.
int SetOperand::compTotalSize(Operand& other) {
  if (size() != other.size()) return 0;
  for (std::uint32_t g = 0; g < rows.groupCount(); ++g)
    if (static_cast<int>(rows.groupSize(g)) != other.contextSize(rows.groupKey(g))) return 0;
  return 1;
}

int SetOperand::contextSize(const InternalName& key) {
  std::uint32_t group = rows.findGroup(key);
  return group == RowStore::None ? 0 : static_cast<int>(rows.groupSize(group));
}

void SetOperand::print(OutputChannel& channel) const { channel << "anSetOperand"; }

int SetOperand::isA(const std::string& className) const {
  return className == "SetOperand" ? 1 : Operand::isA(className);
}

int SetOperand::resultObject(const InternalName& key) { return rows.findGroup(key) != RowStore::None ? 1 : 0; }

void SetOperand::insert(const InternalName& key, const InternalName* values) { rows.insert(key, values); }

RowStore* SetOperand::giveContextRows() { return &rows; }

}  // namespace tarno
