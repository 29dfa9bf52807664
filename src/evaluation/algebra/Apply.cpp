// Path steps and arithmetic.
#include "evaluation/algebra/Apply.h"

#include "access/OMAccess.h"
#include "evaluation/algebra/SetOperand.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

bool isArithmetic(MethodType type) { return type >= MtPlus && type <= MtDivide; }

const char* methodTypeText(MethodType type) {
  switch (type) {
    case MtFunc: return ".";
    case MtSet: return "..";
    case MtAttr: return "/@";
    case MtFuncInherit: return "!";
    case MtSetInherit: return "!!";
    case MtAttrInherit: return "!!@";
    case MtPlus: return " + ";
    case MtMinus: return " - ";
    case MtTimes: return " * ";
    case MtIntDiv: return " div ";
    case MtDivide: return " / ";
    default: return "";
  }
}

}  // namespace

Apply::Apply(std::string name, int arity, MethodType type, Axis axis, int n, leda_list<int*>& variableEqualities,
             leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
             leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
             leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
             leda_list<int*>& bindings, leda_list<int>& piFlags)
    : BaseOperator(std::move(name), arity, n, variableEqualities, atomEqualities, joins, matchVariables,
                   operandVariables, constantPositions, constants, keyPositions, resultPattern, dontCare, keyOnly,
                   bindings, piFlags),
      result(nullptr),
      type(type),
      axis(axis) {
  argumentCount = (arity > 0 ? arity : 0) + 1;
  arguments.assign(argumentCount, InternalName::UndefinedObject);
  row.assign(resultRowWidth(), InternalName::UndefinedObject);
  // Arithmetic needs both operands bound; a path step is driven by its host
  // and filters the other positions by the operands' keys.
  if (!isArithmetic(type))
    for (int i = 0; i < this->n; ++i)
      if (keyPosition(i) != 1 && !this->piFlags[i]) addSetSelection(i);
  groupWalk = walksFromGroups();
}

Apply::Apply() : result(nullptr), type(MtAny), axis(NoAxis) { ok = 0; }

Apply::~Apply() = default;

int Apply::representsHost(FSymbol&, int& column) const {
  column = 0;
  return 0;
}

Operand* Apply::compute(leda_list<Operand*>& inputs, OMAccess* om) {
  if (!ok) return nullptr;
  beginCompute(om, inputs);
  result = new SetOperand(pattern, Operand::RowSet);
  if (groupWalk)
    matchOnce(mapConstants(arguments.data()), inputs, result, [this] { walkFromGroups(); });
  else
    matchAll(mapConstants(arguments.data()), inputs, arguments.data(), argumentCount, result,
             [this] { internalCompute(); });
  SetOperand* answer = result;
  result = nullptr;
  return answer;
}

template <class Visit>
void Apply::forEachDenoted(Visit&& visit, SetOperand* filed) {
  arguments[arity] = InternalName::UndefinedObject;
  Iterator* match = access->match(type, axis, arguments.data(), arity + 1, nullptr);
  if (!match) return;
  Iterator* members = nullptr;
  int more = match->first();
  if (more && filed)
    if (const std::size_t rows = match->knownRowCount()) filed->reserve(rows, rows);
  for (; more && !cancelled(); more = match->next()) {
    InternalName denoted = match->atColumn(arity + 1);
    if (denoted.getType() == InternalName::SetFrameName) {
      // A set value: the row is filed under each member. A set without
      // members' iterator skips this row only.
      members = access->getSetIterator(denoted, members);
      if (!members) continue;
      if (selectionFlag && !checkSelCond(match)) continue;
      for (int member = members->first(); member; member = members->next()) visit(match, members->atColumn(1));
    } else {
      if (selectionFlag && !checkSelCond(match)) continue;
      visit(match, denoted);
    }
  }
  MemoryManager::release(match);
  MemoryManager::release(members);
}

void Apply::internalCompute() {
  // Matched once, without inputs, each row the match gives files one row
  // under its own node: as many as the match knows it gives at most.
  const bool matchedOnce = n == 0 && !literalFlag;
  forEachDenoted(
      [this](Iterator* match, const InternalName& node) {
        fillResultRow(match, row.data());
        emitRow(result, literalFlag ? InternalName::UndefinedObject : node, match, row.data());
      },
      matchedOnce ? result : nullptr);
}

// Nested walks file every node reached from a host once for each input row
// of that host: D//d//d reaches the nodes below each d once per node above
// it, and a sibling step lists the whole family once per member. Where the
// rows filed depend on the host only through the nodes it reaches, hosts
// are grouped by the values their input rows give, and each group is
// walked once: a descendant walk skips a host that an earlier host of its
// group reached (all that lies below it was reached too), a sibling walk
// reads a family from two of its members at most (every member is another
// member's sibling). The result keeps its key and row order whatever the
// order of filing.
bool Apply::walksFromGroups() const {
  if (isArithmetic(type) || (axis != DescendantAxis && axis != SiblingAxis)) return false;
  if (brokenTables || arity != 2 || n != 1 || selectionFlag || setSelectionFlags[0] || keyPositions[0] != 0)
    return false;
  if (hasConstantAt(1) || iterated.size() != 1 || iterated[0] != 0 || givenVariables.empty()) return false;
  if (!iteratedJoins.empty() || !iteratedAtomEqualities.empty()) return false;
  for (const Binding& b : bindingsByOperand[0])
    if (b.p != 0) return false;
  for (const MatchVariable& v : matchVariables)
    if (v.a != 2 && v.a != 3) return false;
  return true;
}

void Apply::walkFromGroups() {
  reachedRanges.clear();
  reachedRows.clear();
  parents.clear();
  cycles.clear();
  verdicts.clear();
  reachedIn.clear();
  memberHost.clear();
  memberNext.clear();
  // The input rows' values, each once (a group), and for each group the
  // hosts, in key order, that have a row giving them: a list through
  // memberNext from the group's first member.
  const int width = static_cast<int>(givenVariables.size());
  RowStore wideValues(width);
  IdentifierTable<std::uint32_t> singleValues;
  std::vector<InternalName> groupValues;
  std::vector<std::uint32_t> firstMember, lastMember;
  std::vector<InternalName> given(width);
  auto groupOf = [&]() -> std::uint32_t {
    const auto next = static_cast<std::uint32_t>(firstMember.size());
    const std::uint32_t group =
        width == 1 ? *singleValues.try_emplace(given[0], next).first
                   : wideValues.insertRow(InternalName::UndefinedObject, given.data());
    if (group == next) {
      groupValues.insert(groupValues.end(), given.begin(), given.end());
      firstMember.push_back(RowStore::None);
      lastMember.push_back(RowStore::None);
    }
    return group;
  };
  Iterator* rows = nullptr;
  for (int more = 1; more && !cancelled(); more = keyIterators[0]->next()) {
    applyBindings(arguments.data(), argumentCount);
    const InternalName host = arguments[0];
    rows = inputOperands[0]->getContextIterator(host, rows);
    if (!rows) continue;
    for (int row = rows->first(); row && !cancelled(); row = rows->next()) {
      for (int j = 0; j < width; ++j) given[j] = rows->atColumn(givenVariables[j].col);
      const std::uint32_t group = groupOf();
      std::uint32_t& last = lastMember[group];
      if (last != RowStore::None && memberHost[last] == host) continue;
      const auto member = static_cast<std::uint32_t>(memberHost.size());
      memberHost.push_back(host);
      memberNext.push_back(RowStore::None);
      (last == RowStore::None ? firstMember[group] : memberNext[last]) = member;
      last = member;
    }
  }
  MemoryManager::release(rows);
  for (std::uint32_t group = 0; group < firstMember.size() && !cancelled(); ++group) {
    const InternalName* values = groupValues.data() + static_cast<std::size_t>(group) * width;
    if (axis == DescendantAxis)
      walkGroupDown(firstMember[group], group + 1, values);
    else
      walkGroupAcross(firstMember[group], values);
  }
}

void Apply::walkGroupDown(std::uint32_t first, std::uint32_t stamp, const InternalName* given) {
  walked.clear();
  skipped.clear();
  auto reached = [&](const InternalName& node) {
    const std::uint32_t* in = reachedIn.lookup(node);
    return in && *in == stamp;
  };
  for (std::uint32_t member = first; member != RowStore::None; member = memberNext[member]) {
    const InternalName host = memberHost[member];
    if (cancelled()) return;
    if (reached(host)) {
      skipped.push_back(host);
      continue;
    }
    walked.push_back(host);
    const std::vector<std::uint32_t>& found = reachedFrom(host);
    for (std::uint32_t at : found) reachedIn.assign(reachedRows[at], stamp);
    fileReached(found, given);
  }
  // A skipped host reaches nothing new, unless a walked host lies below it
  // too, which takes a cycle of parent links: then its own walk is read.
  if (skipped.empty()) return;
  for (const InternalName& host : walked)
    if (!reached(host) && liesOnCycle(host)) {
      for (const InternalName& other : skipped) fileReached(reachedFrom(other), given);
      return;
    }
}

void Apply::walkGroupAcross(std::uint32_t first, const InternalName* given) {
  IdentifierTable<int> walkedPerParent;
  for (std::uint32_t member = first; member != RowStore::None; member = memberNext[member]) {
    const InternalName host = memberHost[member];
    if (cancelled()) return;
    auto [parent, added] = parents.try_emplace(host, InternalName::UndefinedObject);
    if (added) *parent = access->getMyParent(host);
    int& walked = *walkedPerParent.try_emplace(*parent, 0).first;
    if (walked == 2) continue;
    ++walked;
    fileReached(reachedFrom(host), given);
  }
}

const std::vector<std::uint32_t>& Apply::reachedFrom(const InternalName& host) {
  entries.clear();
  const auto* known = reachedRanges.lookup(host);
  const bool ordinary =
      !known && axis == DescendantAxis && !access->isarelation(host, InternalName::textMethod, InhMember);
  if (!known && (!ordinary || !verdicts.lookup(host) || !readBelow(host))) {
    entries.clear();
    const auto begin = static_cast<std::uint32_t>(reachedRows.size());
    arguments[0] = host;
    forEachDenoted([this](Iterator* match, const InternalName& node) {
      reachedRows.push_back(node);
      for (const MatchVariable& v : matchVariables) reachedRows.push_back(match->atColumn(v.a));
    });
    if (ordinary) learnBelow(host, begin);
    known = &*reachedRanges.try_emplace(host, {begin, static_cast<std::uint32_t>(reachedRows.size())}).first;
  }
  if (known)
    for (std::uint32_t at = known->first; at < known->second; at += reachedWidth()) entries.push_back(at);
  return entries;
}

// What a node's descendants are reached with does not depend on the host
// they are reached from (below a host in the class of text nodes every node
// is reached): after one walk, the walks from the nodes below its host are
// the entries of the nodes below them.
void Apply::learnBelow(const InternalName& host, std::uint32_t begin) {
  const auto end = static_cast<std::uint32_t>(reachedRows.size());
  for (std::uint32_t at = begin; at < end; at += reachedWidth()) verdicts.try_emplace(reachedRows[at], at + 1);
  Iterator* below = access->match(InternalName::UndefinedObject, host, InhParent, nullptr);
  bool cycle = false;
  if (below)
    for (int more = below->first(); more; more = below->next()) {
      const InternalName node = below->atColumn(1);
      if (node == host)
        cycle = true;
      else if (node.getType() != InternalName::SetFrameName)
        verdicts.try_emplace(node, 0);
    }
  MemoryManager::release(below);
  cycles.assign(host, cycle);
}

bool Apply::readBelow(const InternalName& host) {
  Iterator* below = access->match(InternalName::UndefinedObject, host, InhParent, nullptr);
  if (!below) return true;
  bool complete = true, cycle = false;
  for (int more = below->first(); more && complete; more = below->next()) {
    const InternalName node = below->atColumn(1);
    if (node == host) {
      cycle = true;
      continue;
    }
    const std::uint32_t* verdict = verdicts.lookup(node);
    complete = verdict != nullptr;
    if (complete && *verdict != 0) entries.push_back(*verdict - 1);
  }
  MemoryManager::release(below);
  if (complete) cycles.assign(host, cycle);
  return complete;
}

void Apply::fileReached(const std::vector<std::uint32_t>& reached, const InternalName* given) {
  for (std::uint32_t at : reached) {
    if (cancelled()) return;
    const InternalName* entry = reachedRows.data() + at;
    for (std::size_t v = 0; v < matchVariables.size(); ++v) row[matchVariables[v].r] = entry[1 + v];
    for (std::size_t v = 0; v < givenVariables.size(); ++v) row[givenVariables[v].r] = given[v];
    result->insert(literalFlag ? InternalName::UndefinedObject : entry[0], row.data());
  }
}

bool Apply::liesOnCycle(const InternalName& node) {
  // The walks that read the nodes below a host have noted whether the host
  // was among them.
  auto [known, added] = cycles.try_emplace(node, 0);
  if (!added) return *known;
  Iterator* above = access->match(node, InternalName::UndefinedObject, InhParent, nullptr);
  bool found = false;
  if (above)
    for (int more = above->first(); more && !found; more = above->next()) found = above->atColumn(2) == node;
  MemoryManager::release(above);
  *cycles.lookup(node) = found;
  return found;
}

void Apply::display() const {
  int k = arity - 2;
  debugChannel << "\n" << "Apply : ";
  for (int i = 1; i <= arity; ++i) {
    if (i == 2) debugChannel << methodTypeText(type);
    if (i == 3 && k >= 1) debugChannel << "@(";
    debugChannel << atomPositionText(i);
    if (i >= 3) debugChannel << (i == arity ? ")" : ",");
  }
  debugChannel << "\n";
  BaseOperator::display();
  displayOperandContents();
}

}  // namespace tarno
