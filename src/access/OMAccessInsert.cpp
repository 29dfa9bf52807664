// Storing facts through the access layer: method facts, paths (arithmetic
// ones computed), isa facts with the subclass-cycle rule, predicate facts
// with the built-in "=", objects of symbols and terms, and the insert trace.
#include <ostream>

#include "access/Numbers.h"
#include "access/OMAccess.h"
#include "access/builtins/BuiltinNumbers.h"
#include "objectbase/Iterator.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

const Error& wrongArithmeticArgs() {
  static const Error record(6, 206, Error::RealError, "WrongArgs",
                            "got invalid arguments for arithmetic expression while object insertion, \n therefore "
                            "object insertion is aborted",
                            "OMAccess::insert", "");
  return record;
}

const Error& insertDivisionByZero() {
  static const Error record(6, 111, Error::RealError, "Division by zero",
                            "The second argument of operator / was 0,\ntherefore object insertion is aborted",
                            "OMAccess::first()", "");
  return record;
}

// The arrow of a traced method fact, by method type.
const char* traceArrow(int type) {
  static const char* const arrows[] = {"->", "->>", "@->>", "*->", "*->>", "@*->>", "=>", "=>>", "@=>>"};
  return type >= MtFunc && type <= MtAttrSig ? arrows[type] : "???";
}

// The separator of a traced path, by method type.
const char* traceSeparator(int type) {
  switch (type) {
    case MtFunc: return ".";
    case MtSet: return "..";
    case MtFuncInherit: return "!";
    case MtSetInherit: return "!!";
    default: return "???";
  }
}

const char* traceIsaLink(int kind) {
  switch (kind) {
    case InhMember: return ":";
    case InhSubclass: return "::";
    default: return " child ";
  }
}

bool isArithmetic(MethodType type) { return type >= MtPlus && type <= MtDivide; }

// Whether every position of a fact names an object. A position left
// undefined by a step that was refused (and reported there) names none, and a
// fact about no object is not stored.
bool named(const InternalName& x) { return x != InternalName::UndefinedObject; }

bool allNamed(std::initializer_list<InternalName> positions, const InternalName* args, int n) {
  for (const InternalName& x : positions)
    if (!named(x)) return false;
  for (int i = 0; args && i < n; ++i)
    if (!named(args[i])) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The trace

void OMAccess::debugArgs(InternalName* args, int n) {
  if (n <= 0 || !args) return;
  std::string text = "(";
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ",";
    makeString(args[i], text, 0, 0);
  }
  debugChannel << text << ")";
}

void OMAccess::debugFmol(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, const InternalName& value, int isPath) {
  std::string text;
  makeString(host, text, 0, 0);
  debugChannel << std::endl << "insert :   " << text;
  if (isPath) debugChannel << traceSeparator(type);
  text.clear();
  makeString(method, text, 0, 0);
  debugChannel << (isPath ? "" : "[") << text;
  if (n > 0) {
    debugChannel << "@";
    debugArgs(args, n);
  }
  text.clear();
  makeString(value, text, 0, 0);
  if (isPath)
    debugChannel << text << std::endl;
  else
    debugChannel << traceArrow(type) << text << "]" << std::endl;
}

// ---------------------------------------------------------------------------
// Method facts and paths

int OMAccess::insertProp(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, const InternalName& value) {
  if (!om || !allNamed({host, method, value}, args, n)) return 0;
  const int answer = om->addProperty(host, method, args, n, type, value);
  if (traced(answer)) debugFmol(host, method, args, n, type, value, 0);
  return answer;
}

int OMAccess::insertProp(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, set<InternalName>& values) {
  if (!om || !allNamed({host, method}, args, n) || values.member(InternalName::UndefinedObject)) return 0;
  const int answer = om->addProperty(host, method, args, n, type, values);
  if (traced(answer))
    for (const InternalName& value : values) debugFmol(host, method, args, n, type, value, 0);
  return answer;
}

int OMAccess::insertPath(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, InternalName& result) {
  int answer = 0;
  if (isArithmetic(type))
    answer = doArithmetic(host, method, result, type);
  else if (om && allNamed({host, method}, args, n))
    answer = om->addPath(host, method, args, n, type, result);
  if (traced(answer)) debugFmol(host, method, args, n, type, result, 1);
  return answer;
}

int OMAccess::doArithmetic(const InternalName& a, const InternalName& b, InternalName& result, MethodType op) {
  // Heads compute as rule bodies do: the body's arithmetic with the value
  // free, in double, the value becoming an integer or a float by the number
  // rule.
  double values[3] = {0, 0, 0};
  const bool numbers =
      numericValue(resolveAnnotatedLiteral(a), values[0]) && numericValue(resolveAnnotatedLiteral(b), values[1]);
  const ArithmeticOutcome outcome = numbers ? solveArithmetic(op, values, 2, result) : ArithmeticOutcome::Fails;
  if (outcome == ArithmeticOutcome::Holds) return 0;
  CentralErrorHandler.Report(outcome == ArithmeticOutcome::DivisionByZero ? insertDivisionByZero()
                                                                           : wrongArithmeticArgs());
  result = InternalName(0, InternalName::IntegerValue, 0);
  return -1;
}

// ---------------------------------------------------------------------------
// Isa facts

int OMAccess::insert(const InternalName& x, const InternalName& c, InheritanceType kind) {
  if (!om || !allNamed({x, c}, nullptr, 0)) return 0;
  int answer = 0;
  if (kind == InhSubclass) {
    // Does c :: x hold already (c == x included)? Then x :: c closes a cycle.
    Iterator* cycle = match(c, x, InhSubclass, nullptr);
    const bool closes = cycle && cycle->first();
    MemoryManager::release(cycle);
    answer = closes ? equalizePath(x, c) : om->addIsaInfo(x, c, kind);
  } else {
    answer = om->addIsaInfo(x, c, kind);
  }
  if (traced(answer)) {
    std::string left, right;
    makeString(x, left, 0, 0);
    makeString(c, right, 0, 0);
    debugChannel << std::endl << "insert :   " << left << traceIsaLink(kind) << right << std::endl;
  }
  return answer;
}

int OMAccess::equalizePath(InternalName x, InternalName c) {
  // The classes below x (x included) that lie above c (c included) are the
  // cycle; they become one object, represented by the smallest.
  set<InternalName> below;
  Iterator* rows = match(InternalName::UndefinedObject, x, InhSubclass, nullptr);
  if (rows)
    for (int more = rows->first(); more; more = rows->next()) below.insert(rows->atColumn(1));
  MemoryManager::release(rows);
  if (below.empty()) return 0;
  set<InternalName> cycle;
  rows = match(c, InternalName::UndefinedObject, InhSubclass, nullptr);
  if (rows)
    for (int more = rows->first(); more; more = rows->next())
      if (below.member(rows->atColumn(2))) cycle.insert(rows->atColumn(2));
  MemoryManager::release(rows);
  if (cycle.empty()) return 0;
  const InternalName representative = cycle.choose();
  cycle.del(representative);
  int answer = 0;
  for (const InternalName& s : cycle) {
    // The object base keeps the second of two plain objects.
    int changed = 0;
    makeEqual(s, representative, changed);
    if (changed) answer = 1;
  }
  return answer;
}

int OMAccess::makeEqual(const InternalName& a, const InternalName& b, int& changed) {
  changed = om ? om->declareAsEqual(a, b, 0) : 0;
  return changed;
}

// ---------------------------------------------------------------------------
// Predicates and objects

int OMAccess::insert(const FSymbol& p, InternalName* args, int n) {
  if (!om || !allNamed({}, args, n)) return 0;
  int answer = 0;
  if (p.getType() == InternalName::BuiltInSym) {
    // Only "=" has an effect in a fact: its two sides denote one object.
    if (n == 2 && args && getString(p) == "=") makeEqual(args[0], args[1], answer);
  } else {
    answer = om->addPredicate(p, args, n);
  }
  if (traced(answer)) {
    debugChannel << std::endl << "insert :   " << getString(p);
    debugArgs(args, n);
    debugChannel << std::endl;
  }
  return answer;
}

int OMAccess::insert(const FSymbol& f, InternalName* args, int n, InternalName& result) {
  if (f.getType() == InternalName::IntegerValue || f.getType() == InternalName::FloatValue) {
    if (n == 0) result = InternalName(f.getKey(), static_cast<InternalName::InternalType>(f.getType()), 0);
    return 0;
  }
  if (!om || !allNamed({}, args, n)) return 0;
  const int answer = n < 1 ? om->addObject(f, result) : om->addObject(f, args, n, result);
  if (traced(answer)) {
    debugChannel << std::endl << "insert :   " << getString(f);
    debugArgs(args, n);
    debugChannel << std::endl;
  }
  return answer;
}

}  // namespace tarno
