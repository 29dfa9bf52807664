// Rows of one predicate.
#include "objectbase/MainMemPredFrame.h"

#include "objectbase/TupleStoreIterator.h"

namespace tarno {

// Stores and finds the rows of a predicate by handing them to a tuple store. The forms taking a
// plain row check its length and pass it on directly; the forms taking a list first copy it into
// the one scratch row and then call the plain forms. Iterators read the store itself, either in
// full or restricted to a prefix of at most arity columns.
MainMemPredFrame::MainMemPredFrame(int arity)
    : rows(arity), arity(arity), scratch(new InternalName[arity > 0 ? arity : 0]) {}

MainMemPredFrame::~MainMemPredFrame() { delete[] scratch; }

Iterator* MainMemPredFrame::getIterator(Iterator* previous) {
  return reuseIterator<TupleStoreIterator>(previous, &rows, arity);
}

Iterator* MainMemPredFrame::getIterator(const InternalName* prefix, int n, Iterator* previous) {
  auto* rowsIter = reuseIterator<TupleStoreIterator>(previous, &rows, arity);
  if (prefix) rowsIter->restrict(prefix, n < arity ? n : arity);
  return rowsIter;
}

int MainMemPredFrame::size() { return rows.size(); }

void MainMemPredFrame::clear() { rows.clear(); }

void MainMemPredFrame::print(OutputChannel& channel) { printFrameRows(*this, channel); }

// The length test has to come first, because the store receives only a pointer and no length to
// check.
int MainMemPredFrame::insert(const InternalName* row, int n) { return n == arity && rows.insert(row) ? 1 : 0; }

int MainMemPredFrame::appears(const InternalName* row, int n) { return n == arity && rows.contains(row) ? 1 : 0; }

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
  return rows.replace(oldName, newName) ? 1 : 0;
}

}  // namespace tarno
