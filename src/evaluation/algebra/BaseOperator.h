// The base of the operators that match one atom against the object base
// (and of the join): the compiler describes how the atom's positions relate
// to the variables of the input relations and of the result in sixteen
// construction arguments; the constructor compiles them once into arrays,
// so that the work per match row is plain loops: filters that bind nothing
// are tested by existence, joins that bind variables enumerate the rows of
// the inputs concerned.
//
// Numbering: atom positions and operand columns from 1, operand and result
// indices from 0, argument indices (into the match pattern) from 0. Records
// are arrays of int made with new[]; the operator takes them over (lists 4
// to 8 and 15) and deletes them when it is destroyed.
#pragma once

#include <string>
#include <vector>

#include "evaluation/algebra/Operator.h"
#include "objectbase/Iterator.h"

namespace tarno {

class SetOperand;

class BaseOperator : public Operator {
 public:
  // An operator without operands and records.
  BaseOperator();
  // name, arity, n (number of inputs), then the compiler's lists:
  //  4 variable equalities {a, b}       5 atom equalities {a, op, col}
  //  6 joins {op1, col1, op2, col2}     7 match-row result variables {a, r}
  //  8 operand result variables {op, col, r}
  //  9 constant positions              10 constants (in the order of 9)
  // 11 key position of each operand    12 result pattern
  // 13 don't-care positions            14 key-only operands
  // 15 binding records {p, op, col}    16 pi flag of each operand
  BaseOperator(std::string name, int arity, int n, leda_list<int*>& variableEqualities,
               leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
               leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
               leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare,
               set<int>& keyOnly, leda_list<int*>& bindings, leda_list<int>& piFlags);
  ~BaseOperator() override;

  // The compiled conditions on debugChannel, one line per kind that has records.
  void display() const override;

  // Positions every input on its first key; 0 when the count differs from n,
  // an input is null or has no key.
  virtual int initializeOperandIter(leda_list<Operand*>& inputs);
  // The filters of the current match row that bind nothing.
  virtual int checkSelCond(Iterator* match);
  // The joins of the current match row: inserts one row under key for each
  // consistent combination of the iterated operands' rows. Nothing without
  // iterated operands (the caller inserts the row itself).
  virtual void checkGivenBindings(Operand* result, const InternalName& key, Iterator* match, InternalName* row);
  // Writes the identifiers of the constants into the argument array; 0 when
  // a constant names no object.
  virtual int mapConstants(InternalName* arguments);

 protected:
  struct VariableEquality {
    int a, b;
  };
  struct AtomEquality {
    int a, op, col;
  };
  struct Join {
    int op1, col1, op2, col2;
  };
  struct MatchVariable {
    int a, r;
  };
  struct OperandVariable {
    int op, col, r;
  };
  struct SetSelection {
    int op, k;
  };
  struct Binding {
    int p, op, col;
  };

  // Marks operand `operand` as tested by set selection rather than bound.
  void addSetSelection(int operand);
  // Writes the current keys of the binding operands into the argument array
  // through their binding records; records at or beyond `limit` are skipped.
  void applyBindings(InternalName* arguments, int limit);
  // Calls match() once per combination of the keys of the binding operands
  // (operand 0 fastest), with the keys written into the arguments; once
  // when there is no operand. An operand keyed at or beyond `limit` only
  // contributes its first key.
  template <class Match>
  void forEachBinding(InternalName* arguments, int limit, Match&& match);
  // The common course of a computation once the constants are mapped: the
  // inputs positioned, the listing, one match per combination of bindings,
  // and the result's listing.
  template <class Match>
  void matchAll(bool constantsMapped, leda_list<Operand*>& inputs, InternalName* arguments, int limit,
                SetOperand*& result, Match&& match);
  // The same course with one call of `match` for all bindings, which reads
  // the inputs' keys itself (positioned on their first keys).
  template <class Match>
  void matchOnce(bool constantsMapped, leda_list<Operand*>& inputs, SetOperand*& result, Match&& match);
  // Starts a computation over the access layer and the inputs.
  void beginCompute(OMAccess* om, leda_list<Operand*>& inputs);
  // row[r] := column a of the match row, for every match-row result variable.
  void fillResultRow(Iterator* match, InternalName* row) const;
  // Inserts the row under key, or hands it to checkGivenBindings.
  void emitRow(Operand* result, const InternalName& key, Iterator* match, InternalName* row);
  // "op#" j+1 for the first operand keyed at atom position i, else the
  // constant's text, else "_#" i.
  std::string atomPositionText(int i) const;
  // "(" the texts of positions 1 to arity separated by "," ")"; nothing for arity 0.
  std::string argumentsText() const;
  // "contents of op#" with each stored operand's listing.
  void displayOperandContents() const;
  // The text of an identifier through the access layer of this computation.
  std::string textOf(const InternalName& name) const;
  // A result row buffer wide enough for every record and the pattern.
  int resultRowWidth() const;
  bool hasConstantAt(int position) const;
  // The atom position of operand i's key.
  int keyPosition(int operand) const { return keyPositions[operand] + 1; }
  // The result variable taken from match column `position` (the last such
  // record counts), or the default symbol.
  FSymbol hostVariableOf(int position) const;
  static SetOperand* emptyResultAfterCancel(SetOperand* result);
  // "RESULT : " and the result's listing on debugChannel.
  void displayResult(SetOperand* result) const;

  OMAccess* access;
  leda_dictionary<int, FSymbol> constants;
  int ok;
  int selectionFlag;
  int n;
  std::vector<Iterator*> keyIterators;
  std::vector<Operand*> inputOperands;
  std::vector<int> keyPositions;  // atom position minus 1
  std::vector<int> setSelectionFlags;
  std::vector<MatchVariable> matchVariables;
  std::vector<OperandVariable> givenVariables;  // operands as iterated ranks
  std::vector<int> iterated;                    // operand indices, ascending
  std::vector<Iterator*> iteratedSlots;
  std::vector<AtomEquality> iteratedAtomEqualities;  // operands as iterated ranks
  std::vector<Join> iteratedJoins;                   // operands as iterated ranks
  std::vector<int> existenceAtomOperands;
  std::vector<Iterator*> existenceAtomSlots;
  std::vector<AtomEquality> existenceAtomEqualities;  // operands as slots
  std::vector<int> existenceJoinOperands;
  std::vector<Iterator*> existenceJoinSlots;
  std::vector<Join> existenceJoins;  // operands as slots
  std::vector<VariableEquality> variableEqualities;
  std::vector<SetSelection> setSelections;
  set<int> dontCarePositions;
  set<int> keyOnlyOperands;
  int keyColumnOffset;
  std::vector<int> piFlags;
  std::vector<std::vector<Binding>> bindingsByOperand;
  // The number of entries of the subclass's argument array (constants and
  // bindings are written only inside it).
  int argumentCount;
  // Set when the compiler's records name operands or result indices that
  // do not exist: every computation then gives the empty result.
  bool brokenTables;

 private:
  void testCombination(Operand* result, const InternalName& key, Iterator* match, InternalName* row);
  std::vector<int*> ownedRecords;
};

template <class Match>
void BaseOperator::forEachBinding(InternalName* arguments, int limit, Match&& match) {
  if (n == 0) {
    match();
    return;
  }
  applyBindings(arguments, limit);
  match();
  int q = 0;
  while (q < n && !cancelled()) {
    if (setSelectionFlags[q]) {
      ++q;
      continue;
    }
    if (keyIterators[q]->next() && keyPositions[q] < limit) {
      applyBindings(arguments, limit);
      match();
      q = 0;
    } else {
      keyIterators[q]->first();
      ++q;
    }
  }
}

template <class Match>
void BaseOperator::matchAll(bool constantsMapped, leda_list<Operand*>& inputs, InternalName* arguments, int limit,
                           SetOperand*& result, Match&& match) {
  matchOnce(constantsMapped, inputs, result, [&] { forEachBinding(arguments, limit, match); });
}

template <class Match>
void BaseOperator::matchOnce(bool constantsMapped, leda_list<Operand*>& inputs, SetOperand*& result,
                             Match&& match) {
  if (!constantsMapped || !initializeOperandIter(inputs)) return;
  if (debugFlag) display();
  match();
  if (wasCancelled()) result = emptyResultAfterCancel(result);
  if (debugFlag) displayResult(result);
}

}  // namespace tarno
