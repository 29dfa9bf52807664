// The description of one operator that the translator hands to the
// operator's constructor: how the atom's positions relate to the variables
// of its input operands and of its result. Records are small integer arrays
// that the operator takes over when it is built.
#pragma once

#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"

namespace tarno {

struct ConditionLists {
  leda_list<FSymbol> resultPattern;   // the result's variables, in column order
  leda_list<int*> varEqualities;      // {position, first position}
  leda_list<int*> atomEqualities;     // {first position, operand, column}
  leda_list<int*> joins;              // {operand, column, operand, column}
  leda_list<int*> matchResults;       // {match column, result index}
  leda_list<int*> operandResults;     // {operand, column, result index}
  leda_list<int> constantPositions;
  leda_list<FSymbol> constants;       // in the order of constantPositions
  leda_list<int> keyPositions;        // per operand: the position of its key
  set<int> dontCares;                 // positions of variables nothing needs
  set<int> keyOnly;                   // operands that contribute their key only
  leda_list<int> piFlags;             // per operand: 1 for a projection

  // Empties every list; the records are not freed (an operator owns them).
  void forget();
  // Empties every list and frees the records.
  void discard();
};

// A new record of the given values, owned by whoever receives it.
int* newRecord(std::initializer_list<int> values);
void freeRecord(int* record);

}  // namespace tarno
