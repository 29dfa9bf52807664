// Shared by the algebra tests: identifiers, variables, relations built from
// literal rows, a relation's contents in read order, and the compiler's
// condition lists written as tables.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/algebra/Operand.h"
#include "evaluation/algebra/SetOperand.h"
#include "language/vocabulary/FSymbol.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"

namespace tarno {

inline FSymbol var(int key) { return FSymbol(key, InternalName::Variable, 0); }
inline InternalName num(int value) { return InternalName(value, InternalName::IntegerValue, 0); }
inline InternalName obj(int key) { return InternalName(key, InternalName::Object, 0); }
inline const InternalName& undef() { return InternalName::UndefinedObject; }

inline leda_list<FSymbol> vars(std::initializer_list<int> keys) {
  leda_list<FSymbol> list;
  for (int key : keys) list.append(var(key));
  return list;
}

using Row = std::vector<InternalName>;

// A SetOperand over the variables with the rows filed under their keys.
inline SetOperand* relation(std::initializer_list<int> pattern, const std::vector<std::pair<InternalName, Row>>& rows) {
  auto* operand = new SetOperand(vars(pattern), Operand::RowSet);
  for (const auto& [key, values] : rows) operand->insert(key, values.data());
  return operand;
}

// Each key followed by its rows, in the order the iterators read them:
// "o0: i1 i2" for a row (1, 2) under UndefinedObject.
inline std::vector<std::string> contents(Operand& operand) {
  std::vector<std::string> lines;
  Iterator* keys = operand.getOperandIterator(nullptr);
  Iterator* rows = nullptr;
  for (int more = keys->first(); more; more = keys->next()) {
    InternalName key = keys->atColumn(1);
    rows = operand.getContextIterator(key, rows);
    bool any = false;
    for (int row = rows ? rows->first() : 0; row; row = rows->next()) {
      std::string line = key.asString() + ":";
      for (int i = 1; i <= rows->width(); ++i) line += " " + rows->atColumn(i).asString();
      lines.push_back(line);
      any = true;
    }
    if (!any) lines.push_back(key.asString() + ":");
  }
  MemoryManager::release(rows);
  MemoryManager::release(keys);
  return lines;
}

inline leda_list<int*> records(std::initializer_list<std::initializer_list<int>> table) {
  leda_list<int*> list;
  for (const auto& record : table) {
    int* values = new int[record.size()];
    int i = 0;
    for (int value : record) values[i++] = value;
    list.append(values);
  }
  return list;
}

inline leda_list<int> ints(std::initializer_list<int> values) {
  leda_list<int> list;
  for (int value : values) list.append(value);
  return list;
}

inline set<int> intSet(std::initializer_list<int> values) {
  set<int> result;
  for (int value : values) result.insert(value);
  return result;
}

// The compiler's lists 4 to 16 for one operator; the records are handed
// over to the operator built from them.
struct Conditions {
  leda_list<int*> variableEqualities, atomEqualities, joins, matchVariables, operandVariables;
  leda_list<int> constantPositions;
  leda_list<FSymbol> constants;
  leda_list<int> keyPositions;
  leda_list<FSymbol> pattern;
  set<int> dontCare, keyOnly;
  leda_list<int*> bindings;
  leda_list<int> piFlags;
};

// Holds a relation the test owns and releases it at the end.
inline ManagedRef<Operand> held(Operand* operand) { return ManagedRef<Operand>::adopt(operand); }

}  // namespace tarno
