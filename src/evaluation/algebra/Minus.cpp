// The difference of two relations.
#include "evaluation/algebra/Minus.h"

#include <algorithm>

#include "evaluation/algebra/SetOperand.h"
#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// Order counts as well as content: (X,Y) and (Y,X) differ here, because consumers read rows by
// column position. The length test also keeps the second iterator inside its list.
bool samePattern(const leda_list<FSymbol>& a, const leda_list<FSymbol>& b) {
  if (a.length() != b.length()) return false;
  auto other = b.begin();
  for (const FSymbol& v : a) {
    if (v != *other) return false;
    ++other;
  }
  return true;
}

}  // namespace

const Error Minus::NoBinding(
    6, 50, Error::RealError, "NoBinding",
    "There are no bindings for variable in right argument of minus, empty result will be returned. Minus::compute ",
    "", "");

// Translates variable names into 1-based column numbers once, so that compute() works on numbers
// alone. With left (X,Y,Z), right (Z,X) and result (Y), pairs becomes {3,1},{1,2} and
// resultColumns becomes {2}. An unbound variable clears ok, and compute() then answers the empty
// result.
Minus::Minus(std::string name, leda_list<FSymbol> leftPattern, leda_list<FSymbol> rightPattern,
             leda_list<FSymbol> resultPattern, int arity, int alwaysEmpty)
    : Operator(std::move(name), arity, resultPattern),
      access(nullptr),
      rightVariables(rightPattern),
      alwaysEmpty(alwaysEmpty),
      ok(1),
      left(nullptr),
      right(nullptr),
      rightIndex(rightPattern.length()),
      currentLeftRow(nullptr) {
  resultRow.assign(pattern.length(), InternalName::UndefinedObject);
  if (rightPattern.length() > leftPattern.length()) {
    CentralErrorHandler.Report(NoBinding);
    ok = 0;
  }
  int j = 1;
  for (const FSymbol& v : rightPattern) {
    // rank() answers 0 for a variable the left pattern lacks, which is why columns count from 1
    // here.
    int i = leftPattern.rank(v);
    if (i)
      pairs.push_back({i, j});
    else {
      CentralErrorHandler.Report(NoBinding);
      ok = 0;
    }
    ++j;
  }
  for (const FSymbol& v : pattern) {
    int i = leftPattern.rank(v);
    if (i)
      resultColumns.push_back(i);
    else {
      CentralErrorHandler.Report(NoBinding);
      ok = 0;
    }
  }
  probe.assign(pairs.size(), InternalName::UndefinedObject);
}

Minus::~Minus() = default;

int Minus::representsHost(FSymbol&, int& column) const {
  column = 0;
  return 0;
}

// The last input is the right side, and the first is the left side only when there are at least
// two. A single input is therefore a negated literal with nothing before it, and left stays null.
Operand* Minus::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  startWork();
  access = om;
  operands = inputs;
  Operand* result = new SetOperand(pattern, Operand::RowSet);
  left = right = nullptr;
  if (inputs.empty() || alwaysEmpty || !ok) return result;
  right = inputs.back();
  if (inputs.length() >= 2) left = inputs.head();
  if (debugFlag) display();
  // A failed sub-expression gives no rows to subtract from or with.
  if (!right || (inputs.length() >= 2 && !left)) return result;

  if (!rightVariables.empty()) {
    internalCompute(result);
  } else if (!right->empty()) {
    // Without right variables one right row is enough to refute every left row, so the result
    // stays empty.
    return result;
  } else if (left) {
    leda_list<FSymbol>* leftPattern = left->getContextPattern();
    if (samePattern(*leftPattern, pattern)) {
      // The fresh result is not handed out on this path and must be given up. The lock gives the
      // caller a reference of its own to the left input.
      MemoryManager::release(result);
      return MemoryManager::lock(left);
    }
    // Consumers read the columns of the Minus pattern: the rows are copied
    // under their own keys in that layout.
    std::vector<int> columns;
    // Columns are 0-based here, so a variable missing on the left becomes -1 and the test below
    // copies nothing. Left (X,Y) with pattern (Y,X) gives 1,0.
    for (const FSymbol& v : pattern) columns.push_back(leftPattern->rank(v) - 1);
    RowStore* rows = left->giveContextRows();
    if (std::all_of(columns.begin(), columns.end(), [](int c) { return c >= 0; }))
      forEachRow(left, [&](const InternalName* row, std::uint32_t r) {
        for (std::size_t i = 0; i < columns.size(); ++i) resultRow[i] = row[columns[i]];
        result->insert(rows->groupKey(rows->groupOfRow(r)), resultRow.data());
      });
  } else {
    // No left side and an empty right side: the negation holds, which is expressed by one entry
    // under UndefinedObject without values.
    result->insert(InternalName::UndefinedObject, nullptr);
  }
  // A difference cut short may lack rows, so it is swapped for an empty relation before anyone
  // sees it.
  if (wasCancelled()) result = emptiedAfterCancel(result);
  if (debugFlag) displayResultOf(result, access);
  return result;
}

// Works in two passes: it first hashes the projected right rows, then keeps each left row whose
// projection is not among them. The index must be complete before the second pass, since a right
// row still missing would let its left partners through.
void Minus::internalCompute(Operand* result) {
  RowStore* leftRows = left ? left->giveContextRows() : nullptr;
  if (!leftRows) return;
  int leftWidth = leftRows->width();
  // The column numbers come from the patterns given at construction, so they are checked against
  // the actual row width before any row is read. A column equal to the width is the last valid
  // one.
  for (const Pair& p : pairs)
    if (p.left > leftWidth) return;
  for (int c : resultColumns)
    if (c > leftWidth) return;

  // The right rows, projected onto the right columns of the pairs.
  rightIndex.clear();
  // A right side without a row store leaves the index empty, and every left row then survives.
  if (RowStore* rightRows = right->giveContextRows()) {
    for (const Pair& p : pairs)
      if (p.right > rightRows->width()) return;
    for (std::uint32_t r = 0; r < rightRows->rowCount(); ++r) {
      const InternalName* row = rightRows->row(r);
      for (std::size_t i = 0; i < pairs.size(); ++i) probe[i] = row[pairs[i].right - 1];
      // One common key puts all projections into a single group, number 0, which is the group
      // appearsOnRightSide() searches.
      rightIndex.insert(InternalName::UndefinedObject, probe.data());
      if (cancelled()) return;
    }
  }
  for (std::uint32_t l = 0; l < leftRows->rowCount(); ++l) {
    currentLeftRow = leftRows->row(l);
    if (!appearsOnRightSide()) {
      for (std::size_t i = 0; i < resultColumns.size(); ++i) resultRow[i] = currentLeftRow[resultColumns[i] - 1];
      result->insert(InternalName::UndefinedObject, resultRow.data());
      // Without result columns all surviving rows look alike, so the first one settles the answer.
      if (resultColumns.empty()) return;
    }
    if (cancelled()) return;
  }
}

// Both projections follow the order of pairs, so they compare column by column. With pairs
// {3,1},{1,2} the left row (a,b,c) probes for (c,a). The probe buffer is shared with the index
// building, which must be finished by now.
int Minus::appearsOnRightSide() {
  // Group 0 exists only once a row was inserted, so the empty index is answered first.
  if (rightIndex.empty()) return 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) probe[i] = currentLeftRow[pairs[i].left - 1];
  return rightIndex.findRow(0, probe.data()) != RowStore::None ? 1 : 0;
}

void Minus::display() const {
  debugChannel << "\n" << "Minus( ";
  if (left) debugChannel << "op#1,";
  debugChannel << "op#2)" << "\n" << "\n";
  displayInput(left, 1, access);
  displayInput(right, 2, access);
}

}  // namespace tarno
