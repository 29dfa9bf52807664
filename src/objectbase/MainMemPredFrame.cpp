// Rows of one predicate.
#include "objectbase/MainMemPredFrame.h"

#include <vector>

#include "objectbase/TupleSetIterator.h"

namespace tarno {

MainMemPredFrame::MainMemPredFrame(int arity) : arity(arity), scratch(new InternalName[arity > 0 ? arity : 0]) {}

MainMemPredFrame::~MainMemPredFrame() {
  clear();
  delete[] scratch;
}

Iterator* MainMemPredFrame::getIterator(Iterator* previous) {
  return reuseIterator<TupleSetIterator>(previous, &rows, arity);
}

Iterator* MainMemPredFrame::getIterator(const InternalName* prefix, int n, Iterator* previous) {
  auto* rowsIter = reuseIterator<TupleSetIterator>(previous, &rows, arity);
  if (prefix) rowsIter->restrict(prefix, n < arity ? n : arity);
  return rowsIter;
}

int MainMemPredFrame::size() { return rows.size(); }

void MainMemPredFrame::clear() {
  for (const Tuple& row : rows) delete[] row.elements;
  rows.clear();
}

void MainMemPredFrame::print(OutputChannel& channel) { printFrameRows(*this, channel); }

int MainMemPredFrame::insert(const InternalName* row, int n) {
  if (n != arity || appears(row, n)) return 0;
  InternalName* stored = new InternalName[n > 0 ? n : 0];
  for (int i = 0; i < n; ++i) stored[i] = row[i];
  rows.insert(Tuple(stored, n));
  return 1;
}

int MainMemPredFrame::appears(const InternalName* row, int n) {
  if (n != arity) return 0;
  // The row order only reads the probe's identifiers.
  return rows.member(Tuple(const_cast<InternalName*>(row), n)) ? 1 : 0;
}

bool MainMemPredFrame::fillScratch(leda_list<InternalName>& row) {
  if (row.length() != arity) return false;
  int i = 0;
  for (const InternalName& x : row) scratch[i++] = x;
  return true;
}

int MainMemPredFrame::insert(leda_list<InternalName>& row) {
  return fillScratch(row) ? insert(scratch, arity) : 0;
}

int MainMemPredFrame::appears(leda_list<InternalName>& row) {
  return fillScratch(row) ? appears(scratch, arity) : 0;
}

int MainMemPredFrame::replace(const InternalName& oldName, const InternalName& newName,
                              leda_dictionary<InternalName, InternalName>&) {
  std::vector<Tuple> affected;
  for (const Tuple& row : rows)
    for (int i = 0; i < row.length; ++i)
      if (row.elements[i] == oldName) {
        affected.push_back(row);
        break;
      }
  for (Tuple& row : affected) {
    rows.del(row);
    for (int i = 0; i < row.length; ++i)
      if (row.elements[i] == oldName) row.elements[i] = newName;
    if (rows.member(row))
      delete[] row.elements;
    else
      rows.insert(row);
  }
  return affected.empty() ? 0 : 1;
}

}  // namespace tarno
