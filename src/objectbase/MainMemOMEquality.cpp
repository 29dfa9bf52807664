// Object equality. Two names can turn out to denote one object; the store
// handles this in two phases: declareAsEqual only records the pair (choosing
// which identifier survives), and makeEqual later merges the replaced
// object's frames into the survivor's throughout the store.
//
// Recording (declareAsEqual, whoReplacesWhom) is complete. The merging side
// (makeEqual, mergeFirstObject, the melt operations, replace, equalizePath)
// is not built yet: the placeholders below are marked STUB and change nothing.
#include "objectbase/FrameManager.h"
#include "objectbase/MainMemOM.h"
#include "shell/ErrorHandler.h"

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
  const InternalName survivor = bSurvives ? b1 : a1;
  const InternalName replaced = bSurvives ? a1 : b1;
  if (survivor == replaced) return nullptr;
  // A value never loses its identity.
  if (isNumber(replaced)) {
    equatedIntErr(replaced, survivor);
    return nullptr;
  }
  if (isString(replaced)) {
    equatedStringErr(replaced, survivor);
    return nullptr;
  }
  for (const InternalName* x : {&a, &b}) {
    auto it = PendingEqualTable.lookup(*x);
    if (it && PendingEqualTable.inf(it) == replaced) PendingEqualTable.change_inf(it, survivor);
  }
  return PendingEqualTable.insert(replaced, survivor);
}

void MainMemOM::eqTraceOn() { eqTrace = 1; }
void MainMemOM::eqTraceOff() { eqTrace = 0; }

// STUB: applying equalities is not built yet; pending pairs stay pending.
int MainMemOM::makeEqual() { return 0; }

// STUB: see makeEqual.
int MainMemOM::mergeFirstObject(InternalName&) { return 0; }

// STUB: see makeEqual.
int MainMemOM::equalizePath(const InternalName&, const InternalName&) { return 0; }

// STUB: see makeEqual.
void MainMemOM::meltObjFrames(const InternalName&, const InternalName&) {}

// STUB: see makeEqual.
void MainMemOM::meltSetFrames(const InternalName&, const InternalName&) {}

// STUB: see makeEqual.
void MainMemOM::meltParamFrames(const InternalName&, const InternalName&) {}

// STUB: see makeEqual.
void MainMemOM::replace(const InternalName&, const InternalName&) {}

}  // namespace tarno
