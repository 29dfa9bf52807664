// Predicate literals.
#include "evaluation/algebra/Pred.h"

#include <algorithm>
#include <string>
#include <vector>

#include "access/OMAccess.h"
#include "access/builtins/BuiltinTexts.h"
#include "access/builtins/MatchRowsIterator.h"
#include "access/perl/PerlIdentifiers.h"
#include "access/perl/wPerl.h"
#include "access/perl/wPerlArray.h"
#include "evaluation/algebra/SetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// The unnamed int before k is the header's first, which is accepted but not used here.
Pred::Pred(std::string name, int arity, FSymbol p, int n, leda_list<int*>& variableEqualities,
           leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
           leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
           leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
           int, int k, leda_list<int*>& bindings, leda_list<int>& piFlags)
    : BaseOperator(std::move(name), arity, n, variableEqualities, atomEqualities, joins, matchVariables,
                   operandVariables, constantPositions, constants, keyPositions, resultPattern, dontCare, keyOnly,
                   bindings, piFlags),
      predicate(p),
      result(nullptr),
      k(k) {
  // UndefinedObject marks a position as free. A negative arity yields an empty array rather than a
  // huge size.
  arguments.assign(arity > 0 ? arity : 0, InternalName::UndefinedObject);
  row.assign(resultRowWidth(), InternalName::UndefinedObject);
  // A stored predicate is matched with the operand's position free and
  // filtered by its keys; a built-in sees every operand's value bound.
  if (p.getType() == InternalName::PredicateSym)
    for (int i = 0; i < this->n; ++i)
      if (!this->piFlags[i]) addSetSelection(i);
  // Duplicates can arise only when a position is dropped from the result. For p(X, a), position 1
  // is a result column and position 2 a constant, so two different tuples give two different rows.
  // If position 2 were neither, p(b, c) and p(b, d) would both give the row b, and the duplicate
  // test would be needed.
  distinctRows = p.getType() == InternalName::PredicateSym && this->n == 0 && iterated.empty() &&
                 !pattern.empty() && !brokenTables;
  // The loop ends at the first position that is neither a constant nor a match variable, leaving
  // distinctRows false.
  for (int position = 1; position <= arity && distinctRows; ++position)
    distinctRows = hasConstantAt(position) ||
                   std::any_of(this->matchVariables.begin(), this->matchVariables.end(),
                               [position](const MatchVariable& v) { return v.a == position; });
}

Pred::Pred() : result(nullptr), k(0) { ok = 0; }

Pred::~Pred() = default;

int Pred::representsHost(FSymbol&, int& column) const {
  column = 0;
  return 0;
}

// Three cases share one result: a stored predicate without tuples stays empty, arity 0 is a plain
// yes or no, and everything else goes through matchAll, which runs internalCompute. The null
// answer is kept for an unusable operator; no match gives an empty operand.
Operand* Pred::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  if (!ok) return nullptr;
  beginCompute(om, inputs);
  // This must be set before matchAll, because internalCompute files its rows through this member.
  result = new SetOperand(pattern, Operand::RowSet);
  predicateName.clear();
  access->makeString(predicate, predicateName, 0, 0);
  // Built-ins are exempt from the emptiness test, and arity 0 is left to the next branch.
  if (predicate.getType() != InternalName::BuiltInSym && arity > 0 && access->predIsEmpty(predicate)) {
    // No tuple of the predicate: nothing to match.
  } else if (arity == 0) {
    if (debugFlag) display();
    // A true proposition is represented by one row under UndefinedObject, a false one by no row at
    // all.
    if (access->isPredicate(predicate)) result->insert(InternalName::UndefinedObject, row.data());
    if (debugFlag) result->display(debugChannel, access);
  } else {
    matchAll(mapConstants(arguments.data()), inputs, arguments.data(), arity, result, [this] { internalCompute(); });
  }
  SetOperand* answer = result;
  // The operand now belongs to the caller, so the member must not keep pointing at it.
  result = nullptr;
  return answer;
}

// Both sources, the Perl call and the access layer, deliver an iterator, so filtering and filing
// are the same for each. Null means no rows. A cancelled loop still reaches the release below.
void Pred::internalCompute() {
  Iterator* match = predicateName == "perl" ? handlePerl(arguments.data(), arity)
                                            : access->match(predicate, arguments.data(), arity, nullptr);
  if (!match) return;
  for (int more = match->first(); more && !cancelled(); more = match->next()) {
    if (selectionFlag && !checkSelCond(match)) continue;
    fillResultRow(match, row.data());
    // append files the row without looking for an equal one, which is correct only under the
    // conditions that set distinctRows.
    if (distinctRows)
      result->append(InternalName::UndefinedObject, row.data());
    else
      emitRow(result, InternalName::UndefinedObject, match, row.data());
  }
  MemoryManager::release(match);
}

Iterator* Pred::handlePerl(InternalName* arguments, int arity) {
  return access ? handlePerl(*access, arguments, arity, k) : nullptr;
}

wPerl* Pred::perl() { return wPerl::run(); }

// Counted from 0, argument 0 is the code, 1 to k - 1 are inputs and k to arity - 1 are outputs.
// With arity 5 and k 3 there are two inputs and two outputs per row.
Iterator* Pred::handlePerl(OMAccess& access, const InternalName* arguments, int arity, int k) {
  wPerl* interpreter = perl();
  // k of at least 1 guarantees that arguments[0] exists, and k up to arity keeps the number of
  // outputs from going negative.
  if (!interpreter || k < 1 || k > arity) return nullptr;
  // @in and @out are filled and read through copies under the error trap:
  // user code may tie them to a class whose methods die.
  wPerlArrayShadow in = interpreter->array("main::in", wPerl::Lookup_Create);
  wPerlArrayShadow out = interpreter->array("main::out", wPerl::Lookup_Create);
  auto* rows = new MatchRowsIterator(arity);

  // Inputs reach Perl as data, never as code.
  wPerlArray inputs;
  for (int i = 1; i < k; ++i) {
    // A nil input is left out instead of passed as a placeholder, so later inputs move up in @in.
    if (arguments[i] == InternalName::nilsym) continue;
    inputs.push(perlValueOf(access, access.resolveAnnotatedLiteral(arguments[i])));
  }
  const wPerlArray none;
  // Emptying @out first keeps values left by an earlier call from being read as the output of this
  // one.
  if (!in.assign(inputs) || !out.assign(none)) return rows;
  // Code that is not a string runs nothing and yields nothing.
  if (arguments[0].getType() != InternalName::StringValue) return rows;
  std::string code;
  access.makeString(arguments[0], code, 0, 0);
  interpreter->eval(std::string(stringContent(code)).c_str());

  // Starting from a copy of the arguments returns the code and the inputs unchanged in every row;
  // only the output columns are overwritten.
  std::vector<InternalName> row(arguments, arguments + arity);
  // No outputs, or the empty output list: the call holds once.
  if (arity == k || arguments[k] == InternalName::nilsym) {
    rows->addRow(row.data(), arity);
    return rows;
  }
  wPerlArray outputs;
  if (!outputs.assign(out)) return rows;
  int perRow = arity - k;
  // Integer division drops an incomplete last group: five values in @out with two outputs per row
  // give two rows, and the fifth value is ignored. perRow cannot be 0, since arity == k has
  // returned above.
  int groups = outputs.length() / perRow;
  for (int g = 0; g < groups; ++g) {
    bool accepted = true;
    for (int j = 0; j < perRow && accepted; ++j) {
      InternalName x = identifierOfPerlValue(access, outputs.get(g * perRow + j));
      const InternalName& given = arguments[k + j];
      // A free output takes whatever Perl delivered, while a bound one must equal it. A rejected
      // group may leave row half overwritten, which does no harm because an accepted group writes
      // all its output columns.
      accepted = given == InternalName::UndefinedObject || given == x;
      row[static_cast<std::size_t>(k + j)] = x;
    }
    if (accepted) rows->addRow(row.data(), arity);
  }
  return rows;
}

void Pred::display() const {
  debugChannel << "\n" << "Predicate : " << predicateName << argumentsText() << "\n";
  BaseOperator::display();
  displayOperandContents();
}

}  // namespace tarno
