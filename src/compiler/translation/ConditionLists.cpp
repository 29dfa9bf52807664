// Condition lists and their records.
#include "compiler/translation/ConditionLists.h"

#include <algorithm>

namespace tarno {

// Allocates, frees and lists the integer records that pass from the translator to the operators. A
// record comes from new[], so freeRecord must pair with newRecord. Since forget drops the
// pointers, discard frees the records before it calls forget.
int* newRecord(std::initializer_list<int> values) {
  int* record = new int[values.size()];
  std::copy(values.begin(), values.end(), record);
  return record;
}

void freeRecord(int* record) { delete[] record; }

void ConditionLists::forget() {
  resultPattern.clear();
  varEqualities.clear();
  atomEqualities.clear();
  joins.clear();
  matchResults.clear();
  operandResults.clear();
  constantPositions.clear();
  constants.clear();
  keyPositions.clear();
  dontCares.clear();
  keyOnly.clear();
  piFlags.clear();
}

void ConditionLists::discard() {
  for (leda_list<int*>* records : {&varEqualities, &atomEqualities, &joins, &matchResults, &operandResults})
    for (int* record : *records) freeRecord(record);
  forget();
}

}  // namespace tarno
