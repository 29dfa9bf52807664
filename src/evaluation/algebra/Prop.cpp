// Method specifications, with the expansion of stored sets and the
// handling of written sets of several values.
#include "evaluation/algebra/Prop.h"

#include <algorithm>

#include "access/OMAccess.h"
#include "evaluation/algebra/SetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// The table is indexed by the numeric value of MethodType, so its order must follow the enum.
// Values outside 0 to 8 give an empty text.
const char* arrowText(MethodType type) {
  static const char* const arrows[] = {" -> ",  " ->> ",   " @->> ", " *-> ", " *->> ",
                                       " @*->> ", " => ", " =>> ", " @=>> "};
  return type >= 0 && type <= 8 ? arrows[type] : "";
}

}  // namespace

// w is the width of the match: a written set of several values shares one result column. With a
// host, a method, one argument and three elements, arity is 6 and c is 3, so w is 4 and the
// elements stand at positions 4, 5 and 6.
Prop::Prop(std::string name, int arity, MethodType type, Axis axis, int n, int c,
           leda_list<int*>& variableEqualities, leda_list<int*>& atomEqualities, leda_list<int*>& joins,
           leda_list<int*>& matchVariables, leda_list<int*>& operandVariables, leda_list<int>& constantPositions,
           leda_list<FSymbol>& constants, leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern,
           set<int>& dontCare, set<int>& keyOnly, leda_list<int*>& bindings, leda_list<int>& piFlags)
    : BaseOperator(std::move(name), arity, n, variableEqualities, atomEqualities, joins, matchVariables,
                   operandVariables, constantPositions, constants, keyPositions, resultPattern, dontCare, keyOnly,
                   bindings, piFlags),
      result(nullptr),
      type(type),
      axis(axis),
      elementView(nullptr, 0),
      fullView(nullptr, 0),
      perElement(0),
      c(c),
      v(0),
      w(c > 1 ? arity - c + 1 : arity) {
  // The early return leaves the arrays unsized; ok = 0 makes compute answer null before it touches
  // them.
  if (w < 1) {
    ok = 0;
    return;
  }
  argumentCount = w;
  arguments.assign(w, InternalName::UndefinedObject);
  elementRow.assign(w, InternalName::UndefinedObject);
  fullRow.assign(arity, InternalName::UndefinedObject);
  row.assign(resultRowWidth(), InternalName::UndefinedObject);
  // The views hold raw pointers into these vectors, so they are aimed only after the vectors have
  // their size. Resizing elementRow or fullRow later would require aiming them again.
  elementView.reinitialize(elementRow.data(), w);
  fullView.reinitialize(fullRow.data(), arity);
  operandSlots.assign(this->n, -1);
  if (c > 1) {
    for (int p = w; p <= arity; ++p) {
      // Constants and don't-care elements get no slot, since nothing has to be chosen for them.
      // For {a, X, Y} at positions 4 to 6, elementSlots becomes 4, 5 and v becomes 2. An operand's
      // slot is noted before the push, while the size is still the index the element is about to
      // get.
      if (hasConstantAt(p) || dontCarePositions.member(p)) continue;
      for (int i = 0; i < this->n; ++i)
        if (keyPosition(i) == p) operandSlots[i] = static_cast<int>(elementSlots.size());
      elementSlots.push_back(p - 1);
    }
    v = static_cast<int>(elementSlots.size());
    candidates.assign(v, {});
    chosen.assign(v, 0);
  }
  hostVariable = hostVariableOf(1);
  for (int i = 0; i < this->n; ++i) {
    int q = keyPosition(i);
    // Operands keyed by the host and those with a pi flag get no set selection.
    if (q == 1 || this->piFlags[i]) continue;
    if (c > 1 && q >= w) {
      // Keyed by an element of the written set: tested by the set handling.
      setSelectionFlags[i] = 1;
      continue;
    }
    addSetSelection(i);
    // An operand keyed by the value column has to be tested against each member, not against the
    // name of the stored set.
    if (q == w && c <= 1) perElement = 1;
  }
  if (type == MtSet || type == MtSetInherit || type == MtFuncSig || type == MtSetSig) perElement = 1;
}

Prop::Prop()
    : result(nullptr),
      type(MtAny),
      axis(NoAxis),
      elementView(nullptr, 0),
      fullView(nullptr, 0),
      perElement(0),
      c(0),
      v(0),
      w(0) {
  ok = 0;
}

Prop::~Prop() { MemoryManager::release(selfRows); }

// The comparison with the default FSymbol keeps a missing host variable from matching a default
// symbol passed in.
int Prop::representsHost(FSymbol& variable, int& column) const {
  column = 0;
  return hostVariable != FSymbol() && hostVariable == variable ? 1 : 0;
}

void Prop::constantAt(const FSymbol& constant, int position) {
  if (!hasConstantAt(position)) constants.insert(position, constant);
}

// Returns 0 as soon as one constant has no internal name. Elements of a written set are mapped too
// before they are skipped, so an unknown constant among them also gives 0.
int Prop::mapConstants() {
  for (auto item : constants.items()) {
    const FSymbol& symbol = constants.inf(item);
    if (symbol == FSymbol()) continue;
    InternalName name;
    if (!access->mapToInternalName(symbol, name)) return 0;
    int position = constants.key(item);
    // Elements of a written set are matched by the set handling.
    if (c > 1 && position >= w) continue;
    if (position >= 1 && position <= w) arguments[position - 1] = name;
  }
  return 1;
}

Operand* Prop::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  if (!ok) return nullptr;
  beginCompute(om, inputs);
  result = new SetOperand(pattern, Operand::RowSet);
  // With the value free, the self of each key of one input is one row under
  // that key.
  if (axis == SelfAxis && n == 1 && inputs.length() == 1 && inputs.head() && keyPosition(0) == 1 && !literalFlag &&
      iterated.empty() && !hasConstantAt(w)) {
    // One row per key is expected, hence the same number for groups and rows; a negative size
    // counts as 0.
    const auto keys = static_cast<std::size_t>(std::max(0, inputs.head()->size()));
    result->reserve(keys, keys);
  }
  // The match gets w columns, not arity; the elements of a written set are dealt with afterwards
  // by setHandling.
  matchAll(mapConstants(), inputs, arguments.data(), w, result, [this] { internalCompute(); });
  // internalCompute keeps this iterator from call to call, so it is released once all matches are
  // done.
  MemoryManager::release(selfRows);
  selfRows = nullptr;
  SetOperand* answer = result;
  result = nullptr;
  return answer;
}

// Each match row takes one of three ways: a stored set with one written value goes to
// expandMembers, several written values go to setHandling, and the rest yields at most one row
// directly.
void Prop::internalCompute() {
  const bool oneRow = axis == SelfAxis;
  // On the self axis the previous iterator is handed back for reuse and the answer replaces it,
  // even when null. That is why the release at the end leaves it out.
  Iterator* match = access->match(type, axis, arguments.data(), w, oneRow ? selfRows : nullptr);
  if (oneRow) selfRows = match;
  if (!match) return;
  Iterator* members = nullptr;
  for (int more = match->first(); more && !cancelled(); more = match->next()) {
    // The columns before the value are the same for all members, so they are copied once per match
    // row; expandMembers then changes only the last one.
    if (perElement)
      for (int j = 1; j < w; ++j) elementRow[j - 1] = match->atColumn(j);
    InternalName key = literalFlag ? InternalName::UndefinedObject : match->atColumn(1);
    InternalName stored = c >= 1 ? match->atColumn(w) : InternalName::UndefinedObject;
    if (c >= 1 && stored.getType() == InternalName::SetFrameName) {
      // The iterator of the previous row is passed in again and replaced by the answer, so one
      // release after the loop is enough.
      members = access->getSetIterator(stored, members);
      // A set without an iterator over its members skips this row only.
      if (!members) continue;
      if (c == 1) {
        expandMembers(match, members, key);
        continue;
      }
      values.clear();
      for (int member = members->first(); member; member = members->next()) values.push_back(members->atColumn(1));
      // setHandling searches these values by bisection with the same comparison, so sorting must
      // come first. Removing repeats keeps a value from being offered twice as a candidate.
      std::sort(values.begin(), values.end(), [](const InternalName& a, const InternalName& b) { return a.comp(b) < 0; });
      values.erase(std::unique(values.begin(), values.end()), values.end());
    } else if (c > 1) {
      // A single stored value is treated as a set of one: {a, X} can then hold only if that value
      // is a, and X takes it as well.
      values.assign(1, stored);
    } else {
      // No value written, or a single stored value.
      if (selectionFlag && !checkSelCond(match)) continue;
      fillResultRow(match, row.data());
      emitRow(result, key, match, row.data());
      continue;
    }
    // These result columns stay the same for every choice of elements, so they are filled once
    // here; emitChoice adds the ones from w on.
    for (const MatchVariable& var : matchVariables)
      if (var.a < w) row[var.r] = match->atColumn(var.a);
    setHandling(match, values);
  }
  if (!oneRow) MemoryManager::release(match);
  MemoryManager::release(members);
}

void Prop::expandMembers(Iterator* match, Iterator* members, const InternalName& key) {
  // Without perElement the condition is tested once on the match row, before any member is read.
  // Otherwise each member is tested through elementView.
  if (!perElement) {
    if (selectionFlag && !checkSelCond(match)) return;
    for (int member = members->first(); member; member = members->next()) {
      InternalName x = members->atColumn(1);
      // In the match row, column w holds the name of the set, so the member takes its place.
      for (const MatchVariable& var : matchVariables) row[var.r] = var.a == w ? x : match->atColumn(var.a);
      emitRow(result, key, match, row.data());
    }
    return;
  }
  for (int member = members->first(); member; member = members->next()) {
    elementRow[w - 1] = members->atColumn(1);
    if (selectionFlag && !checkSelCond(&elementView)) continue;
    fillResultRow(&elementView, row.data());
    emitRow(result, key, &elementView, row.data());
  }
}

// Constants are checked first, then each variable element gets its candidates, and finally every
// combination is emitted. `stored` must be ascending by comp, or the binary search misses values.
void Prop::setHandling(Iterator* match, const std::vector<InternalName>& stored) {
  InternalName key = literalFlag ? InternalName::UndefinedObject : match->atColumn(1);
  auto isStored = [&stored](const InternalName& x) {
    return std::binary_search(stored.begin(), stored.end(), x,
                              [](const InternalName& a, const InternalName& b) { return a.comp(b) < 0; });
  };
  // Every constant of the written set must be among the stored values.
  for (auto item : constants.items()) {
    if (constants.key(item) < w) continue;
    InternalName constant;
    if (!access->mapToInternalName(constants.inf(item), constant) || !isStored(constant)) return;
  }
  // With no variable element the constants have decided the matter, and one row stands for the
  // whole set.
  if (v == 0) {
    if (selectionFlag && !checkSelCond(match)) return;
    fillResultRow(match, row.data());
    emitRow(result, key, match, row.data());
    return;
  }
  // An element keyed by an operand takes the stored values the operand has
  // as keys; a free element takes any stored value.
  for (auto& slot : candidates) slot.clear();
  for (int i = 0; i < n; ++i) {
    if (keyPosition(i) < w || operandSlots[i] < 0) continue;
    bool any = false;
    for (const InternalName& x : stored)
      if (inputOperands[i]->resultObject(x)) {
        candidates[operandSlots[i]].push_back(x);
        any = true;
      }
    // An operand with no key among the stored values rules out every choice. Leaving here also
    // means that an empty slot below can only belong to a free element.
    if (!any) return;
  }
  for (int j = 0; j < v; ++j) {
    auto& slot = candidates[j];
    if (slot.empty())
      slot = stored;
    else {
      // Two operands keyed by the same element may have pushed the same value, which would
      // otherwise repeat whole choices.
      std::sort(slot.begin(), slot.end(), [](const InternalName& a, const InternalName& b) { return a.comp(b) < 0; });
      slot.erase(std::unique(slot.begin(), slot.end()), slot.end());
    }
    chosen[j] = 0;
    fullRow[elementSlots[j]] = slot[0];
  }
  for (int i = 1; i < w; ++i) fullRow[i - 1] = match->atColumn(i);
  emitChoice(key);
  int j = 0;
  // The choices are counted like digits, with slot 0 running fastest. With 2 and 3 candidates,
  // (0,0) is emitted above, then (1,0), (0,1), (1,1), (0,2) and (1,2) follow. Each success goes
  // back to slot 0, an exhausted slot returns to its first candidate and carries to the next, and
  // a carry past the last slot ends the loop.
  while (j < v && !cancelled()) {
    if (++chosen[j] < candidates[j].size()) {
      fullRow[elementSlots[j]] = candidates[j][chosen[j]];
      emitChoice(key);
      j = 0;
    } else {
      chosen[j] = 0;
      fullRow[elementSlots[j]] = candidates[j][0];
      ++j;
    }
  }
}

// Relies on internalCompute having filled the result columns for positions before w, and on
// setHandling having completed fullRow.
void Prop::emitChoice(const InternalName& key) {
  if (selectionFlag && !checkSelCond(&fullView)) return;
  for (const MatchVariable& var : matchVariables)
    if (var.a >= w) row[var.r] = fullView.atColumn(var.a);
  emitRow(result, key, &fullView, row.data());
}

void Prop::display() const {
  // k is the number of method arguments, so the value starts at position k + 3. With arity 6 and c
  // 3, k is 1 and the elements begin at position 4. For c = 0 the value still occupies one
  // position, hence arity - 3.
  int k = c == 0 ? arity - 3 : arity - c - 2;
  debugChannel << "\n" << "Property : ";
  for (int i = 1; i <= arity; ++i) {
    if (i == 2) debugChannel << "[";
    if (i == 3 && k >= 1) debugChannel << "@(";
    if (i == k + 3) {
      if (k >= 1) debugChannel << ")";
      debugChannel << arrowText(type);
      if (c == 0) {
        // Nothing was written for this position, so empty brackets are printed in place of an atom
        // text.
        debugChannel << (type == MtFuncSig || type == MtSetSig ? "()" : "{}");
        continue;
      }
      if (c >= 2) debugChannel << "{";
    }
    debugChannel << atomPositionText(i);
    if (i >= 3 && i < k + 2) debugChannel << ",";
    if (c >= 2 && i >= k + 3) debugChannel << (i < arity ? "," : "}");
  }
  debugChannel << "]" << "\n";
  BaseOperator::display();
  displayOperandContents();
}

}  // namespace tarno
