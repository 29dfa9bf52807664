// The join of two relations.
#include "evaluation/algebra/Merge.h"

#include "evaluation/algebra/RowStore.h"
#include "evaluation/algebra/SetOperand.h"
#include "evaluation/algebra/Sort.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// The first 1-based position of variable in the pattern, or 0.
int positionIn(const leda_list<FSymbol>& pattern, const FSymbol& variable) {
  int position = 1;
  for (const FSymbol& v : pattern) {
    if (v == variable) return position;
    ++position;
  }
  return 0;
}

inline std::uint32_t valueHash(const InternalName& value) {
  // The high half is folded into the low one because sortMerge picks its slot from the low bits
  // alone.
  std::uint64_t h = hashInto(0x2545F4914F6CDD1Dull, value);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

Merge::Merge(std::string name, int arity, int n, leda_list<int*>& variableEqualities,
             leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
             leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
             leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
             int total, leda_list<int*>& bindings, leda_list<int>& piFlags)
    : BaseOperator(std::move(name), arity, n, variableEqualities, atomEqualities, joins, matchVariables,
                   operandVariables, constantPositions, constants, keyPositions, resultPattern, dontCare, keyOnly,
                   bindings, piFlags),
      result(nullptr),
      inputWidth(total) {
  resultRow.assign(resultRowWidth(), InternalName::UndefinedObject);
  // These four arrays are indexed by iterated rank, not by operand index; iterated[j] leads from
  // rank j to the operand. Join and result records use the same ranks.
  contextStores.assign(iterated.size(), nullptr);
  contextGroup.assign(iterated.size(), RowStore::None);
  contextRow.assign(iterated.size(), nullptr);
  contextAt.assign(iterated.size(), RowStore::None);
}

Merge::~Merge() = default;

int Merge::representsHost(FSymbol&, int& column) const {
  column = 0;
  return 0;
}

// Checks each column number in the join and result records against the width of its input.
// joinHolds and insertOutputRow index raw rows without a test of their own, so compute must call
// this first. For an input of width 2, columns 1 and 2 pass while 0 and 3 reject the whole
// computation.
bool Merge::tablesFitInputs() const {
  auto width = [this](int rank) {
    RowStore* rows = inputOperands[iterated[rank]]->giveContextRows();
    return rows ? rows->width() : inputOperands[iterated[rank]]->getContextPattern()->length();
  };
  for (const Join& j : iteratedJoins)
    if (j.col1 < 1 || j.col1 > width(j.op1) || j.col2 < 1 || j.col2 > width(j.op2)) return false;
  for (const OperandVariable& v : givenVariables)
    if (v.col < 1 || v.col > width(v.op)) return false;
  return true;
}

// Chooses one of four courses: an existence test for an empty result pattern, a hash join when the
// inputs share a variable, a plain copy when just one input supplies result variables, and
// otherwise the product of all key and row combinations. Every course writes into the member
// result.
Operand* Merge::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  if (!ok) return nullptr;
  startWork();
  access = om;
  operands = inputs;
  result = new SetOperand(pattern, Operand::RowSet);
  if (!initializeOperandIter(inputs)) return result;
  if (debugFlag) display();

  bool labelled = true;
  if (!tablesFitInputs()) {
    // Tables the compiler never builds: nothing is derived from them.
  } else if (pattern.empty()) {
    labelled = false;
    // Every combination of keys is tried until one passes.
    bool holds = false;
    for (;;) {
      // Both tests look at the same current keys, so a row combination under one set of keys
      // cannot be paired with an existence join under another.
      if (someContextCombination() && checkEquality()) {
        holds = true;
        break;
      }
      int q = 0;
      while (q < n && !keyIterators[q]->next()) keyIterators[q++]->first();
      // Reaching n means every iterator has wrapped to its first key, so all combinations were
      // tried. Without operands this ends the loop after a single try.
      if (q == n || cancelled()) break;
    }
    if (holds) result->insert(InternalName::UndefinedObject, nullptr);
  } else {
    set<FSymbol> shared;
    varsIntersection(inputs, shared);
    Operand* first = inputs.head();
    Operand* last = inputs.back();
    // Any one shared variable will do for the index, since sortMerge still tests all join records
    // on each candidate pair.
    if (!shared.empty()) {
      // Both inputs must be the two context inputs, joined on every shared variable.
      if (n == 2 && iterated.size() == 2) sortMerge(first, last, shared.choose());
    } else if (isrelevant(first) && !isrelevant(last)) {
      labelled = false;
      copy(first);
    } else if (isrelevant(last) && !isrelevant(first)) {
      labelled = false;
      copy(last);
    } else if (!iterated.empty()) {
      // The first combination of keys is handled before the loop, which then advances operand 0
      // fastest. Inputs with 2 and 3 keys lead to 6 calls.
      internalCompute();
      int q = 0;
      while (q < n && !cancelled()) {
        if (keyIterators[q]->next()) {
          internalCompute();
          q = 0;
        } else {
          keyIterators[q]->first();
          ++q;
        }
      }
    }
  }
  // Rows gathered before a cancellation are given up, so that a partial join is not taken for the
  // full one.
  if (wasCancelled()) result = static_cast<SetOperand*>(emptiedAfterCancel(result));
  if (debugFlag) {
    if (labelled)
      displayResultOf(result, access);
    else
      result->display(debugChannel, access);
  }
  SetOperand* answer = result;
  result = nullptr;
  return answer;
}

void Merge::varsIntersection(leda_list<Operand*>& inputs, set<FSymbol>& shared) {
  if (inputs.empty() || !inputs.head() || !inputs.back()) return;
  leda_list<FSymbol>* first = inputs.head()->getContextPattern();
  leda_list<FSymbol>* last = inputs.back()->getContextPattern();
  if (!first || !last || first->empty() || last->empty()) return;
  for (const FSymbol& v : *first)
    if (positionIn(*last, v)) shared.insert(v);
}

int Merge::isrelevant(Operand* input) {
  leda_list<FSymbol>* columns = input->getContextPattern();
  if (!columns || columns->empty()) return 0;
  for (const FSymbol& v : *columns)
    if (positionIn(pattern, v)) return 1;
  return 0;
}

// Finds the rows filed under the current key of each iterated operand. It answers false as soon as
// one of them has none, so on success each rank has a first row to start from.
bool Merge::contextGroups() {
  for (std::size_t j = 0; j < iterated.size(); ++j) {
    int o = iterated[j];
    contextStores[j] = inputOperands[o]->giveContextRows();
    if (!contextStores[j]) return false;
    contextGroup[j] = contextStores[j]->findGroup(keyIterators[o]->atColumn(1));
    if (contextGroup[j] == RowStore::None || contextStores[j]->firstRow(contextGroup[j]) == RowStore::None)
      return false;
  }
  return true;
}

// Needs contextRow set for each rank named in a join. Without join records it holds trivially.
bool Merge::joinHolds() const {
  for (const Join& j : iteratedJoins)
    if (contextRow[j.op2][j.col2 - 1] != contextRow[j.op1][j.col1 - 1]) return false;
  return true;
}

// A record with operand rank 1, column 2 and r 0 copies contextRow[1][1] to resultRow[0]. All rows
// go under UndefinedObject because a join has no host object.
void Merge::insertOutputRow() {
  for (const OperandVariable& v : givenVariables) resultRow[v.r] = contextRow[v.op][v.col - 1];
  result->insert(InternalName::UndefinedObject, resultRow.data());
}

template <class Visit>
void Merge::forEachContextCombination(Visit&& visit) {
  // Steps through the row combinations like an odometer; visit stops the walk by returning true.
  // Groups of 2 and 3 rows give up to 6 visits.
  if (!contextGroups()) return;
  std::size_t k = iterated.size();
  for (std::size_t j = 0; j < k; ++j) {
    contextAt[j] = contextStores[j]->firstRow(contextGroup[j]);
    contextRow[j] = contextStores[j]->row(contextAt[j]);
  }
  for (;;) {
    if (visit()) return;
    // Context 0 varies fastest.
    std::size_t p = 0;
    for (; p < k; ++p) {
      contextAt[p] = contextStores[p]->nextRow(contextAt[p]);
      if (contextAt[p] != RowStore::None) {
        contextRow[p] = contextStores[p]->row(contextAt[p]);
        break;
      }
      // This context is exhausted: it is rewound to its first row and the loop carries on to the
      // next one.
      contextAt[p] = contextStores[p]->firstRow(contextGroup[p]);
      contextRow[p] = contextStores[p]->row(contextAt[p]);
    }
    if (p == k || cancelled()) return;
  }
}

bool Merge::someContextCombination() {
  // No contexts means no condition to fail, so the key combination passes.
  if (iterated.empty()) return true;
  bool found = false;
  forEachContextCombination([&] { return found = joinHolds(); });
  return found;
}

void Merge::internalCompute() {
  forEachContextCombination([&] {
    if (joinHolds()) insertOutputRow();
    return false;
  });
}

// Each join needs only one matching pair of rows under the current keys, and different joins may
// be satisfied by different rows. This is why it serves as a test but binds no variables.
int Merge::checkEquality() {
  if (existenceJoinOperands.empty()) return 1;
  for (std::size_t s = 0; s < existenceJoinOperands.size(); ++s) {
    int o = existenceJoinOperands[s];
    existenceJoinSlots[s] = inputOperands[o]->getContextIterator(keyIterators[o]->atColumn(1), existenceJoinSlots[s]);
    if (!existenceJoinSlots[s]) return 0;
    if (!existenceJoinSlots[s]->first()) {
      MemoryManager::release(existenceJoinSlots[s]);
      // The slot is handed back to getContextIterator on the next call, so it must not keep a
      // released iterator.
      existenceJoinSlots[s] = nullptr;
      return 0;
    }
  }
  for (const Join& j : existenceJoins) {
    Iterator* a = existenceJoinSlots[j.op1];
    Iterator* b = existenceJoinSlots[j.op2];
    bool found = false;
    for (int outer = a->first(); outer && !found; outer = a->next()) {
      InternalName value = a->atColumn(j.col1);
      // Both sides read the same cursor here, so the two columns are compared within one row. The
      // nested loop would move the outer position.
      if (a == b) {
        found = b->atColumn(j.col2) == value;
        continue;
      }
      for (int inner = b->first(); inner; inner = b->next())
        if (b->atColumn(j.col2) == value) {
          found = true;
          break;
        }
    }
    if (!found) return 0;
  }
  return 1;
}

// Joins all rows of both inputs, whatever their keys, by indexing the second and probing with the
// first. It relies on compute having checked that there are exactly two iterated operands, so that
// rank 0 is first and rank 1 is second.
void Merge::sortMerge(Operand* first, Operand* second, FSymbol variable) {
  if (debugFlag) {
    // The re-keying is done by the hash index below; the trace still shows
    // the re-keyed relation as the listing of a sort.
    leda_list<FSymbol> secondPattern = *second->getContextPattern();
    Sort* sort = new Sort("sort", 1, variable, secondPattern);
    leda_list<Operand*> sortInput(second);
    MemoryManager::release(sort->compute(sortInput, access));
    MemoryManager::release(sort);
  }
  RowStore* left = first->giveContextRows();
  RowStore* right = second->giveContextRows();
  int leftColumn = positionIn(*first->getContextPattern(), variable) - 1;
  int rightColumn = positionIn(*second->getContextPattern(), variable) - 1;
  if (!left || !right || leftColumn < 0 || rightColumn < 0) return;

  // The index: rows of the second input chained by their value of the variable.
  std::uint32_t rows = right->rowCount();
  // The size is a power of two, so the mask can replace a division, and at least twice the row
  // count, so an empty slot always ends a probe. For 20 rows it grows from 16 to 32 to 64.
  std::size_t size = 16;
  while (size < static_cast<std::size_t>(rows) * 2) size *= 2;
  indexTable.assign(size, RowStore::None);
  indexNext.assign(rows, RowStore::None);
  std::uint32_t mask = static_cast<std::uint32_t>(size) - 1;
  for (std::uint32_t r = 0; r < rows; ++r) {
    const InternalName& value = right->row(r)[rightColumn];
    // Each used slot holds the head of the chain for one value. A slot taken by a different value
    // sends the probe to the next one, wrapping at the end.
    for (std::uint32_t slot = valueHash(value) & mask;; slot = (slot + 1) & mask) {
      std::uint32_t head = indexTable[slot];
      if (head == RowStore::None) {
        indexTable[slot] = r;
        break;
      }
      if (right->row(head)[rightColumn] == value) {
        // The new row goes in right behind the head, so the slot need not change. Rows 3, 5 and 9
        // with equal values are chained as 3, 9, 5.
        indexNext[r] = indexNext[head];
        indexNext[head] = r;
        break;
      }
    }
    if (cancelled()) return;
  }

  std::uint32_t leftRows = left->rowCount();
  for (std::uint32_t l = 0; l < leftRows; ++l) {
    contextRow[0] = left->row(l);
    const InternalName& value = contextRow[0][leftColumn];
    std::uint32_t chain = RowStore::None;
    for (std::uint32_t slot = valueHash(value) & mask;; slot = (slot + 1) & mask) {
      std::uint32_t head = indexTable[slot];
      // An empty slot proves that the second input lacks this value; the chain stays None and the
      // row yields nothing.
      if (head == RowStore::None) break;
      if (right->row(head)[rightColumn] == value) {
        chain = head;
        break;
      }
    }
    for (std::uint32_t r = chain; r != RowStore::None; r = indexNext[r]) {
      contextRow[1] = right->row(r);
      // The index matched a single variable, so the remaining join records are tested here.
      if (joinHolds()) insertOutputRow();
      if (cancelled()) return;
    }
    // Left rows without a partner never reach the test inside the chain loop, so cancellation is
    // checked here as well.
    if (cancelled()) return;
  }
}

// Projects the input onto the result pattern. For input columns X, Y, Z and the pattern Z, X,
// columns becomes 2, 0. If the input lacks a pattern variable, nothing is inserted.
void Merge::copy(Operand* input) {
  std::vector<int> columns;
  leda_list<FSymbol>* inputPattern = input->getContextPattern();
  for (const FSymbol& v : pattern) {
    int position = positionIn(*inputPattern, v);
    if (!position) return;
    columns.push_back(position - 1);
  }
  forEachRow(input, [&](const InternalName* row, std::uint32_t) {
    for (std::size_t i = 0; i < columns.size(); ++i) resultRow[i] = row[columns[i]];
    result->insert(InternalName::UndefinedObject, resultRow.data());
  });
}

void Merge::display() const {
  debugChannel << "\n" << "Merge(";
  for (int slot = 0; slot < arity; ++slot)
    for (int i = 0; i < n; ++i)
      if (keyPositions[i] == slot) {
        debugChannel << "op#" << i + 1;
        break;
      }
  debugChannel << ")" << "\n";
  BaseOperator::display();
  displayOperandContents();
}

}  // namespace tarno
