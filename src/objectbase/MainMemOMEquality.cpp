// Object equality. Two names can turn out to denote one object; the store
// handles this in two phases: declareAsEqual only records the pair (choosing
// which identifier survives), and makeEqual later merges the replaced
// object's frames into the survivor's throughout the store.
//
// Merging also finds new equalities (conflicting single values, classes on a
// subclass cycle); they are recorded the same way and applied by the same loop.
#include <string>
#include <utility>
#include <vector>

#include "objectbase/FrameManager.h"
#include "objectbase/MainMemOM.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

bool isNumber(const InternalName& x) {
  return x.getType() == InternalName::IntegerValue || x.getType() == InternalName::FloatValue;
}
bool isString(const InternalName& x) { return x.getType() == InternalName::StringValue; }

}  // namespace

void MainMemOM::reportInvalidEquality(const char* kind, const InternalName& x, const InternalName& y) {
  std::string message = kind;
  makeString(x, message, 0, 0);
  message += " is equated to ";
  makeString(y, message, 0, 0);
  message += ". This would lead to an inconsistent OM. \n";
  message += "Equality is not applied.";
  CentralErrorHandler.Report(Error(5, 10, Error::RealError, "Invalid Equality", message, "MainMemOM", ""));
}

void MainMemOM::equatedIntErr(const InternalName& x, const InternalName& y) { reportInvalidEquality("Number ", x, y); }

void MainMemOM::equatedStringErr(const InternalName& x, const InternalName& y) {
  reportInvalidEquality("String ", x, y);
}

int MainMemOM::pathDepth(const InternalName& x) const {
  int depth = 0;
  InternalName current = x;
  // A cycle of hosts cannot arise from inserts; the bound only guards the walk.
  for (int guard = PathMapper.size(); guard >= 0; --guard) {
    auto it = PathMapper.lookup(current);
    if (!it) break;
    const InternalName& host = PathMapper.inf(it);
    if (host.getArity() != -1) break;
    ++depth;
    current = host;
  }
  return depth;
}

int MainMemOM::declareAsEqual(const InternalName& a, const InternalName& b, int force) {
  if (a == b) return 0;
  if (a.getType() == InternalName::FunctionSym || b.getType() == InternalName::FunctionSym) return 0;
  if (a.getType() == b.getType() && isNumber(a)) {
    equatedIntErr(a, b);
    return 0;
  }
  if (isString(a) && isString(b)) {
    equatedStringErr(a, b);
    return 0;
  }
  NameMap::item entry = whoReplacesWhom(a, b, force);
  if (!entry) return 0;
  const InternalName replaced = PendingEqualTable.key(entry);
  const InternalName survivor = PendingEqualTable.inf(entry);
  for (auto it : PendingEqualTable.items())
    if (PendingEqualTable.inf(it) == replaced) PendingEqualTable.change_inf(it, survivor);
  return 1;
}

MainMemOM::NameMap::item MainMemOM::whoReplacesWhom(const InternalName& a, const InternalName& b, int force) {
  auto pending = [this](const InternalName& x) {
    auto it = PendingEqualTable.lookup(x);
    return it ? PendingEqualTable.inf(it) : x;
  };
  const InternalName a1 = pending(a);
  const InternalName b1 = pending(b);

  bool bSurvives = true;
  if (!force) {
    int arityA = a1.getArity(), arityB = b1.getArity();
    if (isString(b1))
      bSurvives = true;
    else if (isString(a1))
      bSurvives = false;
    else if (isNumber(b1))
      bSurvives = true;
    else if (isNumber(a1))
      bSurvives = false;
    else if ((arityA == 0) != (arityB == 0))
      bSurvives = arityB == 0;
    else if (arityA > 0 && arityB > 0)
      bSurvives = b1.getKey() < a1.getKey();
    else if (arityA > 0 && arityB == -1)
      bSurvives = false;
    else if (arityB > 0 && arityA == -1)
      bSurvives = true;
    else if (arityA == -1 && arityB == -1) {
      int depthA = pathDepth(a1), depthB = pathDepth(b1);
      bSurvives = depthA != depthB ? depthB < depthA : b1.getKey() <= a1.getKey();
    }
  }
  InternalName survivor = bSurvives ? b1 : a1;
  InternalName replaced = bSurvives ? a1 : b1;
  if (survivor == replaced) return nullptr;
  // An older identifier of the replaced object (a term merged into it) as
  // survivor: the two are one object already, and moving the object onto
  // that identifier would put it into its own name.
  if (currentName(survivor) == replaced) return nullptr;
  // A value never loses its identity.
  if (isNumber(replaced)) {
    equatedIntErr(replaced, survivor);
    return nullptr;
  }
  if (isString(replaced)) {
    equatedStringErr(replaced, survivor);
    return nullptr;
  }
  // An object never becomes part of its own name (x = f(x), x = x.m).
  if (!keepsNamesFinite(replaced, survivor)) return nullptr;
  for (const InternalName* x : {&a, &b}) {
    auto it = PendingEqualTable.lookup(*x);
    if (it && PendingEqualTable.inf(it) == replaced) PendingEqualTable.change_inf(it, survivor);
  }
  return PendingEqualTable.insert(replaced, survivor);
}

bool MainMemOM::occursInName(const InternalName& x, const InternalName& y) {
  // Each part counts as what the equalities applied or recorded so far make of it.
  auto settled = [this](const InternalName& z) {
    const InternalName current = currentName(z);
    auto it = PendingEqualTable.lookup(current);
    return it ? PendingEqualTable.inf(it) : current;
  };
  // x may itself be an identifier that was replaced already: what it stands
  // for now must not occur either.
  const InternalName xNow = currentName(x);
  // The name of y as it is written, and the names of the parts that
  // recorded equalities will replace.
  std::vector<InternalName> open = {y};
  set<InternalName> seen;
  seen.insert(y);
  std::vector<InternalName> parts;
  while (!open.empty()) {
    const InternalName name = open.back();
    open.pop_back();
    nameParts(name, parts);
    for (const InternalName& part : parts) {
      const InternalName z = settled(part);
      if (part == x || z == x || z == xNow) return true;
      if (z != part && !seen.member(z)) {
        seen.insert(z);
        open.push_back(z);
      }
    }
  }
  return false;
}

bool MainMemOM::keepsNamesFinite(InternalName& replaced, InternalName& survivor) {
  if (!occursInName(replaced, survivor)) return true;
  // The other way round, unless that would replace a value, keep an
  // identifier that was merged away, or put the survivor into its own name.
  if (!isNumber(survivor) && !isString(survivor) && currentName(replaced) == replaced &&
      !occursInName(survivor, replaced)) {
    std::swap(replaced, survivor);
    return true;
  }
  reportInvalidEquality("Object ", replaced, survivor);
  return false;
}

void MainMemOM::equateValues(const InternalName& replaced, const InternalName& kept) {
  // The kept value's name holding the replaced one would make it part of its
  // own name: the kept one is replaced instead, or, when neither way keeps
  // names finite, the equality is refused and the kept value stays.
  InternalName r = replaced, k = kept;
  if (!keepsNamesFinite(r, k)) return;
  ReplacedByTable.insert(r, k);
  declareAsEqual(r, k, 1);
}

void MainMemOM::eqTraceOn() { eqTrace = 1; }
void MainMemOM::eqTraceOff() { eqTrace = 0; }

namespace {

// The argument count of a stored method value (0 unless it names a parameter frame).
int argumentCount(const InternalName& value) {
  return value.getType() == InternalName::ParamFrameName ? value.getArity() - 1 : 0;
}

// The set held under `key` in one of the store's relation tables, or null.
template <class Table, class Key>
auto* heldSet(Table& table, const Key& key) {
  auto it = table.lookup(key);
  return it ? table.inf(it) : nullptr;
}

NameSet* heldSet(MainMemOM::RelationTable& table, const InternalName& key) {
  NameSet* const* filed = table.lookup(key);
  return filed ? *filed : nullptr;
}

// Puts `survivor` in place of `replaced` inside one set of identifiers.
void replaceElement(NameSet& elements, const InternalName& replaced, const InternalName& survivor) {
  if (!elements.member(replaced)) return;
  elements.del(replaced);
  elements.insert(survivor);
}

// The rows of a parameter frame that hold `replaced` among their arguments
// and a value set as result, with `survivor` already put in its place.
std::vector<std::vector<InternalName>> setValuedRowsWith(MainMemParamFrame* frame, const InternalName& replaced,
                                                         const InternalName& survivor) {
  std::vector<std::vector<InternalName>> rows;
  auto it = ManagedRef<Iterator>::adopt(frame->getIterator(nullptr));
  const int width = it->width();
  for (int more = it->first(); more; more = it->next()) {
    if (it->atColumn(width).getType() != InternalName::SetFrameName) continue;
    std::vector<InternalName> row(width);
    bool holds = false;
    for (int i = 1; i <= width; ++i) {
      row[i - 1] = it->atColumn(i);
      if (i < width && row[i - 1] == replaced) {
        row[i - 1] = survivor;
        holds = true;
      }
    }
    if (holds) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

int MainMemOM::makeEqual() {
  int applied = 0;
  InternalName survivor;
  // Each round takes the smallest replaced identifier; merging may record
  // further equalities, which later rounds take up.
  while (mergeFirstObject(survivor)) applied = 1;
  return applied;
}

int MainMemOM::mergeFirstObject(InternalName& survivor) {
  NameMap::item first = PendingEqualTable.first_item();
  // Merges applied since an equality was recorded may have put the replaced
  // object into its survivor's name: such an equality is recorded the other
  // way round when that keeps names finite, and dropped otherwise.
  while (first && occursInName(PendingEqualTable.key(first), PendingEqualTable.inf(first))) {
    InternalName r = PendingEqualTable.key(first), k = PendingEqualTable.inf(first);
    PendingEqualTable.del_item(first);
    // A value recorded as replaced by the survivor stays itself until merged.
    auto early = ReplacedByTable.lookup(r);
    if (early && ReplacedByTable.inf(early) == k) ReplacedByTable.del_item(early);
    // Swapped: the recorded survivor is now the one replaced.
    if (keepsNamesFinite(r, k)) declareAsEqual(r, k, 1);
    first = PendingEqualTable.first_item();
  }
  if (!first) return 0;
  const InternalName replaced = PendingEqualTable.key(first);
  const InternalName kept = PendingEqualTable.inf(first);
  if (eqTrace) {
    std::string line = "%%% EQUATING: ";
    makeString(replaced, line, 0, 0);
    line += " = ";
    makeString(kept, line, 0, 0);
    line += "  (" + replaced.asString() + " = " + kept.asString() + ")";
    debugChannel << line << std::endl;
  }
  equalizePath(replaced, kept);
  equalizePath(kept, replaced);
  meltObjFrames(replaced, kept);
  replace(replaced, kept);
  dropOwnSubclass(kept);
  ReplacedByTable.insert(replaced, kept);
  PendingEqualTable.del(replaced);
  survivor = kept;
  return 1;
}

// Every class is a subclass of itself without a fact that says so: the store
// refuses `c :: c`, and a save could not bring one back. Merging a class with
// one of its sub- or superclasses must not leave such a fact behind.
void MainMemOM::dropOwnSubclass(const InternalName& c) {
  if (MainMemObjFrame* frame = findObjFrame(c))
    if (MainMemSetFrame* superclasses = findSetFrame(frame->getSuperClassInfo())) superclasses->remove(c);
  if (NameSet* subclasses = heldSet(SuperClassToClassTable, c)) subclasses->del(c);
}

int MainMemOM::equalizePath(const InternalName& x, const InternalName& y) {
  set<InternalName> above, below;
  giveSuperclasses(x, above);
  giveSubclasses(y, below);
  int recorded = 0;
  for (const InternalName& z : below)
    if (above.member(z) && declareAsEqual(x, z, 0)) recorded = 1;
  return recorded;
}

void MainMemOM::meltObjFrames(const InternalName& replaced, const InternalName& survivor) {
  if (replaced == survivor) return;
  MainMemObjFrame* from = findObjFrame(replaced);
  if (!from) return;
  MainMemObjFrame* into = findObjFrame(survivor);
  if (from == into) return;
  if (!into) {
    // The survivor knows nothing yet: it simply takes over the frame.
    frameManager->deleteObjFrame(replaced);
    frameManager->insertObjFrame(survivor, from);
    return;
  }

  // Class and superclass sets: adopt the replaced object's set when the
  // survivor has none, else add its elements.
  struct IsaSets {
    InternalName (MainMemObjFrame::*info)();
    void (MainMemObjFrame::*change)(const InternalName&);
  } isaSets[] = {
      {&MainMemObjFrame::getClassInfo, &MainMemObjFrame::changeClassInfo},
      {&MainMemObjFrame::getSuperClassInfo, &MainMemObjFrame::changeSuperClassInfo},
  };
  for (const IsaSets& kind : isaSets) {
    const InternalName fromSet = (from->*kind.info)();
    MainMemSetFrame* elements = findSetFrame(fromSet);
    if (!elements) continue;
    MainMemSetFrame* target = findSetFrame((into->*kind.info)());
    if (!target) {
      (into->*kind.change)(fromSet);
      continue;
    }
    auto it = ManagedRef<Iterator>::adopt(elements->getIterator(nullptr));
    for (int more = it->first(); more; more = it->next()) target->insert(it->atColumn(1));
  }

  // Method entries. The walk reads only the replaced frame, which nothing
  // below writes to.
  Iterator* entries = nullptr;
  for (int type = MtFunc; type <= MtAttrSig; ++type) {
    const auto arrow = static_cast<MethodType>(type);
    entries = from->getIterator(arrow, entries);
    for (int more = entries->first(); more; more = entries->next()) {
      const InternalName method = entries->atColumn(1);
      const InternalName value = entries->atColumn(2);
      const int n = argumentCount(value);
      InternalName existing;
      if (!into->belongsTo(method, arrow, n, existing)) {
        into->insert(method, value, arrow, n);
        continue;
      }
      if (n > 0) {
        meltParamFrames(value, existing);
      } else if (arrow == MtFunc || arrow == MtFuncInherit) {
        if (value != existing) {
          // The survivor's value wins; a refused equality drops the other one.
          equateValues(value, existing);
        }
      } else {
        meltSetFrames(value, existing);
      }
    }
  }
  if (entries) MemoryManager::release(entries);
  frameManager->deleteObjFrame(replaced);
}

void MainMemOM::meltSetFrames(const InternalName& replaced, const InternalName& survivor) {
  if (replaced == survivor) return;
  MainMemSetFrame* from = findSetFrame(replaced);
  MainMemSetFrame* into = findSetFrame(survivor);
  if (!from || !into || from->size() == 0) return;
  Iterator* it = from->getIterator(nullptr);
  for (int more = it->first(); more; more = it->next()) into->insert(it->atColumn(1));
  MemoryManager::release(it);
  frameManager->deleteSetFrame(replaced);
}

void MainMemOM::meltParamFrames(const InternalName& replaced, const InternalName& survivor) {
  if (replaced == survivor) return;
  MainMemParamFrame* from = findParamFrame(replaced);
  MainMemParamFrame* into = findParamFrame(survivor);
  // Rows of another width could not be stored in the survivor's frame; both
  // frames stay rather than losing the replaced one's rows.
  if (!from || !into || from->size() == 0 || from->giveArity() != into->giveArity()) return;
  const int width = from->giveArity();
  std::vector<InternalName> row(width);
  Iterator* it = from->getIterator(nullptr);
  for (int more = it->first(); more; more = it->next()) {
    for (int i = 0; i < width; ++i) row[i] = it->atColumn(i + 1);
    const InternalName r = row[width - 1];
    InternalName kept;
    if (!into->appears(row.data(), width - 1, kept)) {
      into->insert(row.data(), width);
      continue;
    }
    if (kept == r) continue;
    if (r.getType() == InternalName::SetFrameName && kept.getType() == InternalName::SetFrameName) {
      meltSetFrames(r, kept);
    } else if (r.representsObject() && kept.representsObject()) {
      equateValues(r, kept);
    }
  }
  MemoryManager::release(it);
  frameManager->deleteParamFrame(replaced);
  delete from;
}

void MainMemOM::replace(const InternalName& replaced, const InternalName& survivor) {
  NameMap merges;

  // Object frames; displaced entries are merged into the ones that stay.
  Iterator* names = iterateOverAllObjects(nullptr);
  for (int more = names->first(); more; more = names->next()) {
    MainMemObjFrame* frame = findObjFrame(names->atColumn(1));
    if (!frame) continue;
    frame->replace(replaced, survivor, merges);
    for (auto it : merges.items()) {
      const InternalName v = merges.key(it);
      const InternalName k = merges.inf(it);
      if (v.representsObject()) {
        equateValues(v, k);
      } else if (v.getType() == InternalName::ParamFrameName) {
        meltParamFrames(v, k);
      } else if (v.getType() == InternalName::SetFrameName) {
        meltSetFrames(v, k);
      }
    }
    merges.clear();
  }
  MemoryManager::release(names);

  names = iterateOverSetFrames(nullptr);
  for (int more = names->first(); more; more = names->next())
    frameManager->replaceInSet(names->atColumn(1), replaced, survivor);
  MemoryManager::release(names);

  names = iterateOverParamFrames(nullptr);
  for (int more = names->first(); more; more = names->next()) {
    MainMemParamFrame* frame = findParamFrame(names->atColumn(1));
    if (!frame) continue;
    // A row whose arguments come to equal another row's is dropped by the
    // frame; when both results are value sets, the dropped set is merged into
    // the kept one so that no value is lost.
    std::vector<std::vector<InternalName>> setRows = setValuedRowsWith(frame, replaced, survivor);
    frame->replace(replaced, survivor, merges);
    for (auto it : merges.items()) equateValues(merges.key(it), merges.inf(it));
    merges.clear();
    for (std::vector<InternalName>& row : setRows) {
      InternalName kept;
      const InternalName mine = row.back();
      if (frame->appears(row.data(), static_cast<int>(row.size()) - 1, kept) && kept != mine &&
          kept.getType() == InternalName::SetFrameName)
        meltSetFrames(mine, kept);
    }
  }
  MemoryManager::release(names);

  names = iterateOverPredFrames(nullptr);
  for (int more = names->first(); more; more = names->next())
    if (MainMemPredFrame* frame = findPredFrame(names->atColumn(1))) frame->replace(replaced, survivor, merges);
  MemoryManager::release(names);
  merges.clear();

  for (RelationTable* table : {&ClassToObjTable, &SuperClassToClassTable, &ParentToChildTable}) {
    table->forEach([&](const InternalName&, NameSet* elements) { replaceElement(*elements, replaced, survivor); });
    NameSet* moved = heldSet(*table, replaced);
    if (!moved) continue;
    table->del(replaced);
    if (NameSet* target = heldSet(*table, survivor)) {
      for (const InternalName& x : *moved) target->insert(x);
      delete moved;
    } else {
      table->insert(survivor, moved);
    }
  }

  // Symbols: those that named the replaced object now name the survivor.
  // A survivor of earlier equalities that is not made from a symbol itself
  // still hands on the symbols it collected.
  const FSymbol* filed = inverseNameTable.lookup(replaced);
  const bool named = filed != nullptr;
  const FSymbol ownSymbol = named ? *filed : FSymbol();
  set<FSymbol>* collected = heldSet(EquatedSymbolsTable, replaced);
  if (named || collected) {
    set<FSymbol>* symbols = heldSet(EquatedSymbolsTable, survivor);
    if (!symbols) {
      symbols = new set<FSymbol>;
      EquatedSymbolsTable.insert(survivor, symbols);
      if (const FSymbol* survivorSymbol = inverseNameTable.lookup(survivor)) symbols->insert(*survivorSymbol);
    }
    if (collected) {
      for (const FSymbol& s : *collected) {
        nameTable.assign(s, survivor);
        symbols->insert(s);
      }
      EquatedSymbolsTable.del(replaced);
      delete collected;
    } else {
      nameTable.assign(ownSymbol, survivor);
      symbols->insert(ownSymbol);
    }
  }

  // Method owners: hosts, then entries keyed by the replaced method.
  std::vector<MethodKey> rekeyed;
  for (auto it : MethodsTable.items()) {
    replaceElement(*MethodsTable.inf(it), replaced, survivor);
    if (MethodsTable.key(it).method == replaced) rekeyed.push_back(MethodsTable.key(it));
  }
  for (const MethodKey& key : rekeyed) {
    NameSet* hosts = heldSet(MethodsTable, key);
    MethodsTable.del(key);
    MethodKey target(static_cast<MethodType>(key.type), key.arity, survivor);
    if (NameSet* existing = heldSet(MethodsTable, target)) {
      for (const InternalName& h : *hosts) existing->insert(h);
      delete hosts;
    } else {
      MethodsTable.insert(target, hosts);
    }
  }

  PathMapper.del(replaced);
  PathMethodTable.del(replaced);
  for (NameMap* paths : {&PathMapper, &PathMethodTable})
    for (auto it : paths->items())
      if (paths->inf(it) == replaced) paths->change_inf(it, survivor);

  for (auto it : ReplacedByTable.items())
    if (ReplacedByTable.inf(it) == replaced) ReplacedByTable.change_inf(it, survivor);
}

}  // namespace tarno
