// Argument rows with their results.
#include "objectbase/MainMemParamFrame.h"

#include <vector>

#include "objectbase/ExtendedTupleSetIterator.h"

namespace tarno {

// Keeps argument rows in an ordered set of tuples whose element arrays the frame itself allocates
// and frees. Each form of insert ends in the one taking a whole row, which stores its own copy, so
// the shared scratch row can be reused at once. Both forms of appears fill the scratch row with
// the arguments, let probeScratch search, and read the result from its last column. replace takes
// rows out, rewrites them and uses the same probe to find rows whose arguments now coincide.
MainMemParamFrame::MainMemParamFrame(int arity) : arity(arity), scratch(new InternalName[arity > 0 ? arity : 0]) {}

MainMemParamFrame::~MainMemParamFrame() {
  clear();
  delete[] scratch;
}

Iterator* MainMemParamFrame::getIterator(Iterator* previous) {
  return reuseIterator<ExtendedTupleSetIterator>(previous, &rows, arity);
}

Iterator* MainMemParamFrame::getIterator(const InternalName* prefix, int n, Iterator* previous) {
  auto* rowsIter = reuseIterator<ExtendedTupleSetIterator>(previous, &rows, arity);
  if (prefix) rowsIter->restrict(prefix, n < arity ? n : arity);
  return rowsIter;
}

int MainMemParamFrame::size() { return rows.size(); }

void MainMemParamFrame::clear() {
  // The tuples in the set only point at these arrays, so dropping the tuples alone would leave the
  // arrays allocated.
  for (const ExtendedTuple& row : rows) delete[] row.elements;
  rows.clear();
}

void MainMemParamFrame::print(OutputChannel& channel) { printFrameRows(*this, channel); }

int MainMemParamFrame::insert(const InternalName* row, int n) {
  if (n != arity || n < 1) return 0;
  // An undefined result would act as a wildcard inside the set and take over
  // the results of other rows: such a row is never stored.
  if (row[n - 1] == InternalName::UndefinedObject) return 0;
  // With a defined result the row order only reads the probe.
  if (rows.member(ExtendedTuple(const_cast<InternalName*>(row), n))) return 0;
  InternalName* stored = new InternalName[n];
  for (int i = 0; i < n; ++i) stored[i] = row[i];
  rows.insert(ExtendedTuple(stored, n));
  return 1;
}

int MainMemParamFrame::insert(const InternalName* args, int n, const InternalName& result) {
  if (n != arity - 1 || n < 0) return 0;
  for (int i = 0; i < n; ++i) scratch[i] = args[i];
  scratch[n] = result;
  return insert(scratch, arity);
}

int MainMemParamFrame::insert(leda_list<InternalName>& row) {
  if (row.length() != arity) return 0;
  int i = 0;
  for (const InternalName& x : row) scratch[i++] = x;
  return insert(scratch, arity);
}

bool MainMemParamFrame::probeScratch() {
  // Has to be set anew before each search, because a hit overwrites this column with a stored
  // result.
  scratch[arity - 1] = InternalName::UndefinedObject;
  return rows.member(ExtendedTuple(scratch, arity));
}

int MainMemParamFrame::appears(const InternalName* args, int n, InternalName& result) {
  if (n != arity - 1 || n < 0) return 0;
  for (int i = 0; i < n; ++i) scratch[i] = args[i];
  if (!probeScratch()) return 0;
  result = scratch[n];
  return 1;
}

int MainMemParamFrame::appears(leda_list<InternalName>& args, InternalName& result) {
  if (args.length() != arity - 1 || arity < 1) return 0;
  int i = 0;
  for (const InternalName& x : args) scratch[i++] = x;
  if (!probeScratch()) return 0;
  result = scratch[arity - 1];
  return 1;
}

int MainMemParamFrame::replace(const InternalName& oldName, const InternalName& newName,
                               leda_dictionary<InternalName, InternalName>& merges) {
  std::vector<ExtendedTuple> affected;
  for (const ExtendedTuple& row : rows)
    for (int i = 0; i < row.length; ++i)
      if (row.elements[i] == oldName) {
        affected.push_back(row);
        break;
      }
  for (ExtendedTuple& row : affected) {
    // The row leaves the set before its elements change, since its place in the order depends on
    // them. The copied tuple shares its array with the stored one.
    rows.del(row);
    for (int i = 0; i < row.length; ++i)
      if (row.elements[i] == oldName) row.elements[i] = newName;
    InternalName result = row.elements[arity - 1];
    for (int i = 0; i < arity - 1; ++i) scratch[i] = row.elements[i];
    if (!probeScratch()) {
      rows.insert(row);
      continue;
    }
    const InternalName& kept = scratch[arity - 1];
    // Replacing a by b in the rows (a, x) and (b, y) turns the first into (b, x); the probe finds
    // y, so (x, y) is filed and the first row's array is freed.
    if (kept != result && result.representsObject()) merges.insert(result, kept);
    delete[] row.elements;
  }
  return affected.empty() ? 0 : 1;
}

}  // namespace tarno
