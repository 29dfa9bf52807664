// Projection on several variables.
#include "evaluation/algebra/MultiPi.h"

#include "evaluation/algebra/TupleSetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

MultiPi::MultiPi(std::string name, int arity, leda_list<FSymbol> variables)
    : Operator(std::move(name), arity, variables), input(nullptr), access(nullptr) {
  columns.assign(pattern.length(), 0);
  resultRow.assign(pattern.length(), InternalName::UndefinedObject);
}

// Matches the input's pattern to the wanted variables by name, then copies each row through the
// column table. Input (X,Y,Z) projected on (Z,X) gives columns 3,1, so row (a,b,c) becomes (c,a).
Operand* MultiPi::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  startWork();
  access = om;
  Operand* result = new TupleSetOperand(pattern, Operand::RowSet);
  input = inputs.empty() ? nullptr : inputs.head();
  if (!input) return result;
  if (debugFlag) display();
  // The column table is made afresh: a variable the input lacks leaves the
  // result empty rather than reading a column of an earlier input.
  std::fill(columns.begin(), columns.end(), 0);
  int position = 1;
  for (const FSymbol& v : *input->getContextPattern()) {
    int i = 0;
    for (const FSymbol& wanted : pattern) {
      // The inner loop runs on after a match, so a variable wanted twice gets its column in both
      // places.
      if (wanted == v) columns[i] = position;
      ++i;
    }
    ++position;
  }
  bool complete = true;
  // 0 marks a variable the input lacks. One such gap skips the copying, which would otherwise read
  // before the start of the row.
  for (int column : columns) complete = complete && column > 0;
  if (complete)
    forEachRow(input, [&](const InternalName* row, std::uint32_t) {
      for (std::size_t i = 0; i < columns.size(); ++i) resultRow[i] = row[columns[i] - 1];
      // The input's keys are dropped: each projected row goes under UndefinedObject.
      result->insert(InternalName::UndefinedObject, resultRow.data());
    });
  if (wasCancelled()) result = emptiedAfterCancel(result);
  if (debugFlag) displayResultOf(result, access);
  return result;
}

// Records hold 0-based columns, so a record starting with 2 answers column 3. The column argument
// is written only when a record is found, so callers should set it beforehand.
int MultiPi::representsHost(FSymbol& variable, int& column) const {
  int position = pattern.rank(variable);
  if (!position) return 0;
  int index = 1;
  for (int* record : mapping) {
    if (index == position) {
      column = record[0] + 1;
      break;
    }
    ++index;
  }
  return 1;
}

void MultiPi::display() const {
  debugChannel << "\n" << "MultiPi(" << variablesText(pattern, access) << ",op#1) " << "\n";
  displayInput(input, 1, access);
}

}  // namespace tarno
