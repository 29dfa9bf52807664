/*
 * Runs a tree of compiled head atoms against one binding row at a time. mapConstants has to run
 * first, because it leaves the constants' objects in the fields that create reads. create then
 * fills the column and nested positions, calls the access layer and hands its object to the parent
 * through result. A refusal by the access layer travels up through the refused flags, and each
 * atom around it is dropped, while nested atoms inserted before it stay. The changed flag is only
 * raised to 1 here, so the caller has to reset it.
 */
#include "evaluation/insertion/InsertExpr.h"

#include <utility>

#include "access/OMAccess.h"
#include "objectbase/Iterator.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

// Kinds of a position: a column of the row (> 0), a constant, a sub-expression.
constexpr int ConstantPosition = 0;
constexpr int SubExprPosition = -1;

}  // namespace

InsertExpr::InsertExpr(OMAccess* access, int n) : access(access), n(n) {
  // With no positions the three vectors stay empty; the setters' range checks against n then turn
  // every binding away.
  if (n < 1) return;
  constants.resize(n);
  subExprs.assign(n, nullptr);
  kinds.assign(n, ConstantPosition);
}

InsertExpr::~InsertExpr() {
  // The nested expressions that only this one holds are taken apart here, in
  // a loop, before they go: a long list in a head nests as deep as it is
  // long, and its destruction then costs no stack.
  std::vector<InsertExpr*> pending;
  for (InsertExpr*& expr : subExprs) pending.push_back(std::exchange(expr, nullptr));
  while (!pending.empty()) {
    InsertExpr* expr = pending.back();
    pending.pop_back();
    if (!expr) continue;
    // A use count of 1 means the release below destroys the expression, so its children are moved
    // to the list first and its own destructor finds only nulls. An expression still held
    // elsewhere keeps its children.
    if (expr->giveUseCount() == 1)
      for (InsertExpr*& inner : expr->subExprs) pending.push_back(std::exchange(inner, nullptr));
    MemoryManager::release(expr);
  }
}

void InsertExpr::create(Iterator* row, InternalName& result, int& changed) {
  refused = false;
  for (InsertExpr* expr : subExprs) {
    if (!expr) continue;
    expr->create(row, result, changed);
    refused = refused || expr->wasRefused();
  }
}

void InsertExpr::mapConstants() {
  for (InsertExpr* expr : subExprs)
    if (expr) expr->mapConstants();
}

// The column is stored as the kind itself, so it must be 1 or more: 0 would be read as a constant
// and -1 as a sub-expression.
void InsertExpr::variableAt(int column, int position) {
  if (position < 0 || position >= n) return;
  kinds[position] = column;
}

void InsertExpr::constantAt(FSymbol& symbol, int position) {
  if (position < 0 || position >= n) return;
  kinds[position] = ConstantPosition;
  constants[position] = symbol;
}

void InsertExpr::subExprAt(InsertExpr* expr, int position) {
  if (position < 0 || position >= n) {
    // Ownership has already passed to this call, so an expression that finds no place is released
    // here rather than leaked.
    MemoryManager::release(expr);
    return;
  }
  MemoryManager::release(subExprs[position]);
  kinds[position] = SubExprPosition;
  subExprs[position] = expr;
}

// A constant position leaves the field as mapConstants set it. When a nested expression refuses,
// the field may still hold an earlier row's object, so callers clear refused before the first fill
// and test it before using any field.
void InsertExpr::fill(Iterator* row, int position, InternalName& field, int& changed) {
  const int kind = kinds[position];
  if (kind > 0) {
    field = row->atColumn(kind);
  } else if (kind == SubExprPosition && subExprs[position]) {
    subExprs[position]->create(row, field, changed);
    refused = refused || subExprs[position]->wasRefused();
  }
}

void InsertExpr::mapConstant(int position, InternalName& field) {
  if (kinds[position] == SubExprPosition) {
    if (subExprs[position]) subExprs[position]->mapConstants();
  } else if (kinds[position] == ConstantPosition) {
    field = InternalName::UndefinedObject;
    access->insert(constants[position], nullptr, 0, field);
  }
}

// ---- predicates and function terms ----

ObjPredInsertExpr::ObjPredInsertExpr(OMAccess* access, FSymbol& symbol, InternalName* args, int n)
    : InsertExpr(access, n), symbol(symbol), arguments(args) {}

ObjPredInsertExpr::~ObjPredInsertExpr() { delete[] arguments; }

// A list nests in the last argument of its cells: the function terms there
// are taken in a loop, in the order the recursion through the last
// positions would take, so a list's length costs no stack.
std::vector<ObjPredInsertExpr*> ObjPredInsertExpr::chain() {
  // For a term f(a, g(b, X)) the chain is the f cell, then the g cell. A last position that holds
  // another kind of expression ends the chain and is handled by fill and mapConstant.
  std::vector<ObjPredInsertExpr*> cells{this};
  for (;;) {
    ObjPredInsertExpr* cell = cells.back();
    const int last = cell->n - 1;
    // A term without arguments has last == -1 and an empty kinds vector, so this test must come
    // before the lookup.
    if (last < 0 || cell->kinds[last] != SubExprPosition) return cells;
    auto* next = dynamic_cast<ObjPredInsertExpr*>(cell->subExprs[last]);
    if (!next) return cells;
    cells.push_back(next);
  }
}

void ObjPredInsertExpr::mapConstants() {
  std::vector<ObjPredInsertExpr*> cells = chain();
  for (ObjPredInsertExpr* cell : cells) {
    // Every cell but the innermost skips its last position, since that is the next cell of the
    // chain. In f(a, g(b, X)) the f cell handles position 0 and the g cell positions 0 and 1.
    const int positions = cell == cells.back() ? cell->n : cell->n - 1;
    for (int p = 0; p < positions; ++p) cell->mapConstant(p, cell->arguments[p]);
  }
}

void ObjPredInsertExpr::create(Iterator* row, InternalName& result, int& changed) {
  std::vector<ObjPredInsertExpr*> cells = chain();
  for (ObjPredInsertExpr* cell : cells) {
    cell->refused = false;
    const int positions = cell == cells.back() ? cell->n : cell->n - 1;
    for (int p = 0; p < positions; ++p) cell->fill(row, p, cell->arguments[p], changed);
  }
  // From the innermost cell out, each one's object the last argument of the
  // one around it.
  for (size_t i = cells.size(); i-- > 0;) {
    ObjPredInsertExpr* cell = cells[i];
    // Refusal moves outward only: with three cells and the middle one refused, the innermost is
    // still inserted, but the middle and the outermost are not.
    if (i + 1 < cells.size()) cell->refused = cell->refused || cells[i + 1]->refused;
    if (cell->refused) continue;
    // Writing straight into the enclosing cell's last argument supplies the one position the loop
    // above left out, before that cell's own turn comes. Only the outermost cell answers to the
    // caller.
    InternalName& object = i == 0 ? result : cells[i - 1]->arguments[cells[i - 1]->n - 1];
    if (cell->symbol.getType() == InternalName::FunctionSym) {
      object = InternalName::UndefinedObject;
      if (access->insert(cell->symbol, cell->arguments, cell->n, object)) changed = 1;
    } else {
      // A predicate tuple denotes no object, so the result is set to undefined.
      if (access->insert(cell->symbol, cell->arguments, cell->n)) changed = 1;
      object = InternalName::UndefinedObject;
    }
  }
}

// ---- class membership and subclasses ----

IsaInsertExpr::IsaInsertExpr(OMAccess* access, InheritanceType kind) : InsertExpr(access, 2), kind(kind) {}

void IsaInsertExpr::mapConstants() {
  mapConstant(0, object);
  mapConstant(1, cls);
}

void IsaInsertExpr::create(Iterator* row, InternalName& result, int& changed) {
  refused = false;
  fill(row, 0, object, changed);
  fill(row, 1, cls, changed);
  // Returning here leaves result untouched; the parent learns of the drop through wasRefused.
  if (refused) return;
  if (access->insert(object, cls, kind)) changed = 1;
  result = object;
}

// ---- method values ----

PropInsertExpr::PropInsertExpr(OMAccess* access, MethodType type, InternalName* args, int a, int v)
    : InsertExpr(access, a + v + 2), type(type), arguments(args), a(a), v(v) {}

PropInsertExpr::~PropInsertExpr() { delete[] arguments; }

void PropInsertExpr::mapConstants() {
  mapConstant(0, host);
  mapConstant(1, method);
  for (int i = 0; i < a; ++i) mapConstant(2 + i, arguments[i]);
  // The set is rebuilt on each run, as a constant's object may differ from the one found last
  // time.
  constantValues.clear();
  for (int i = 0; i < v; ++i) {
    mapConstant(2 + a + i, value);
    // With several values the single value field is overwritten by each constant in turn, so each
    // is saved in the set. With v == 1 the field itself keeps the constant until create. For a = 2
    // and v = 3 the values sit at positions 4 to 6.
    if (v > 1 && kinds[2 + a + i] == 0) constantValues.insert(value);
  }
}

bool PropInsertExpr::fillPositions(Iterator* row, int& changed) {
  refused = false;
  fill(row, 0, host, changed);
  fill(row, 1, method, changed);
  for (int i = 0; i < a; ++i) fill(row, 2 + i, arguments[i], changed);
  // Starting from a fresh copy of the constants drops the values of the previous row, including
  // those left behind when that row was refused.
  if (v > 1) values = constantValues;
  for (int i = 0; i < v; ++i) {
    const int p = 2 + a + i;
    if (kinds[p] == 0) continue;  // a constant: already in the set
    fill(row, p, value, changed);
    if (v > 1) values.insert(value);
  }
  return !refused;
}

void PropInsertExpr::create(Iterator* row, InternalName& result, int& changed) {
  // With no value or several, the set overload is called, and for v == 0 the set is empty; exactly
  // one value goes through the single field.
  if (!fillPositions(row, changed)) return;
  int answer = v > 1 || v == 0 ? access->insertProp(host, method, arguments, a, type, values)
                               : access->insertProp(host, method, arguments, a, type, value);
  if (answer) changed = 1;
  values.clear();
  result = host;
}

// ---- paths and arithmetic ----

PathInsertExpr::PathInsertExpr(OMAccess* access, MethodType type, InternalName* args, int a)
    : InsertExpr(access, a + 2), type(type), arguments(args), a(a) {}

PathInsertExpr::~PathInsertExpr() { delete[] arguments; }

void PathInsertExpr::mapConstants() {
  mapConstant(0, host);
  mapConstant(1, method);
  for (int i = 0; i < a; ++i) mapConstant(2 + i, arguments[i]);
}

bool PathInsertExpr::fillPositions(Iterator* row, int& changed) {
  refused = false;
  fill(row, 0, host, changed);
  fill(row, 1, method, changed);
  for (int i = 0; i < a; ++i) fill(row, 2 + i, arguments[i], changed);
  return !refused;
}

void PathInsertExpr::create(Iterator* row, InternalName& result, int& changed) {
  if (!fillPositions(row, changed)) return;
  // The access layer delivers the path's object through result, so a parent's field is cleared of
  // the previous row's object first.
  result = InternalName::UndefinedObject;
  takeAnswer(access->insertPath(host, method, arguments, a, type, result), changed);
}

void PathInsertExpr::takeAnswer(int answer, int& changed) {
  if (answer < 0) {
    // A path or computation the access layer refused (reported there).
    refused = true;
    return;
  }
  // For a type of 100 or more a positive answer still delivers the result but does not count as a
  // change.
  if (answer && type < 100) changed = 1;
}

}  // namespace tarno
