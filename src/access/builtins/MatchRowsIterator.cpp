// Row sets of the pattern built-ins.
#include "access/builtins/MatchRowsIterator.h"

namespace tarno {

// Holds the distinct rows of a pattern call, each copied into storage that the iterator owns.
MatchRowsIterator::MatchRowsIterator(int width) : TupleSetIterator(&stored, width) {}

void MatchRowsIterator::addRow(const InternalName* row, int length) {
  std::vector<InternalName> copy(row, row + length);
  if (stored.member(Tuple(copy.data(), length))) return;
  elements.push_back(std::move(copy));
  // Built over the held copy, because the caller refills its row for the next match.
  stored.insert(Tuple(elements.back().data(), length));
}

}  // namespace tarno
