// The operator of a path step host.method@(arguments) and of an arithmetic
// expression: both denote an object, the method's value (each member of a
// set value) or the arithmetic result, under which the rows are filed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "access/IdentifierTable.h"
#include "evaluation/algebra/BaseOperator.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class SetOperand;

class Apply : public BaseOperator {
 public:
  Apply(std::string name, int arity, MethodType type, Axis axis, int n, leda_list<int*>& variableEqualities,
        leda_list<int*>& atomEqualities, leda_list<int*>& joins, leda_list<int*>& matchVariables,
        leda_list<int*>& operandVariables, leda_list<int>& constantPositions, leda_list<FSymbol>& constants,
        leda_list<int>& keyPositions, leda_list<FSymbol>& resultPattern, set<int>& dontCare, set<int>& keyOnly,
        leda_list<int*>& bindings, leda_list<int>& piFlags);
  // An unusable operator: its compute answers null.
  Apply();
  ~Apply() override;

  Operand* compute(leda_list<Operand*>& inputs, OMAccess* access) override;
  int representsHost(FSymbol& variable, int& column) const override;
  void display() const override;
  virtual void internalCompute();

 private:
  // Calls visit(match, node) for every node the step denotes from the
  // current arguments: the value, or each member of a set value. A `filed`
  // relation is given room for the rows the match knows it gives.
  template <class Visit>
  void forEachDenoted(Visit&& visit, SetOperand* filed = nullptr);
  // Whether the rows this step files depend on a host only through the
  // nodes it reaches along a descendant or sibling axis, and on the input
  // only through its rows' values: then hosts whose input rows agree are
  // walked from together, each node reached once per group.
  bool walksFromGroups() const;
  // The computation by groups of hosts that share an input row.
  void walkFromGroups();
  // The hosts of one group, a list from `first` through memberNext, with
  // the values of its input rows; `stamp` marks the nodes reached for it.
  void walkGroupDown(std::uint32_t first, std::uint32_t stamp, const InternalName* given);
  void walkGroupAcross(std::uint32_t first, const InternalName* given);
  // The nodes reached from a host with the match columns the rows take: the
  // offsets of their entries in `reachedRows`, reachedWidth() identifiers
  // each (the node first). A host's own walk is read once per computation;
  // below a walked host the entries are those the walk found. The list is
  // valid until the next call.
  const std::vector<std::uint32_t>& reachedFrom(const InternalName& host);
  int reachedWidth() const { return 1 + static_cast<int>(matchVariables.size()); }
  // Records which nodes below the host the walk just read (entries from
  // `begin`) reached, and which it passed over.
  void learnBelow(const InternalName& host, std::uint32_t begin);
  // Lists the entries of the nodes below the host from what earlier walks
  // learnt; false when a node below it was never met.
  bool readBelow(const InternalName& host);
  // Files a row for each entry with the input row's values.
  void fileReached(const std::vector<std::uint32_t>& reached, const InternalName* given);
  // Whether the node leads up to itself by parent links.
  bool liesOnCycle(const InternalName& node);

  SetOperand* result;
  MethodType type;
  Axis axis;
  std::vector<InternalName> row;
  std::vector<InternalName> arguments;  // the atom positions and the free result position
  bool groupWalk = false;
  // Per computation of a walk by groups.
  IdentifierTable<std::pair<std::uint32_t, std::uint32_t>> reachedRanges;
  std::vector<InternalName> reachedRows;
  IdentifierTable<InternalName> parents;
  // Per node met below a walk's host: 0 when passed over, else 1 + the
  // offset of its entry in `reachedRows`.
  IdentifierTable<std::uint32_t> verdicts;
  IdentifierTable<char> cycles;
  IdentifierTable<std::uint32_t> reachedIn;  // node -> stamp of the last group that reached it
  std::vector<InternalName> walked, skipped;
  std::vector<InternalName> memberHost;
  std::vector<std::uint32_t> memberNext;
  std::vector<std::uint32_t> entries;
};

}  // namespace tarno
