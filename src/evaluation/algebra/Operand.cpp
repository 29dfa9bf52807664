// The common part of the relations: pattern, kind and the keyed listing.
#include "evaluation/algebra/Operand.h"

#include "access/OMAccess.h"
#include "access/iterators/EmptyIterator.h"
#include "runtime/OutputChannel.h"

namespace tarno {

Operand::Operand(leda_list<FSymbol> pattern, SetType kind) : pattern(std::move(pattern)), kind(kind) {}

Operand::~Operand() = default;

void Operand::print(OutputChannel& channel) const { channel << "anOperand"; }

int Operand::isA(const std::string& className) const { return className == "Operand" ? 1 : 0; }

Operand::SetType Operand::getType() const { return kind; }

// The default for relations without context rows; Operator::forEachRow() then visits nothing.
RowStore* Operand::giveContextRows() { return nullptr; }

// Takes over the caller's previous iterator: it is either handed back as it is or released, so the
// caller must go on with the returned one only.
Iterator* Operand::emptyIterator(Iterator* previous) {
  if (previous && previous->isA(EmptyIterator::ClassName)) return previous;
  MemoryManager::release(previous);
  return new EmptyIterator();
}

void Operand::display(OutputChannel& channel) { displayByKeys(channel, nullptr); }

void Operand::display(OutputChannel& channel, OMAccess* access) { displayByKeys(channel, access); }

std::string identifierText(const InternalName& name, OMAccess* access) {
  if (!access) return name.asString();
  std::string text;
  access->makeString(name, text, 0, 0);
  return text;
}

// Walks the keys and, per key, its rows, through the virtual iterators alone, so one listing
// serves the different kinds of relation.
void Operand::displayByKeys(OutputChannel& channel, OMAccess* access) {
  if (empty()) {
    channel << "Operand is empty";
    return;
  }
  Iterator* keys = getOperandIterator(nullptr);
  Iterator* rows = nullptr;
  for (int more = keys->first(); more; more = keys->next()) {
    InternalName key = keys->atColumn(1);
    if (key == InternalName::UndefinedObject)
      channel << "true";
    else
      channel << identifierText(key, access);
    channel << "\n";
    // The row iterator goes back in for each key and may be reused or replaced there. Only the
    // last one is still owned here, hence the single release after the loop.
    rows = getContextIterator(key, rows);
    for (int row = rows ? rows->first() : 0; row; row = rows->next()) {
      channel << "   ";
      // Iterator columns count from 1 in pattern order. Pattern (X,Y) and row (a,b) print as "X/a
      // Y/b".
      int column = 1;
      for (const FSymbol& variable : pattern) {
        channel << variable << "/" << identifierText(rows->atColumn(column), access) << "  ";
        ++column;
      }
      channel << "\n";
    }
    channel << "\n";
  }
  MemoryManager::release(rows);
  MemoryManager::release(keys);
  channel << "\n";
}

}  // namespace tarno
