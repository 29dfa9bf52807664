// A flat set of rows.
#include "evaluation/algebra/TupleSetOperand.h"

#include "evaluation/algebra/GroupRowIterator.h"
#include "runtime/OutputChannel.h"

namespace tarno {

TupleSetOperand::TupleSetOperand(leda_list<FSymbol> pattern, SetType kind)
    : Operand(std::move(pattern), kind), rows(this->pattern.length()) {}

// Counts rows where SetOperand counts keys, because the rows here share one key.
int TupleSetOperand::empty() { return rows.rowCount() == 0 ? 1 : 0; }

int TupleSetOperand::size() { return static_cast<int>(rows.rowCount()); }

Iterator* TupleSetOperand::getOperandIterator(Iterator* previous) {
  // All rows lie in group 0 once there is one; an empty set has no group 0.
  return reuseIterator<GroupRowIterator>(previous, &rows, std::uint32_t{0});
}

Iterator* TupleSetOperand::getContextIterator(const InternalName&, Iterator* previous) {
  return emptyIterator(previous);
}

leda_list<FSymbol>* TupleSetOperand::getContextPattern() { return &pattern; }

// Only the number of rows is compared; two sets of 3 different rows each answer 1.
int TupleSetOperand::compTotalSize(Operand& other) { return size() == other.size() ? 1 : 0; }

int TupleSetOperand::contextSize(const InternalName&) { return 0; }

void TupleSetOperand::print(OutputChannel& channel) const { channel << "anTupleSetOperand"; }

int TupleSetOperand::isA(const std::string& className) const {
  return className == "TupleSetOperand" ? 1 : Operand::isA(className);
}

int TupleSetOperand::resultObject(const InternalName&) { return 0; }

// The one shared key makes the duplicate test of the store span the whole set, and puts every row
// into group 0, which the iterator and display read.
void TupleSetOperand::insert(const InternalName&, const InternalName* values) {
  rows.insert(InternalName::UndefinedObject, values);
}

void TupleSetOperand::display(OutputChannel& channel, OMAccess* access) {
  // Without a row there is no group 0, and orderedRows must not be asked for it.
  if (rows.empty()) return;
  auto range = rows.orderedRows(0);
  for (const std::uint32_t* r = range.first; r != range.second; ++r) {
    const InternalName* row = rows.row(*r);
    // The column moves along with the pattern, which works because the constructor took the row
    // width from the pattern's length. Row (a, b) under pattern (X, Y) gives X with a, then Y with
    // b.
    int column = 0;
    for (const FSymbol& variable : pattern)
      channel << variable << "/" << identifierText(row[column++], access) << "  ";
    channel << "\n";
  }
}

}  // namespace tarno
