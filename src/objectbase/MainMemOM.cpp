// The in-memory object base: construction, clearing and destruction, the
// predefined objects, the mapping between symbols and identifiers, and the
// read side (frame access, iterators over stored sets, predicate tests).
#include "objectbase/MainMemOM.h"

#include <cstdio>

#include "objectbase/delta.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/FrameManager.h"
#include "objectbase/Iterator.h"
#include "objectbase/SetIterator.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

const Error MainMemOM::NoParamFrame(5, 11, Error::RealError, "NoParamFrame",
                                    "Allocation of new parameter frame failed", "MainMemOM::createParamFrame", "");
const Error MainMemOM::NoPredFrame(5, 12, Error::RealError, "NoPredFrame", "Allocation of new predicate frame failed",
                                   "MainMemOM::addPredicate", "");
// setIteratorOver reports this and then carries on with a fresh SetIterator, so the caller's
// request is still answered.
const Error MainMemOM::UnknownIterType(
    5, 13, Error::RealError, "UnknownIterType",
    "Got pointer of  unknown iterator type to reinitialise, given pointer is deleted and new pointer of known "
    "type is created",
    "Message could be generated in different functions  ", "");
const Error MainMemOM::WrongMetType(5, 14, Error::RealError, "WrongMetType", "Wrong MethodType used, no insertion done ",
                                    "Message could be generated in different functions ", "");

// frameManager starts as null and is made in the body because it is handed the symbol table, which
// must exist and have run its own initObjects first. The initObjects call at the end is virtual,
// but inside a constructor it runs this class's version, even when a derived store is being built.
MainMemOM::MainMemOM()
    : frameManager(nullptr),
      symbolTable(new SymTab()),
      paramIterator(nullptr),
      setIterator(nullptr),
      tupleIterator(nullptr),
      dumpFormatter(nullptr),
      consistent(1),
      eqTrace(0),
      deltaRecord(nullptr),
      recording(0) {
  symbolTable->initObjects();
  frameManager = new FrameManager(this, symbolTable);
  initObjects();
}

// The order matters: clear() works through frameManager and deletes the sets the tables hold by
// raw pointer, so it comes before any release. The frame manager was given the symbol table and
// goes before it.
MainMemOM::~MainMemOM() {
  clear();
  for (Iterator* it : {paramIterator, setIterator, tupleIterator})
    if (it) MemoryManager::release(it);
  MemoryManager::release(frameManager);
  // The store holds the first reference to its symbol table; whoever kept the
  // table through getSymTab locked it, so releasing ours is safe.
  MemoryManager::release(symbolTable);
}

int MainMemOM::isOk() { return consistent; }

void MainMemOM::init(OMAccess*) {}

// The table owns its sets through plain pointers, so they are deleted first. Between the two steps
// the entries dangle, and nothing may look into the table until clear() has dropped them.
void MainMemOM::clearRelationTable(RelationTable& table) {
  table.forEach([](const InternalName&, NameSet*& elements) { delete elements; });
  table.clear();
}

// Returns the store to the state of a new one as far as facts and names go. The symbol table, the
// dump formatter, the equality trace and the recording state are left as they are.
int MainMemOM::clear() {
  frameManager->clear();
  clearRelationTable(ClassToObjTable);
  clearRelationTable(SuperClassToClassTable);
  clearRelationTable(ParentToChildTable);
  for (auto it : EquatedSymbolsTable.items()) delete EquatedSymbolsTable.inf(it);
  EquatedSymbolsTable.clear();
  nameTable.clear();
  inverseNameTable.clear();
  PathMapper.clear();
  PathMethodTable.clear();
  ReplacedByTable.clear();
  for (auto it : MethodsTable.items()) delete MethodsTable.inf(it);
  MethodsTable.clear();
  // Keys restart at 101, so a pending pair would merge unrelated new objects.
  PendingEqualTable.clear();
  // Numbering may restart only because the tables filed by identifier are emptied here too. An
  // entry left behind would be found again under a new object that happens to receive the same
  // key.
  keys.reset();
  // Has to follow the clearing of both name tables, which also removed the predefined objects. Its
  // answer, 1, becomes the answer of clear().
  return initObjects();
}

int MainMemOM::initObjects() {
  // The array is built once but holds addresses, not copies, so each call files the values the
  // constants have at that moment.
  static const std::pair<const FSymbol*, const InternalName*> predefined[] = {
      {&FSymbol::nilsym, &InternalName::nilsym},
      {&FSymbol::funcDataSym, &InternalName::funcDataSym},
      {&FSymbol::setDataSym, &InternalName::setDataSym},
      {&FSymbol::funcSignatureSym, &InternalName::funcSignatureSym},
      {&FSymbol::setSignatureSym, &InternalName::setSignatureSym},
      {&FSymbol::funcInheritSym, &InternalName::funcInheritSym},
      {&FSymbol::setInheritSym, &InternalName::setInheritSym},
      {&FSymbol::attrDataSym, &InternalName::attrDataSym},
      {&FSymbol::attrInheritSym, &InternalName::attrInheritSym},
      {&FSymbol::attrSignatureSym, &InternalName::attrSignatureSym},
      {&FSymbol::selfSym, &InternalName::selfSym},
      {&FSymbol::rootSym, &InternalName::rootSym},
  };
  for (const auto& [symbol, name] : predefined) initializeObject(*symbol, *name);
  return 1;
}

// Both directions are filed together, so that mapToInternalName and getFSymbol agree. The
// identifier is given by the caller and takes no key from the counter.
int MainMemOM::initializeObject(const FSymbol& symbol, const InternalName& x) {
  nameTable.assign(symbol, x);
  inverseNameTable.assign(x, symbol);
  return 1;
}

SymTab* MainMemOM::getSymTab() { return symbolTable; }

// Only the pointer is kept: neither a later call nor the destructor releases a formatter, so it
// must outlive its use here.
void MainMemOM::setDumpFormatter(DumpFormatter* formatter) { dumpFormatter = formatter; }

int MainMemOM::getFilename(const InternalName&, std::string&) { return 0; }

// ---------------------------------------------------------------------------
// Names

int MainMemOM::mapToInternalName(const FSymbol& symbol, InternalName& x) {
  // A pure lookup: an unknown symbol gets no identifier, and x keeps its old value when the answer
  // is 0.
  const InternalName* filed = nameTable.lookup(symbol);
  if (!filed) return 0;
  x = *filed;
  return 1;
}

int MainMemOM::getFSymbol(const InternalName& x, FSymbol& symbol) {
  // The annotated-literal flag is no part of the name.
  InternalName plain(x.getKey(), static_cast<InternalName::InternalType>(x.getType()), x.getArity());
  const FSymbol* filed = inverseNameTable.lookup(plain);
  if (!filed) return 0;
  symbol = *filed;
  return 1;
}

int MainMemOM::getConstant(const InternalName& x, std::string& text) {
  if (x.getType() == InternalName::IntegerValue) {
    // An integer carries its value in its key and needs no entry in the name tables: key 42 gives
    // "42". The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16
    // are enough.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", x.getKey());
    text = digits;
    return 1;
  }
  FSymbol symbol;
  if (!getFSymbol(x, symbol)) return 0;
  text = symbolTable->getName(symbol);
  return 1;
}

// ---------------------------------------------------------------------------
// Frame access

MainMemObjFrame* MainMemOM::findObjFrame(const InternalName& x) {
  MainMemObjFrame* frame = nullptr;
  // The answer of the lookup is always 0 and tells nothing; a miss shows only as a null frame. The
  // other three finders work the same way.
  frameManager->getObjFrame(frame, x);
  return frame;
}

// This lookup can change the store: a set held as its one element is given a frame here. Code that
// only reads elements can go through getSetIterator, which avoids that.
MainMemSetFrame* MainMemOM::findSetFrame(const InternalName& x) {
  MainMemSetFrame* frame = nullptr;
  frameManager->getSetFrame(frame, x);
  return frame;
}

MainMemParamFrame* MainMemOM::findParamFrame(const InternalName& x) {
  MainMemParamFrame* frame = nullptr;
  frameManager->getParamFrame(frame, x);
  return frame;
}

MainMemPredFrame* MainMemOM::findPredFrame(const InternalName& x) {
  MainMemPredFrame* frame = nullptr;
  frameManager->getPredFrame(frame, x);
  return frame;
}

ObjectFrame* MainMemOM::getObjectFrame(const InternalName& x) { return findObjFrame(x); }
SetFrame* MainMemOM::getSetFrame(const InternalName& x) { return findSetFrame(x); }
PredicateFrame* MainMemOM::getPredicateFrame(const InternalName& x) { return findPredFrame(x); }
ParameterFrame* MainMemOM::getParameterFrame(const InternalName& x) { return findParamFrame(x); }

Iterator* MainMemOM::getSetIterator(const InternalName& x, Iterator* previous) {
  return frameManager->readSet(x, previous);
}

Iterator* MainMemOM::iterateOverAllProperties(const InternalName& object, MethodType type, Iterator* previous) {
  MainMemObjFrame* frame = findObjFrame(object);
  // An object without a frame yields null, not an empty iterator, and previous is then left
  // untouched.
  if (!frame) return nullptr;
  return frame->getIterator(type, previous);
}

Iterator* MainMemOM::iterateOverAllObjects(Iterator* previous) { return frameManager->iterateOverObjFrames(previous); }
Iterator* MainMemOM::iterateOverSetFrames(Iterator* previous) { return frameManager->iterateOverSetFrames(previous); }
Iterator* MainMemOM::iterateOverPredFrames(Iterator* previous) { return frameManager->iterateOverPredFrames(previous); }
Iterator* MainMemOM::iterateOverParamFrames(Iterator* previous) {
  return frameManager->iterateOverParamFrames(previous);
}

// ---------------------------------------------------------------------------
// Iterators over the store's own sets

Iterator* MainMemOM::setIteratorOver(NameSet* elements, Iterator* previous) {
  // The null test is needed because isForeignIterator also answers false for null. Past both tests
  // the object has passed a dynamic_cast to SetIterator, so the static_cast holds.
  if (previous && !isForeignIterator<SetIterator>(previous)) {
    auto* same = static_cast<SetIterator*>(previous);
    same->reinitialize(elements);
    return same;
  }
  if (previous) {
    CentralErrorHandler.Report(UnknownIterType);
    MemoryManager::release(previous);
  }
  return new SetIterator(elements);
}

Iterator* MainMemOM::isImplementedBy(const InternalName& method, MethodType type, int arity, Iterator* previous) {
  auto it = MethodsTable.lookup(MethodKey(type, arity, method));
  // A method key that was never filed gives an iterator without rows, so unlike getSetIterator
  // this does not answer null.
  return setIteratorOver(it ? MethodsTable.inf(it) : nullptr, previous);
}

int MainMemOM::holdsMethodsOfType(MethodType type) {
  // Method keys are ordered by arrow kind first, and no arity is negative.
  auto it = MethodsTable.locate_succ(MethodKey(type, -1, InternalName::UndefinedObject));
  return it && MethodsTable.key(it).type == type ? 1 : 0;
}

Iterator* MainMemOM::subclOrMember(const InternalName& x, InheritanceType kind, Iterator* previous) {
  RelationTable* table = nullptr;
  switch (kind) {
    case InhMember: table = &ClassToObjTable; break;
    case InhSubclass: table = &SuperClassToClassTable; break;
    case InhParent: table = &ParentToChildTable; break;
    // Any other kind leaves the table null and ends as an iterator without rows, with no error
    // reported.
    default: break;
  }
  NameSet* elements = nullptr;
  if (table) {
    // The lookup yields a pointer to the stored set pointer, null when x has no entry, so it is
    // tested before being followed.
    if (NameSet* const* filed = table->lookup(x)) elements = *filed;
  }
  return setIteratorOver(elements, previous);
}

// ---------------------------------------------------------------------------
// Predicate tests

int MainMemOM::isPredicate(const InternalName& p) { return findPredFrame(p) != nullptr; }

// A predicate without a frame counts as empty, so 1 does not show that the predicate exists.
// isPredicate tells the two apart, since it answers 1 for a frame without rows.
int MainMemOM::predIsEmpty(const FSymbol& predicate) {
  MainMemPredFrame* frame = findPredFrame(predicate);
  return !frame || frame->size() == 0;
}

}  // namespace tarno
