// Active methods of url objects: the insert operations notice new facts of
// an active pattern, or objects that become url members while they hold such
// facts, choose the parse mode and have the document fetched.
//
//   U[get -> D]                          mode 0 (U must be a url)
//   U[parse@(prolog) -> D]               mode 1
//   U[parse@(dtd, F) -> D]               mode 2, prefix F
//   U[parse -> D]                        mode 3
//   U[parse@(sgml, R, X) -> D]           mode 4, prefix X
//   U[parse@(xml, R, O, A, B) -> D]      mode 5, signatures from A, prefix B
#include <vector>

#include "objectbase/Frame.h"
#include "objectbase/Iterator.h"
#include "objectbase/OM.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "xml/web/WebOMAccess.h"

namespace tarno {

namespace {

bool isArithmetic(MethodType type) { return type >= MtPlus && type <= MtDivide; }

bool referencesOrNil(const InternalName& x) { return x == InternalName::references || x == InternalName::nilsym; }

bool orderingOrNil(const InternalName& x) { return x == InternalName::ordering || x == InternalName::nilsym; }

}  // namespace

// ---------------------------------------------------------------------------
// The insert operations

int WebOMAccess::insertProp(const InternalName& host, const InternalName& method, InternalName* args, int n,
                            MethodType type, const InternalName& value) {
  if (type < MtFunc || type > MtAttrSig) {
    CentralErrorHandler.Report(WrongMetType);
    return 0;
  }
  const int answer = OMAccess::insertProp(host, method, args, n, type, value);
  if (mayHaveChanged(answer) && type == MtFunc) checkActiveMethodCall(host, method, args, n, MtFunc, value);
  return answer;
}

int WebOMAccess::insertPath(const InternalName& host, const InternalName& method, InternalName* args, int n,
                            MethodType type, InternalName& result) {
  if (type != MtFunc && type != MtFuncInherit && !isArithmetic(type)) {
    CentralErrorHandler.Report(WrongMetType);
    return 0;
  }
  const int answer = OMAccess::insertPath(host, method, args, n, type, result);
  if (mayHaveChanged(answer) && type == MtFunc) checkActiveMethodCall(host, method, args, n, MtFunc, result);
  return answer;
}

int WebOMAccess::insert(const InternalName& x, const InternalName& c, InheritanceType kind) {
  const int answer = OMAccess::insert(x, c, kind);
  if (!mayHaveChanged(answer)) return answer;
  if (kind == InhMember) {
    // Every new class of a url object, not only url itself.
    if (holdsActiveCandidate(x) && isarelation(x, InternalName::url, InhMember)) checkActiveMethods(x);
  } else if (kind == InhSubclass && isarelation(x, InternalName::url, InhSubclass)) {
    // Each member of x (through its subclasses) is a url object now. The
    // members are read first: the fetches store facts.
    std::vector<InternalName> members;
    Iterator* rows = match(InternalName::UndefinedObject, x, InhMember, nullptr);
    if (rows)
      for (int more = rows->first(); more; more = rows->next()) members.push_back(rows->atColumn(1));
    MemoryManager::release(rows);
    for (const InternalName& member : members)
      if (holdsActiveCandidate(member)) checkActiveMethods(member);
  }
  return answer;
}

int WebOMAccess::makeEqual() {
  int merged = 0;
  InternalName survivor;
  while (mergeFirstObject(survivor)) {
    merged = 1;
    if (!activeMethodsHeld && holdsActiveCandidate(survivor) && isarelation(survivor, InternalName::url, InhMember))
      checkActiveMethods(survivor);
  }
  return merged;
}

bool WebOMAccess::holdsActiveCandidate(const InternalName& x) {
  ObjectFrame* frame = om ? om->getObjectFrame(x) : nullptr;
  if (!frame || frame->size() == 0) return false;
  InternalName value;
  if (frame->belongsTo(InternalName::get, MtFunc, 0, value)) return true;
  for (int arity = 0; arity <= 5; ++arity)
    if (frame->belongsTo(InternalName::parse, MtFunc, arity, value)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// The checks

void WebOMAccess::checkActiveMethodCall(const InternalName& host, const InternalName& method, InternalName* args,
                                        int n, MethodType, const InternalName& result) {
  bool active = false;
  if (method == InternalName::get)
    active = n == 0 && isarelation(host, InternalName::url, InhMember);
  else if (method == InternalName::parse)
    switch (n) {
      case 0: active = true; break;
      case 1: active = args[0] == InternalName::prolog; break;
      case 2: active = args[0] == InternalName::dtd; break;
      case 3: active = args[0] == InternalName::sgml && referencesOrNil(args[1]); break;
      case 5:
        active = args[0] == InternalName::xml && referencesOrNil(args[1]) && orderingOrNil(args[2]);
        break;
      default: break;
    }
  if (active) exploreWebPath(host, method, args, n, result);
}

void WebOMAccess::checkActiveMethods(const InternalName& x) {
  // The stored facts x[parse@(first, ...) -> V] of n arguments (get or parse
  // without arguments: the one value), each row's arguments and value.
  auto stored = [&](const InternalName& method, int n, const InternalName& first) {
    std::vector<InternalName> pattern(n + 3, InternalName::UndefinedObject);
    pattern[0] = x;
    pattern[1] = method;
    if (n > 0) pattern[2] = first;
    std::vector<std::vector<InternalName>> found;
    Iterator* rows = match(MtFunc, pattern.data(), n + 3, nullptr);
    if (rows)
      for (int more = rows->first(); more; more = rows->next()) {
        std::vector<InternalName> row;
        for (int column = 3; column <= n + 3; ++column) row.push_back(rows->atColumn(column));
        found.push_back(std::move(row));
        if (n == 0) break;
      }
    MemoryManager::release(rows);
    return found;
  };
  const struct {
    const InternalName& method;
    int n;
    const InternalName& first;
  } patterns[] = {
      {InternalName::get, 0, InternalName::UndefinedObject},  {InternalName::parse, 0, InternalName::UndefinedObject},
      {InternalName::parse, 1, InternalName::prolog},         {InternalName::parse, 2, InternalName::dtd},
      {InternalName::parse, 3, InternalName::sgml},           {InternalName::parse, 5, InternalName::xml},
  };
  for (const auto& p : patterns)
    for (std::vector<InternalName>& row : stored(p.method, p.n, p.first))
      exploreWebPath(x, p.method, row.data(), p.n, row.back());
}

void WebOMAccess::exploreWebPath(const InternalName& host, const InternalName& method, InternalName* args, int n,
                                 const InternalName& result) {
  ParseModeSpec spec;
  switch (n) {
    case 0:
      if (method == InternalName::get) {
        spec.mode = 0;
      } else {
        spec.mode = 3;
        spec.references = 1;
      }
      break;
    case 1:
      if (args[0] != InternalName::prolog) return;
      spec.mode = 1;
      break;
    case 2:
      spec.mode = 2;
      spec.prefix = args[1];
      break;
    case 3:
      spec.mode = 4;
      spec.references = args[1] == InternalName::references;
      spec.named = 0;
      spec.ordering = 1;
      spec.prefix = args[2];
      break;
    case 5:
      spec.mode = 5;
      spec.references = args[1] == InternalName::references;
      spec.named = 1;
      spec.ordering = args[2] == InternalName::ordering;
      spec.signatureSource = args[3];
      spec.prefix = args[4];
      break;
    default: return;
  }
  requestAccess(host, spec, result);
}

}  // namespace tarno
