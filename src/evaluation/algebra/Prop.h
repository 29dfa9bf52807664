// The operator of one method specification of a molecule,
// host[method@(arguments) arrow value], with a set of values or with the
// empty set "{}": the method facts that fit, filed under the host. Values
// stored as a set are expanded member by member; a written set of several
// values holds when each of its elements is among the stored values.
//
// Atom positions: 1 host, 2 method, 3 to k + 2 the arguments, then the value
// (c = 0 or 1 values written) or the c elements of the written set. The
// match reads w columns: host, method, arguments and one result column.
#pragma once

#include <cstdint>
#include <vector>

#include "evaluation/algebra/BaseOperator.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class SetOperand;

class Prop : public BaseOperator {
 public:
  // Presents one row held in an array as an iterator with exactly one row,
  // so that the condition tests can read an element of a set value, or a
  // choice of elements, like a match row.
  class HelpIterator : public Iterator {
   public:
    static constexpr const char* ClassName = "HelpIterator";
    HelpIterator(InternalName* row, int width) : row(row), columns(width) {}
    void reinitialize(InternalName* newRow) { row = newRow; }
    void reinitialize(InternalName* newRow, int width) {
      row = newRow;
      columns = width;
    }
    int first() override { return 1; }
    int next() override { return 0; }
    InternalName atColumn(int i) override {
      return i >= 1 && i <= columns ? row[i - 1] : InternalName::UndefinedObject;
    }
    int width() const override { return columns; }
    bool isA(const std::string& name) const override { return name == ClassName; }

   private:
    InternalName* row;
    int columns;
  };

  // c: the number of values written (0 for "{}").
  Prop(std::string name, int arity, MethodType type, Axis axis, int n, int c, leda_list<int*>& variableEqualities,
       leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
       leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
       leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
       leda_list<int*>& bindings, leda_list<int>& piFlags);
  // An unusable operator: its compute answers null.
  Prop();
  ~Prop() override;

  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  // True for the variable of the host.
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;

  // The constants of host, method and arguments into the argument array.
  virtual int mapConstants();
  virtual void internalCompute();
  // The rows a written set of several values yields for the current match
  // row whose stored values are `values` (ascending, without repeats).
  virtual void setHandling(Iterator* match, const std::vector<InternalName>& values);
  // Records the constant of a position unless it has one.
  virtual void constantAt(const FSymbol& constant, int position);

 private:
  using BaseOperator::mapConstants;
  // c = 1 and a stored set: one row per member.
  void expandMembers(Iterator* match, Iterator* members, const InternalName& key);
  // The current choice of elements of setHandling.
  void emitChoice(const InternalName& key);

  SetOperand* result;
  // The self axis's one-row iterator, re-aimed from host to host.
  Iterator* selfRows = nullptr;
  MethodType type;
  Axis axis;
  std::vector<std::vector<InternalName>> candidates;  // per variable element
  std::vector<std::size_t> chosen;                    // per variable element, the candidate in the choice
  std::vector<InternalName> arguments;
  std::vector<InternalName> row;
  std::vector<InternalName> elementRow;
  std::vector<InternalName> fullRow;
  std::vector<InternalName> values;  // the stored values of the current match row
  HelpIterator elementView;
  HelpIterator fullView;
  int perElement;
  int c;
  int v;
  int w;
  std::vector<int> elementSlots;  // per variable element, its atom position minus 1
  std::vector<int> operandSlots;  // per operand keyed by a variable element, that element; else -1
  FSymbol hostVariable;
};

}  // namespace tarno
