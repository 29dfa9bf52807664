// Aggregates over the rows of a body.
#include "evaluation/algebra/Aggregation.h"

#include "access/OMAccess.h"
#include "access/builtins/BuiltinNumbers.h"
#include "evaluation/algebra/RowStore.h"
#include "evaluation/algebra/SetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// The order of min and max: exact values (a double holds every integer).
int compareNumbers(const InternalName& a, const InternalName& b) {
  double x = numberValue(a);
  double y = numberValue(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

Aggregation::Aggregation(std::string name, int arity, std::string aggregate, FSymbol aggregated,
                         leda_list<FSymbol> grouping)
    : Operator(std::move(name), arity, grouping),
      aggregated(aggregated),
      input(nullptr),
      access(nullptr),
      aggregate(std::move(aggregate)),
      valueColumn(0) {
  groupColumns.assign(pattern.length(), 0);
  groupRow.assign(pattern.length(), InternalName::UndefinedObject);
}

// Answers 0 for every variable and still sets column, so a caller that reads it after a 0 finds 0.
int Aggregation::representsHost(FSymbol&, int& column) const {
  column = 0;
  return 0;
}

// Every row under every key counts. The body keeps all its variables as
// columns, so its rows are its distinct solutions.
template <class Visit>
void Aggregation::eachRow(Visit&& visit) {
  // Without a row store nothing is visited, so each aggregate then works as on an empty body. When
  // cancelled, the walk just stops, and compute has to deal with the partial totals left behind.
  RowStore* rows = input->giveContextRows();
  if (!rows) return;
  if (rows->rowsFollowKeys()) {
    // Row by row as filed: no order to lay out.
    for (std::uint32_t r = 0; r < rows->rowCount(); ++r) {
      if (cancelled()) return;
      visit(rows->row(r));
    }
    return;
  }
  // Here position counts along the key order and must first be turned into a group. The range
  // holds row numbers, not rows, and its end is exclusive.
  for (std::uint32_t position = 0; position < rows->groupCount(); ++position) {
    auto range = rows->orderedRows(rows->groupInKeyOrder(position));
    for (const std::uint32_t* r = range.first; r != range.second; ++r) {
      if (cancelled()) return;
      visit(rows->row(*r));
    }
  }
}

// Needs valueColumn of at least 1, since column 0 would read before the row. Without an access
// layer the stored value is taken as it is.
InternalName Aggregation::valueOf(const InternalName* row) const {
  InternalName value = row[valueColumn - 1];
  return access ? access->resolveAnnotatedLiteral(value) : value;
}

// Overwrites the one shared groupRow, so its content counts only until the next row is visited.
// Columns are numbered from 1: a group variable in body column 3 is read from row[2].
void Aggregation::takeGroupRow(const InternalName* row) {
  for (std::size_t i = 0; i < groupColumns.size(); ++i) groupRow[i] = row[groupColumns[i] - 1];
}

Operand* Aggregation::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  startWork();
  access = om;
  input = inputs.empty() ? nullptr : inputs.head();
  if (!input) return nullptr;
  if (debugFlag) display();
  // Created before the columns are looked up, so a variable missing from the body gives an empty
  // relation. Null is returned only when there is no input.
  Operand* result = new SetOperand(pattern, Operand::RowSet);
  RowStore* rows = input->giveContextRows();
  // Without any row the columns are not looked for: the answers of an empty
  // body hold (count 0, sum 0), also for a body that yielded no pattern.
  if (rows && rows->rowCount() > 0) {
    leda_list<FSymbol>* columns = input->getContextPattern();
    valueColumn = columns->rank(aggregated);
    // A rank of 0 means the body lacks the variable. "nest" may go on because it never calls
    // valueOf.
    if (!valueColumn && aggregate != "nest") return result;
    int i = 0;
    for (const FSymbol& v : pattern) {
      groupColumns[i] = columns->rank(v);
      if (!groupColumns[i]) return result;
      ++i;
    }
  }
  if (aggregate == "min")
    minMax(result, true);
  else if (aggregate == "max")
    minMax(result, false);
  else if (aggregate == "sum")
    sumAvg(result, false);
  else if (aggregate == "avg")
    sumAvg(result, true);
  else if (aggregate == "count")
    count(result);
  else if (aggregate == "nest")
    nest(result);
  else
    errorChannel << "unknown aggregate operator" << "\n";
  // A cancelled walk leaves totals over only some of the rows. A count stopped after 10 of 50 rows
  // would otherwise be filed as 10.
  if (wasCancelled()) result = emptiedAfterCancel(result);
  if (debugFlag) displayResultOf(result, access);
  return result;
}

void Aggregation::minMax(Operand* result, bool minimum) {
  RowStore groups(static_cast<int>(groupRow.size()));
  std::vector<InternalName> best;
  eachRow([&](const InternalName* row) {
    InternalName value = valueOf(row);
    // This test has to come before insertRow: a group entered without a number would have no entry
    // in best, and the two would no longer line up. A group with no numbers at all therefore files
    // no row.
    if (!isNumber(value)) return;
    takeGroupRow(row);
    std::uint32_t g = groups.insertRow(InternalName::UndefinedObject, groupRow.data());
    // insertRow gives back the group's number, and an unseen group gets the next free one. Group
    // rows a, b, a give 0, 1, 0, so only the first two extend best.
    if (g == best.size()) {
      best.push_back(value);
      return;
    }
    int order = compareNumbers(value, best[g]);
    if (minimum ? order < 0 : order > 0) best[g] = value;
  });
  for (std::uint32_t g = 0; g < best.size(); ++g) result->insert(best[g], groups.row(g));
}

void Aggregation::sumAvg(Operand* result, bool average) {
  RowStore groups(static_cast<int>(groupRow.size()));
  std::vector<agginfo> states;
  eachRow([&](const InternalName* row) {
    takeGroupRow(row);
    std::uint32_t g = groups.insertRow(InternalName::UndefinedObject, groupRow.data());
    if (g == states.size()) states.emplace_back();
    agginfo& state = states[g];
    ++state.count;
    InternalName value = valueOf(row);
    if (!isNumber(value)) return;
    // The values 2, 3 and 0.5 first make integerSum 5; then 0.5 moves that 5 into sum, clears
    // exact and gives 5.5. A later integer 4 is added as a double, making 9.5, because exact is
    // never set again.
    if (state.exact && value.getType() == InternalName::IntegerValue) {
      state.integerSum += value.getKey();
      return;
    }
    if (state.exact) {
      state.sum = static_cast<double>(state.integerSum);
      state.exact = false;
    }
    state.sum += numberValue(value);
  });
  // Only the ungrouped case needs an answer here. With group variables an empty body has no
  // groups, and the loop below files nothing.
  if (groupRow.empty() && states.empty()) {
    // An empty body: its sum is 0, its average none.
    if (!average) result->insert(InternalName(0, InternalName::IntegerValue, 0), nullptr);
    return;
  }
  for (std::uint32_t g = 0; g < states.size(); ++g) {
    const agginfo& state = states[g];
    // Made a double even for an exact sum, so an average is not cut to an integer: 3 and 4 give
    // 7.0 / 2 = 3.5.
    double sum = state.exact ? static_cast<double>(state.integerSum) : state.sum;
    InternalName value;
    // A value beyond the numbers (an overflowing float sum) files no row.
    if (numberName(average ? sum / state.count : sum, value)) result->insert(value, groups.row(g));
  }
}

void Aggregation::count(Operand* result) {
  // Without group variables exactly one row is filed, with 0 for an empty body. With them, a group
  // exists only once a row has been seen, so no count of 0 is filed.
  if (groupRow.empty()) {
    int total = 0;
    eachRow([&](const InternalName*) { ++total; });
    result->insert(InternalName(total, InternalName::IntegerValue, 0), nullptr);
    return;
  }
  RowStore groups(static_cast<int>(groupRow.size()));
  std::vector<int> counts;
  eachRow([&](const InternalName* row) {
    takeGroupRow(row);
    std::uint32_t g = groups.insertRow(InternalName::UndefinedObject, groupRow.data());
    if (g == counts.size()) counts.push_back(0);
    ++counts[g];
  });
  for (std::uint32_t g = 0; g < counts.size(); ++g)
    result->insert(InternalName(counts[g], InternalName::IntegerValue, 0), groups.row(g));
}

void Aggregation::nest(Operand* result) {
  eachRow([&](const InternalName* row) {
    // The aggregated value is not read; every row is filed under the same key, and repeated group
    // rows are left to the result relation.
    takeGroupRow(row);
    result->insert(InternalName::UndefinedObject, groupRow.data());
  });
}

void Aggregation::display() const {
  debugChannel << "\n" << "{" << identifierText(aggregated, access);
  if (!pattern.empty()) debugChannel << " [" << variablesText(pattern, access) << "] ; ";
  debugChannel << "op#1} " << "\n";
  displayInput(input, 1, access);
}

}  // namespace tarno
