// Compiling the compiler's condition lists and applying them to match rows.
#include "evaluation/algebra/BaseOperator.h"

#include <algorithm>

#include "access/OMAccess.h"
#include "evaluation/algebra/Operand.h"
#include "evaluation/algebra/SetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

bool inRange(int value, int count) { return value >= 0 && value < count; }

// The index of `value` in the ascending list, or -1.
int rankIn(const std::vector<int>& list, int value) {
  // The search halves the list, so it must be ascending. The answer is an index into the slot
  // vector kept beside that list: in {0, 2, 5}, operand 5 has rank 2 and operand 3 gives -1.
  auto found = std::lower_bound(list.begin(), list.end(), value);
  return found != list.end() && *found == value ? static_cast<int>(found - list.begin()) : -1;
}

// Inserts at the place the search finds, which keeps the list ascending and without duplicates, as
// rankIn needs.
void addOnce(std::vector<int>& list, int value) {
  auto at = std::lower_bound(list.begin(), list.end(), value);
  if (at == list.end() || *at != value) list.insert(at, value);
}

}  // namespace

// With no operands and an argument count of 0, mapConstants and applyBindings write nothing. The
// flag ok starts as 1, so a subclass that wants an unusable operator must clear it, as Apply's
// default constructor does.
BaseOperator::BaseOperator()
    : access(nullptr), ok(1), selectionFlag(0), n(0), keyColumnOffset(1), argumentCount(0), brokenTables(false) {}

// Splits the conditions into two kinds. Those on iterated operands are tested for each combination
// of input rows, because the rows supply result values or must meet several conditions at once.
// The others only need some fitting row to exist and are tested once per match row. An operand
// number or row index out of range sets brokenTables, which makes initializeOperandIter refuse
// every computation.
BaseOperator::BaseOperator(std::string name, int arity, int n, leda_list<int*>& variableEqualityList,
                           leda_list<int*>& atomEqualityList, leda_list<int*>& joinList,
                           leda_list<int*>& matchVariableList, leda_list<int*>& operandVariableList,
                           leda_list<int>& constantPositions, leda_list<FSymbol>& constantList,
                           leda_list<int>& keyPositionList, leda_list<FSymbol>& resultPattern, set<int>& dontCare,
                           set<int>& keyOnly, leda_list<int*>& bindings, leda_list<int>& piFlagList)
    : Operator(std::move(name), arity, resultPattern),
      access(nullptr),
      ok(1),
      selectionFlag(0),
      n(n < 0 ? 0 : n),
      dontCarePositions(dontCare),
      keyOnlyOperands(keyOnly),
      keyColumnOffset(1),
      argumentCount(arity),
      brokenTables(false) {
  // The operator takes over the records of all six lists and frees them in its destructor. They
  // must come from new[], no record may appear twice among the lists, and the caller must not
  // delete them.
  for (int* record : variableEqualityList) ownedRecords.push_back(record);
  for (int* record : atomEqualityList) ownedRecords.push_back(record);
  for (int* record : joinList) ownedRecords.push_back(record);
  for (int* record : matchVariableList) ownedRecords.push_back(record);
  for (int* record : operandVariableList) ownedRecords.push_back(record);
  for (int* record : bindings) ownedRecords.push_back(record);

  // Binding records grouped by their operand; pi flags per operand.
  bindingsByOperand.assign(this->n, {});
  // A record holds the zero-based argument position to fill, the operand, and the column of that
  // operand's key iterator to read. Range checks use this->n, since the parameter n hides the
  // member and may be negative.
  for (int* record : bindings) {
    if (inRange(record[1], this->n))
      bindingsByOperand[record[1]].push_back({record[0], record[1], record[2]});
    else
      brokenTables = true;
  }
  // Operands without a flag in the list get 0, and surplus flags are ignored.
  piFlags.assign(this->n, 0);
  int index = 0;
  for (int flag : piFlagList) {
    if (index < this->n) piFlags[index] = flag;
    ++index;
  }

  std::vector<AtomEquality> atomEqualities;
  for (int* record : atomEqualityList) {
    atomEqualities.push_back({record[0], record[1], record[2]});
    if (!inRange(record[1], this->n)) brokenTables = true;
  }
  std::vector<Join> joins;
  for (int* record : joinList) {
    joins.push_back({record[0], record[1], record[2], record[3]});
    if (!inRange(record[0], this->n) || !inRange(record[2], this->n)) brokenTables = true;
  }

  // Iterated operands: those that give result variables, closed over joins
  // with iterated operands and over operands named by more than one record.
  std::vector<char> inG(this->n, 0);
  for (int* record : operandVariableList) {
    if (inRange(record[0], this->n))
      inG[record[0]] = 1;
    else
      brokenTables = true;
  }
  // Repeats until a pass adds nothing, because an operand added late can draw in one already
  // passed over. With joins 0-1 and 1-2 and only operand 2 giving a variable, the first pass adds
  // 1, and 0 follows in the second.
  for (bool changed = true; changed;) {
    changed = false;
    for (int d = 0; d < this->n; ++d) {
      if (inG[d]) continue;
      int count = 0;
      bool linked = false;
      for (const Join& j : joins) {
        if (j.op1 != d && j.op2 != d) continue;
        ++count;
        int other = j.op1 == d ? j.op2 : j.op1;
        if (inRange(other, this->n) && inG[other]) linked = true;
      }
      for (const AtomEquality& e : atomEqualities)
        if (e.op == d) ++count;
      // Two separate existence tests could be met by two different rows of the operand. Iterating
      // it makes one row satisfy all its conditions together. As a result, an operand left out of
      // the iteration has at most one record, so its test stands alone.
      if (linked || count > 1) {
        inG[d] = 1;
        changed = true;
      }
    }
  }
  // Filled in ascending order, so rankIn can search it. From here on, conditions on iterated
  // operands store the rank, which is also the index into iteratedSlots, instead of the operand
  // number.
  for (int d = 0; d < this->n; ++d)
    if (inG[d]) iterated.push_back(d);
  iteratedSlots.assign(iterated.size(), nullptr);

  auto iteratedOperand = [&](int op) { return inRange(op, this->n) && inG[op]; };
  for (const AtomEquality& e : atomEqualities) {
    if (!inRange(e.op, this->n)) continue;
    if (iteratedOperand(e.op))
      iteratedAtomEqualities.push_back({e.a, rankIn(iterated, e.op), e.col});
    else
      addOnce(existenceAtomOperands, e.op);
  }
  // Ranks are taken in a second pass, once the operand list is complete, since a later insertion
  // shifts earlier ranks: if operand 3 is added before operand 1, its rank moves from 0 to 1. The
  // joins below are handled in two passes for the same reason.
  for (const AtomEquality& e : atomEqualities)
    if (inRange(e.op, this->n) && !iteratedOperand(e.op))
      existenceAtomEqualities.push_back({e.a, rankIn(existenceAtomOperands, e.op), e.col});
  existenceAtomSlots.assign(existenceAtomOperands.size(), nullptr);

  for (const Join& j : joins) {
    if (!inRange(j.op1, this->n) || !inRange(j.op2, this->n)) continue;
    if (iteratedOperand(j.op1) || iteratedOperand(j.op2)) {
      // The closure puts both ends of such a join among the iterated operands.
      iteratedJoins.push_back({rankIn(iterated, j.op1), j.col1, rankIn(iterated, j.op2), j.col2});
    } else {
      addOnce(existenceJoinOperands, j.op1);
      addOnce(existenceJoinOperands, j.op2);
    }
  }
  for (const Join& j : joins)
    if (inRange(j.op1, this->n) && inRange(j.op2, this->n) && !iteratedOperand(j.op1) && !iteratedOperand(j.op2))
      existenceJoins.push_back(
          {rankIn(existenceJoinOperands, j.op1), j.col1, rankIn(existenceJoinOperands, j.op2), j.col2});
  existenceJoinSlots.assign(existenceJoinOperands.size(), nullptr);

  // A record pairs a column of the match with an index in the result row. A negative index would
  // write before the row, so it marks the tables as broken.
  for (int* record : matchVariableList) {
    matchVariables.push_back({record[0], record[1]});
    if (record[1] < 0) brokenTables = true;
  }
  for (int* record : operandVariableList)
    if (inRange(record[0], this->n)) givenVariables.push_back({rankIn(iterated, record[0]), record[1], record[2]});
  for (const OperandVariable& v : givenVariables)
    if (v.r < 0) brokenTables = true;
  for (int* record : variableEqualityList) variableEqualities.push_back({record[0], record[1]});
  // Tells callers whether checkSelCond has anything to test. Conditions on iterated operands are
  // left out because testCombination checks them; addSetSelection may still raise the flag later.
  selectionFlag = !variableEqualities.empty() || !existenceAtomEqualities.empty() || !existenceJoins.empty();

  // Positions and constants are paired in list order, and pairing stops at the shorter list.
  leda_list<int>::item position = constantPositions.first();
  for (const FSymbol& constant : constantList) {
    if (!position) break;
    constants.insert(constantPositions.inf(position), constant);
    position = constantPositions.succ(position);
  }
  keyPositions.assign(this->n, 0);
  index = 0;
  // Key positions arrive counted from 1 and are held from 0. Adding keyColumnOffset gives the
  // match column: key 2 is stored as 1 and read from column 1 + 1 = 2.
  for (int key : keyPositionList) {
    if (index < this->n) keyPositions[index] = key - 1;
    ++index;
  }
  keyIterators.assign(this->n, nullptr);
  inputOperands.assign(this->n, nullptr);
  setSelectionFlags.assign(this->n, 0);
}

// Iterators are kept between computations for reuse and released only here. The input operands are
// not released.
BaseOperator::~BaseOperator() {
  for (Iterator* it : keyIterators) MemoryManager::release(it);
  for (Iterator* it : iteratedSlots) MemoryManager::release(it);
  for (Iterator* it : existenceAtomSlots) MemoryManager::release(it);
  for (Iterator* it : existenceJoinSlots) MemoryManager::release(it);
  for (int* record : ownedRecords) delete[] record;
}

// Wide enough for every index written through a match or input variable, even beyond the pattern:
// a pattern of 2 with a variable at index 3 gives a width of 4.
int BaseOperator::resultRowWidth() const {
  int width = pattern.length();
  for (const MatchVariable& v : matchVariables) width = std::max(width, v.r + 1);
  for (const OperandVariable& v : givenVariables) width = std::max(width, v.r + 1);
  return std::max(width, static_cast<int>(matchVariables.size() + givenVariables.size()));
}

// Has to run before mapConstants, which needs the access stored here to map a constant.
void BaseOperator::beginCompute(OMAccess* om, leda_list<Operand*>& inputs) {
  startWork();
  access = om;
  operands = inputs;
}

SetOperand* BaseOperator::emptyResultAfterCancel(SetOperand* result) {
  return static_cast<SetOperand*>(emptiedAfterCancel(result));
}

void BaseOperator::displayResult(SetOperand* result) const { displayResultOf(result, access); }

// Turns the operand into a filter: applyBindings no longer binds its key, and checkSelCond looks
// up the matched key in it instead. The key position is copied, so keyPositions must already be
// filled.
void BaseOperator::addSetSelection(int operand) {
  setSelectionFlags[operand] = 1;
  setSelections.push_back({operand, keyPositions[operand]});
  selectionFlag = 1;
}

// Answers 1 only when each of the n inputs is present and has a first row, with every key iterator
// standing on it. One empty input is enough for 0, while an operator without operands gets 1 for
// an empty list.
int BaseOperator::initializeOperandIter(leda_list<Operand*>& inputs) {
  std::fill(inputOperands.begin(), inputOperands.end(), nullptr);
  if (brokenTables || inputs.length() != n) return 0;
  int i = 0;
  for (Operand* input : inputs) {
    if (!input) return 0;
    inputOperands[i] = input;
    keyIterators[i] = input->getOperandIterator(keyIterators[i]);
    if (!keyIterators[i] || !keyIterators[i]->first()) return 0;
    ++i;
  }
  return 1;
}

// Writes each constant to its argument, counted from 1, so position 2 fills arguments[1]. Default
// symbols are skipped. A symbol that cannot be mapped gives 0, possibly after earlier constants
// were written, so the arguments must not be used then.
int BaseOperator::mapConstants(InternalName* arguments) {
  for (auto item : constants.items()) {
    const FSymbol& symbol = constants.inf(item);
    if (symbol == FSymbol()) continue;
    InternalName name;
    if (!access || !access->mapToInternalName(symbol, name)) return 0;
    int position = constants.key(item);
    if (position >= 1 && position <= argumentCount) arguments[position - 1] = name;
  }
  return 1;
}

// Each operand that is not a set selection must have its key iterator on a row. Positions of set
// selections stay untouched, leaving the match free there.
void BaseOperator::applyBindings(InternalName* arguments, int limit) {
  int bound = std::min(limit, argumentCount);
  for (int q = 0; q < n; ++q) {
    if (setSelectionFlags[q]) continue;
    for (const Binding& b : bindingsByOperand[q])
      if (b.p >= 0 && b.p < bound) arguments[b.p] = keyIterators[q]->atColumn(b.col);
  }
}

void BaseOperator::fillResultRow(Iterator* match, InternalName* row) const {
  for (const MatchVariable& v : matchVariables) row[v.r] = match->atColumn(v.a);
}

// Expects the match variables to be in the row already, from fillResultRow. Without iterated
// operands the match gives one row; otherwise it gives one per fitting combination, possibly none.
void BaseOperator::emitRow(Operand* result, const InternalName& key, Iterator* match, InternalName* row) {
  if (iterated.empty())
    result->insert(key, row);
  else
    checkGivenBindings(result, key, match, row);
}

namespace {

// Whether some row of the iterator has `value` in column `column`.
bool someRowHas(Iterator* rows, int column, const InternalName& value) {
  for (int more = rows->first(); more; more = rows->next())
    if (rows->atColumn(column) == value) return true;
  return false;
}

// Whether some row of a (outer) and some row of b (inner) agree on the columns.
bool somePairAgrees(Iterator* a, int columnA, Iterator* b, int columnB) {
  // Both sides are the same iterator when a join compares two columns of one operand. A nested
  // scan would move the outer position, and the row must agree with itself: rows (1,2) and (2,3)
  // fail on columns 1 and 2, although 2 occurs in both.
  if (a == b) {
    for (int more = a->first(); more; more = a->next())
      if (a->atColumn(columnA) == a->atColumn(columnB)) return true;
    return false;
  }
  for (int outer = a->first(); outer; outer = a->next()) {
    InternalName value = a->atColumn(columnA);
    if (someRowHas(b, columnB, value)) return true;
  }
  return false;
}

}  // namespace

// Stops at the first failed condition, starting with comparisons inside the match row, which touch
// no operand. Each slot loop must precede the conditions that read its slots, as it loads the
// operand's rows for the key in this match.
int BaseOperator::checkSelCond(Iterator* match) {
  for (const VariableEquality& e : variableEqualities)
    if (match->atColumn(e.b) != match->atColumn(e.a)) return 0;
  for (std::size_t s = 0; s < existenceAtomOperands.size(); ++s) {
    int o = existenceAtomOperands[s];
    InternalName key = match->atColumn(keyColumnOffset + keyPositions[o]);
    existenceAtomSlots[s] = inputOperands[o]->getContextIterator(key, existenceAtomSlots[s]);
    if (!existenceAtomSlots[s] || !existenceAtomSlots[s]->first()) return 0;
  }
  for (const SetSelection& s : setSelections)
    if (!inputOperands[s.op]->resultObject(match->atColumn(keyColumnOffset + s.k))) return 0;
  for (const AtomEquality& e : existenceAtomEqualities)
    if (!someRowHas(existenceAtomSlots[e.op], e.col, match->atColumn(e.a))) return 0;
  for (std::size_t s = 0; s < existenceJoinOperands.size(); ++s) {
    int o = existenceJoinOperands[s];
    InternalName key = match->atColumn(keyColumnOffset + keyPositions[o]);
    existenceJoinSlots[s] = inputOperands[o]->getContextIterator(key, existenceJoinSlots[s]);
    if (!existenceJoinSlots[s] || !existenceJoinSlots[s]->first()) return 0;
  }
  for (const Join& j : existenceJoins)
    if (!somePairAgrees(existenceJoinSlots[j.op1], j.col1, existenceJoinSlots[j.op2], j.col2)) return 0;
  return 1;
}

void BaseOperator::checkGivenBindings(Operand* result, const InternalName& keyRef, Iterator* match,
                                      InternalName* row) {
  int k = static_cast<int>(iterated.size());
  if (k == 0) return;
  // The key is copied so that it stays the same while the iterators below move, whatever the
  // reference leads to.
  InternalName key = keyRef;
  for (int j = 0; j < k; ++j) {
    int o = iterated[j];
    InternalName operandKey = match->atColumn(keyColumnOffset + keyPositions[o]);
    // The old iterator is handed back for reuse. An operand without rows for its key leaves no
    // combination, so the match files nothing.
    iteratedSlots[j] = inputOperands[o]->getContextIterator(operandKey, iteratedSlots[j]);
    if (!iteratedSlots[j] || !iteratedSlots[j]->first()) return;
  }
  testCombination(result, key, match, row);
  int p = 0;
  // Counts like an odometer with the first operand turning fastest: an exhausted iterator is
  // rewound and the next one advances. For 2 and 3 rows, (1,1) is tested above, then (2,1), (1,2),
  // (2,2), (1,3) and (2,3) follow here.
  while (p < k && !cancelled()) {
    if (iteratedSlots[p]->next()) {
      testCombination(result, key, match, row);
      p = 0;
    } else {
      iteratedSlots[p]->first();
      ++p;
    }
  }
}

// Operand fields here are ranks into iteratedSlots. Only the input variables are rewritten for
// each combination; the match variables in the row stay as filled.
void BaseOperator::testCombination(Operand* result, const InternalName& key, Iterator* match, InternalName* row) {
  for (const Join& j : iteratedJoins)
    if (iteratedSlots[j.op2]->atColumn(j.col2) != iteratedSlots[j.op1]->atColumn(j.col1)) return;
  for (const AtomEquality& e : iteratedAtomEqualities)
    if (iteratedSlots[e.op]->atColumn(e.col) != match->atColumn(e.a)) return;
  for (const OperandVariable& v : givenVariables) row[v.r] = iteratedSlots[v.op]->atColumn(v.col);
  result->insert(key, row);
}

std::string BaseOperator::textOf(const InternalName& name) const { return identifierText(name, access); }

// Finds the result index that the match column is copied to, then walks the pattern to that
// variable. If several records name the column, the last one counts. An unused column or an index
// beyond the pattern gives a default symbol.
FSymbol BaseOperator::hostVariableOf(int position) const {
  int index = -1;
  for (const MatchVariable& v : matchVariables)
    if (v.a == position) index = v.r;
  if (index < 0) return FSymbol();
  int at = 0;
  for (const FSymbol& variable : pattern)
    if (at++ == index) return variable;
  return FSymbol();
}

bool BaseOperator::hasConstantAt(int position) const { return constants.lookup(position) != nullptr; }

// An operand's key takes precedence over a constant at the same position, and the lowest operand
// wins. With stored key positions {1, 0}, position 1 reads op#2 and position 2 reads op#1.
std::string BaseOperator::atomPositionText(int i) const {
  for (int j = 0; j < n; ++j)
    if (keyPositions[j] + 1 == i) return "op#" + std::to_string(j + 1);
  auto item = constants.lookup(i);
  if (item) return textOf(constants.inf(item));
  return "_#" + std::to_string(i);
}

std::string BaseOperator::argumentsText() const {
  if (arity <= 0) return "";
  std::string text = "(";
  for (int i = 1; i <= arity; ++i) text += (i > 1 ? "," : "") + atomPositionText(i);
  return text + ")";
}

void BaseOperator::displayOperandContents() const {
  for (int j = 0; j < n; ++j) displayInput(inputOperands[j], j + 1, access);
}

void BaseOperator::display() const {
  // Groups without records print nothing, not even their label.
  auto line = [](const char* label, bool any, auto&& writeRecords) {
    if (!any) return;
    debugChannel << label;
    writeRecords();
    debugChannel << "\n";
  };
  line("var :  ", !matchVariables.empty(), [&] {
    for (const MatchVariable& v : matchVariables) debugChannel << "_#" << v.a << "," << v.r << " | ";
  });
  line("given var :  ", !givenVariables.empty(), [&] {
    for (const OperandVariable& v : givenVariables)
      debugChannel << "op#" << v.op + 1 << "," << "con#" << v.col << "," << v.r << " | ";
  });
  line("var eq :  ", !variableEqualities.empty(), [&] {
    for (const VariableEquality& e : variableEqualities) debugChannel << "_#" << e.a + 1 << "," << "_#" << e.b + 1 << " | ";
  });
  line("set select :  ", !setSelections.empty(), [&] {
    for (const SetSelection& s : setSelections) debugChannel << "op#" << s.op + 1 << " | ";
  });
  line("eq con :  ", !iteratedAtomEqualities.empty(), [&] {
    for (const AtomEquality& e : iteratedAtomEqualities)
      debugChannel << "_#" << e.a + 1 << "," << "op#" << e.op + 1 << "," << "con#" << e.col << " | ";
  });
  auto joins = [](const std::vector<Join>& records) {
    for (const Join& j : records)
      debugChannel << "op#" << j.op1 + 1 << "," << "con#" << j.col1 << "," << "op#" << j.op2 + 1 << "," << "con#"
                   << j.col2 << " | ";
  };
  line("eq join :  ", !iteratedJoins.empty(), [&] { joins(iteratedJoins); });
  // The lines marked "part" list the existence conditions that checkSelCond tests, as opposed to
  // those testCombination applies to each combination of rows.
  line("part eq con :  ", !existenceAtomEqualities.empty(), [&] {
    for (const AtomEquality& e : existenceAtomEqualities)
      debugChannel << "_#" << e.a << "," << "op#" << e.op + 1 << "," << "con#" << e.col << " | ";
  });
  line("part eq join :  ", !existenceJoins.empty(), [&] { joins(existenceJoins); });
}

}  // namespace tarno
