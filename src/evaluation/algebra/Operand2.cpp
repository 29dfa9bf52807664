// A set of objects.
#include "evaluation/algebra/Operand2.h"

#include "evaluation/algebra/DicIterator.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// The pattern is empty and the store has width 0: objects exist only as group keys, and size()
// counts those groups.
Operand2::Operand2() : Operand(leda_list<FSymbol>(), RowSet), objects(0) {}

int Operand2::empty() { return objects.empty() ? 1 : 0; }

int Operand2::size() { return static_cast<int>(objects.groupCount()); }

Iterator* Operand2::getOperandIterator(Iterator* previous) { return reuseIterator<DicIterator>(previous, &objects); }

Iterator* Operand2::getContextIterator(const InternalName&, Iterator* previous) {
  return emptyIterator(previous);
}

// The list is empty, so a consumer that looks up variables in it, such as MultiPi::compute(),
// finds no column.
leda_list<FSymbol>* Operand2::getContextPattern() { return &pattern; }

// Needs equal sizes and no rows in the other relation under any object held here. Two empty
// relations agree, as the loop has nothing to test.
int Operand2::compTotalSize(Operand& other) {
  if (size() != other.size()) return 0;
  for (std::uint32_t g = 0; g < objects.groupCount(); ++g)
    if (other.contextSize(objects.groupKey(g)) != 0) return 0;
  return 1;
}

int Operand2::contextSize(const InternalName&) { return 0; }

void Operand2::print(OutputChannel& channel) const { channel << "anOperand2"; }

int Operand2::isA(const std::string& className) const {
  return className == "Operand2" ? 1 : Operand::isA(className);
}

int Operand2::resultObject(const InternalName& key) { return objects.findGroup(key) != RowStore::None ? 1 : 0; }

// The values are not read, so callers may pass null.
void Operand2::insert(const InternalName& key, const InternalName*) { objects.addGroup(key); }

}  // namespace tarno
