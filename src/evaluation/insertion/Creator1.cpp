/*
 * Inserts rule heads and ground facts into the object base through the access layer. A ground head
 * is walked once in mode 1, where the transpose hooks insert each part directly. A head with
 * variables is compiled in mode 0 into a tree of insert expressions, which create then runs for
 * every new binding row. In both modes operands are pushed on valueStack before the term around
 * them pops them, last one first; in mode 0 the pushed values are only tags that point to
 * symbolStack or exprStack. Compiled terms, row memos and inserted ground heads are kept until
 * clear.
 */
#include "evaluation/insertion/Creator1.h"

#include "access/OMAccess.h"
#include "evaluation/algebra/Operand.h"
#include "evaluation/insertion/InsertExpr.h"
#include "evaluation/insertion/TupleDictionaryTree.h"
#include "language/ArithmeticExpr.h"
#include "language/FMolecule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/Reference.h"
#include "language/Spec.h"
#include "objectbase/Iterator.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryBound.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const Error Creator1::NoPosition(6, 17, Error::RealError, "NoPosition",
                                 "There is no variable pattern corresponding to variable", "Creator1::getPosition",
                                 "");
const Error Creator1::NoAggregation(6, 18, Error::RealError, "No Aggregation", "Aggregation is not allowed in rule head",
                                    "Creator1::transpose(AggExpr*)", "");

namespace {

// Both walks take the number from here and pass it where a path has its method type, so compiled
// and direct arithmetic agree. An operator not listed gets 104.
MethodType arithmeticType(const std::string& op) {
  if (op == "+") return static_cast<MethodType>(100);
  if (op == "-") return static_cast<MethodType>(101);
  if (op == "*") return static_cast<MethodType>(102);
  if (op == "div") return static_cast<MethodType>(103);
  return static_cast<MethodType>(104);
}

}  // namespace

std::span<const Command<FLSysObject>> Creator1::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("OMAccess"),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         return new Creator1(static_cast<OMAccess*>(call.checked[0]));
       }},
  };
  return table;
}

Creator1::Creator1(OMAccess* access) : Creator(access) {}

// The access layer is released later, by the base class destructor, so it is still held while the
// expressions are given up.
Creator1::~Creator1() {
  clear();
  for (InsertExpr* expr : exprStack) MemoryManager::release(expr);
}

int Creator1::isOk() { return access ? access->isOk() : 0; }

void Creator1::print(OutputChannel& channel) const { channel << "aCreator1"; }

int Creator1::isA(const std::string& className) const {
  return className == "Creator1" ? 1 : Creator::isA(className);
}

int Creator1::makeEqual() { return access ? access->makeEqual() : 0; }

// Each key of the two maps and each ground head was locked when it was stored, and is released
// here. The memos are owned outright and deleted, so currentMemo must not keep pointing at one.
// Afterwards the same heads are compiled and inserted afresh.
void Creator1::clear() {
  for (auto it : compiledTerms.items()) {
    MemoryManager::release(compiledTerms.inf(it));
    MemoryManager::release(compiledTerms.key(it));
  }
  compiledTerms.clear();
  for (auto it : rowMemos.items()) {
    delete rowMemos.inf(it);
    MemoryManager::release(rowMemos.key(it));
  }
  rowMemos.clear();
  currentMemo = nullptr;
  for (ParseTreeNode* head : insertedGroundHeads) MemoryManager::release(head);
  insertedGroundHeads.clear();
}

// ---- stacks ----

InternalName Creator1::popValue() {
  // An empty stack answers UndefinedObject, which in mode 0 is also the tag of a symbol;
  // initInsertExpr therefore checks symbolStack before it reads from it.
  if (valueStack.empty()) return InternalName::UndefinedObject;
  InternalName top = valueStack.back();
  valueStack.pop_back();
  return top;
}

// Filling from the back restores the order of pushing: after a, b, c with n = 3 the array is [a,
// b, c]. The caller frees it with delete[].
InternalName* Creator1::popValues(int n) {
  auto* values = new InternalName[n > 0 ? n : 1];
  for (int i = n - 1; i >= 0; --i) values[i] = popValue();
  return values;
}

// The stack holds host, method, arguments, values, so the values come off first. For a = 1 and v =
// 2, a stack of h, m, x, p, q puts q and p into the set, x into args, then m and h. The set is
// filled only for more than one value; a single one stays in value.
Creator1::AtomOperands Creator1::popSpec(int a, int v) {
  AtomOperands spec;
  for (int i = 0; i < v; ++i) {
    spec.value = popValue();
    if (v > 1) spec.values.insert(spec.value);
  }
  AtomOperands path = popPath(a);
  spec.host = path.host;
  spec.method = path.method;
  spec.args = path.args;
  return spec;
}

Creator1::AtomOperands Creator1::popPath(int a) {
  AtomOperands path;
  path.args = a > 0 ? popValues(a) : nullptr;
  path.method = popValue();
  path.host = popValue();
  return path;
}

// Every UndefinedSet tag on valueStack goes with one entry on exprStack, as every UndefinedObject
// tag from pushSymbol goes with one on symbolStack. Pushing one without the other would give
// operands to the wrong positions.
void Creator1::pushExpr(InsertExpr* expr) {
  exprStack.push_back(expr);
  valueStack.push_back(InternalName::UndefinedSet);
}

void Creator1::pushSymbol(const FSymbol& symbol) {
  symbolStack.push_back(symbol);
  valueStack.push_back(InternalName::UndefinedObject);
}

// Columns count from 1, so that 0 can mean a missing variable: in pattern (X, Y), Y answers 2.
// Without bindings every variable is missing.
int Creator1::getPosition(FSymbol& variable) {
  leda_list<FSymbol>* pattern = bindings ? bindings->getContextPattern() : nullptr;
  if (pattern) {
    int column = 1;
    for (const FSymbol& s : *pattern) {
      if (s == variable) return column;
      ++column;
    }
  }
  CentralErrorHandler.Report(NoPosition);
  return 0;
}

// Hands the top n operands to expr, last position first. For p(X, f(Y), a), position 2 takes the
// constant a, position 1 the expression already built for f(Y), and position 0 the variable X with
// its column.
void Creator1::initInsertExpr(InsertExpr* expr, int n) {
  for (int p = n - 1; p >= 0; --p) {
    InternalName tag = popValue();
    if (tag == InternalName::UndefinedObject) {
      if (symbolStack.empty()) continue;
      FSymbol symbol = symbolStack.back();
      symbolStack.pop_back();
      if (symbol.isVar()) {
        int column = getPosition(symbol);
        // The column 0 passed on below is never run, because getInsertExpr gives up the whole
        // expression once this flag is set.
        if (!column) missingVariable = true;
        expr->variableAt(column, p);
      } else {
        expr->constantAt(symbol, p);
      }
    } else if (tag == InternalName::UndefinedSet) {
      if (exprStack.empty()) continue;
      InsertExpr* sub = exprStack.back();
      exprStack.pop_back();
      expr->subExprAt(sub, p);
    }
  }
}

// The cached expression holds column numbers from the bindings it was compiled with, so a term
// must come with the same column order until clear is called.
InsertExpr* Creator1::getInsertExpr(FTerm* term) {
  if (auto found = compiledTerms.lookup(term)) return compiledTerms.inf(found);
  mode = 0;
  missingVariable = false;
  const std::size_t depth = exprStack.size();
  scan(term);
  InsertExpr* expr = nullptr;
  if (exprStack.size() > depth) {
    expr = exprStack.back();
    exprStack.pop_back();
  }
  // Only the topmost expression is the term's result; others left above the old depth are released
  // so that they cannot become operands of the next term.
  for (std::size_t i = depth; i < exprStack.size(); ++i) MemoryManager::release(exprStack[i]);
  exprStack.resize(depth);
  valueStack.clear();
  symbolStack.clear();
  // A failed term is not cached, so a later create with other bindings compiles it again.
  if (missingVariable) {
    // Reported: this term inserts nothing for these bindings.
    MemoryManager::release(expr);
    return nullptr;
  }
  compiledTerms.insert(MemoryManager::lock(term), expr);
  return expr;
}

// ---- instantiating a head ----

void Creator1::create(ParseTreeNode* head, Operand* given) {
  // getPosition reads the pattern from here while terms are compiled. The operand belongs to the
  // caller, so the pointer is dropped at the end.
  bindings = given;
  currentMemo = nullptr;
  // A memo made by an earlier create is used even when rowMemo is off; the switch only decides
  // whether a new one is made.
  if (auto found = rowMemos.lookup(head)) currentMemo = rowMemos.inf(found);

  std::vector<FTerm*> terms;
  if (head && head->isA("FTerm")) {
    terms.push_back(static_cast<FTerm*>(head));
  } else if (head && head->isA("FTermList")) {
    auto* list = static_cast<FTermList*>(head);
    for (auto it = list->first(); it; it = list->succ(it)) terms.push_back(list->contents(it));
  } else {
    CentralErrorHandler.Report(NoInsert);
  }

  leda_list<FSymbol>* variables = head ? head->giveVars() : nullptr;
  const bool ground = !variables || variables->empty();
  delete variables;

  if (ground) {
    // The head is remembered before its terms are walked, so one that was refused is not tried
    // again until clear. The bindings are not consulted for a ground head.
    if (head && insertedGroundHeads.insert(head).second) {
      MemoryManager::lock(head);
      mode = 1;
      for (FTerm* term : terms) {
        // A refusal counts for one term only; the next term of the head starts anew.
        refusedTerm = false;
        scan(term);
        valueStack.clear();
      }
      refusedTerm = false;
    }
  } else if (head) {
    if (!currentMemo && rowMemo) {
      currentMemo = new TupleDictionaryTree();
      rowMemos.insert(MemoryManager::lock(head), currentMemo);
    }
    Iterator* keys = bindings ? bindings->getOperandIterator(nullptr) : nullptr;
    Iterator* rows = nullptr;
    // Compiled at the first new row, once for this create: a term that
    // cannot be compiled is reported once and inserts nothing.
    std::vector<InsertExpr*> exprs;
    // Past the memory bound the rows left are not inserted, and the
    // evaluation ends as a cancel ends it.
    unsigned rowCount = 0;
    bool full = false;
    for (int more = keys ? keys->first() : 0; more && changed != -1 && !full; more = keys->next()) {
      // The row iterator is passed back for reuse at each key and is replaced by the answer, so
      // only the last one is left to release after the loop.
      rows = bindings->getContextIterator(keys->atColumn(1), rows);
      for (int row = rows ? rows->first() : 0; row; row = rows->next()) {
        // The bound is tested at rows 1024, 2048 and so on, where the low ten bits are zero. Rows
        // the memo skips count too.
        if ((++rowCount & 1023u) == 0 && memoryBoundReached()) {
          full = true;
          break;
        }
        if (currentMemo && currentMemo->checkAndInsert(rows, 1)) continue;
        // Null results are stored as well, so the list is no longer empty and a term that failed
        // is neither compiled nor reported again at the next row.
        if (exprs.empty())
          for (FTerm* term : terms) exprs.push_back(getInsertExpr(term));
        for (InsertExpr* expr : exprs) {
          if (!expr) continue;
          InternalName result;
          int termChanged = 0;
          expr->mapConstants();
          expr->create(rows, result, termChanged);
          // An abandoned insertion, -1, must not be overwritten by a later change.
          if (termChanged && changed != -1) changed = 1;
        }
      }
    }
    MemoryManager::release(rows);
    MemoryManager::release(keys);
  }
  valueStack.clear();
  symbolStack.clear();
  bindings = nullptr;
}

// The insertion walk of a ground head (mode 1) over the fact's term, without
// building the term: each constant's object, then the predicate.
void Creator1::insertFact(const FSymbol& predicate, const FSymbol* arguments, int count) {
  refusedTerm = false;
  // Most facts have few arguments: those need no allocation.
  InternalName few[8];
  std::vector<InternalName> many;
  InternalName* values = few;
  if (count > 8) {
    many.resize(static_cast<std::size_t>(count));
    values = many.data();
  }
  for (int i = 0; i < count && !skip(); ++i) {
    InternalName result = InternalName::UndefinedObject;
    // The parameter count hides the method of that name, hence this->.
    this->count(access->insert(arguments[i], nullptr, 0, result));
    values[i] = result;
  }
  // When the loop stopped early, values is incomplete and the predicate must not be inserted over
  // it.
  if (!skip()) this->count(access->insert(predicate, values, count));
  refusedTerm = false;
}

// Leaves insertedGroundHeads alone, so a second call walks the term again. Mode may stay 1, since
// getInsertExpr and create set it before they scan.
void Creator1::insertGround(FTerm* term) {
  mode = 1;
  refusedTerm = false;
  scan(term);
  refusedTerm = false;
  valueStack.clear();
  symbolStack.clear();
}

// ---- hooks ----

void Creator1::transpose() {}
// Lists and literals push nothing of their own; what their inner terms pushed stays on the stacks.
void Creator1::transpose(FTermList*) {}
void Creator1::transpose(FLiteral*) {}
void Creator1::unspecifiedObj() {}

void Creator1::transpose(FVar* variable) {
  if (skip()) return;
  pushSymbol(variable->giveRepresentation());
}

// Inner terms are finished first. In mode 1, p(f(a)) inserts a, then f over a's object, then p
// over the object f answered.
void Creator1::transpose(FunctionTerm* term, int n) {
  if (skip()) return;
  FSymbol symbol = term->giveValue();
  if (mode == 0) {
    if (n == 0) {
      pushSymbol(symbol);
      return;
    }
    // The array passes to the expression and is not freed here, unlike the popped args of mode 1.
    auto* expr = new ObjPredInsertExpr(access, symbol, new InternalName[n], n);
    initInsertExpr(expr, n);
    pushExpr(expr);
    return;
  }
  InternalName* args = n > 0 ? popValues(n) : nullptr;
  InternalName result = InternalName::UndefinedObject;
  count(access->insert(symbol, args, n, result));
  delete[] args;
  valueStack.push_back(result);
}

void Creator1::transpose(PTerm* term, int n) {
  if (skip()) return;
  FSymbol predicate = term->givePredicate();
  // A predicate without arguments has nothing to bind and is inserted at once, even while
  // compiling. It then leaves no expression, so getInsertExpr stores null and create passes over
  // it at later rows.
  if (n == 0) {
    count(access->insert(predicate, nullptr, 0));
    return;
  }
  if (mode == 0) {
    auto* expr = new ObjPredInsertExpr(access, predicate, new InternalName[n], n);
    initInsertExpr(expr, n);
    pushExpr(expr);
    return;
  }
  InternalName* args = popValues(n);
  count(access->insert(predicate, args, n));
  delete[] args;
}

// The class was pushed last and comes off first. The object is pushed back, so the term around the
// molecule can use it as an operand.
void Creator1::transpose(FMolecule* molecule) {
  if (skip()) return;
  if (mode == 0) {
    auto* expr = new IsaInsertExpr(access, molecule->giveInheritance());
    initInsertExpr(expr, 2);
    pushExpr(expr);
    return;
  }
  InternalName cls = popValue();
  InternalName object = popValue();
  count(access->insert(object, cls, molecule->giveInheritance()));
  valueStack.push_back(object);
}

void Creator1::transpose(Spec* specification, int a, int v) {
  if (skip()) return;
  MethodType type = static_cast<MethodType>(specification->giveTypeOfMethod());
  if (mode == 0) {
    auto* expr = new PropInsertExpr(access, type, a > 0 ? new InternalName[a] : nullptr, a, v);
    // The positions follow the order of pushing: host 0, method 1, then arguments, then values.
    // With a = 1 and v = 2 there are 5, the argument at 2 and the values at 3 and 4.
    initInsertExpr(expr, v + 2 + a);
    pushExpr(expr);
    return;
  }
  AtomOperands spec = popSpec(a, v);
  // One value is passed singly; any other number goes as a set, which is empty for v = 0.
  count(v == 1 ? access->insertProp(spec.host, spec.method, spec.args, a, type, spec.value)
               : access->insertProp(spec.host, spec.method, spec.args, a, type, spec.values));
  delete[] spec.args;
  valueStack.push_back(spec.host);
}

void Creator1::transpose(Reference* reference, int a) {
  if (skip()) return;
  MethodType type = static_cast<MethodType>(reference->giveArrow());
  if (mode == 0) {
    auto* expr = new PathInsertExpr(access, type, a > 0 ? new InternalName[a] : nullptr, a);
    initInsertExpr(expr, a + 2);
    pushExpr(expr);
    return;
  }
  AtomOperands path = popPath(a);
  InternalName result = InternalName::UndefinedObject;
  count(access->insertPath(path.host, path.method, path.args, a, type, result));
  delete[] path.args;
  // A path stands for the object it leads to, so the result is pushed, where a Spec pushes its
  // host.
  valueStack.push_back(result);
}

void Creator1::transpose(ArithmeticExpr* expression) {
  if (skip()) return;
  MethodType type = arithmeticType(expression->giveOperator());
  if (mode == 0) {
    auto* expr = new PathInsertExpr(access, type, nullptr, 0);
    initInsertExpr(expr, 2);
    pushExpr(expr);
    return;
  }
  // The right operand comes off first: for 7 - 2 second is 2 and first is 7, and they go in the
  // places of host and method.
  InternalName second = popValue();
  InternalName first = popValue();
  InternalName result = InternalName::UndefinedObject;
  // A computation is no change of the base; only its refusal counts.
  if (access->insertPath(first, second, nullptr, 0, type, result) < 0) refusedTerm = true;
  valueStack.push_back(result);
}

void Creator1::transpose(AggExpr*) { CentralErrorHandler.Report(NoAggregation); }

}  // namespace tarno
