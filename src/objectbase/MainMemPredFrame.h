// The in-memory predicate frame: the distinct rows of one predicate, all of
// one arity. Each stored row owns a copy of its identifiers; lookups point a
// probe at the caller's identifiers or at the frame's scratch row. A hash
// index answers whether a row is stored; readers see the rows in row order,
// into which the rows inserted since the last reading are sorted when the
// next reader comes (insertions arrive in no useful order, and rounds of
// evaluation insert many rows before anything reads them).
#pragma once

#include <cstdint>
#include <vector>

#include "objectbase/Frame.h"
#include "objectbase/Tuple.h"

namespace tarno {

class MainMemPredFrame : public PredicateFrame {
 public:
  explicit MainMemPredFrame(int arity);
  MainMemPredFrame(const MainMemPredFrame&) = delete;
  MainMemPredFrame& operator=(const MainMemPredFrame&) = delete;
  ~MainMemPredFrame() override;

  // A TupleSetIterator over the rows, arity columns wide.
  Iterator* getIterator(Iterator* previous) override;
  Iterator* getIterator(const InternalName* prefix, int n, Iterator* previous) override;
  int size() override;
  // Frees every row.
  void clear() override;
  void print(OutputChannel& channel) override;

  // 0 when n is not the arity or an equal row is stored; else stores a copy.
  int insert(const InternalName* row, int n) override;
  int appears(const InternalName* row, int n) override;

  // The same with the identifiers of a list (0 when its length is not the arity).
  virtual int insert(leda_list<InternalName>& row);
  virtual int appears(leda_list<InternalName>& row);
  // Puts newName wherever oldName stands; a rewritten row that equals a
  // stored one is dropped. `merges` is not used. 1 when oldName occurred.
  virtual int replace(const InternalName& oldName, const InternalName& newName,
                      leda_dictionary<InternalName, InternalName>& merges);

  int giveArity() const { return arity; }

 private:
  // Copies the list into the scratch row; false when the length is wrong.
  bool fillScratch(leda_list<InternalName>& row);

  // The index: open addressing over the stored rows' identifier arrays.
  struct Slot {
    std::uint64_t hash;
    const InternalName* row;  // null: free
  };
  std::uint64_t hashOf(const InternalName* row) const;
  // The slot holding an equal row, or the free slot where it belongs.
  std::size_t slotOf(const InternalName* row, std::uint64_t hash) const;
  void indexRow(const InternalName* row);
  void unindexRow(const InternalName* row);
  void growIndex();
  // Files the pending rows into the ordered rows.
  void settle();

  set<Tuple> rows;
  std::vector<InternalName*> pending;
  std::vector<Slot> index;
  int arity;
  InternalName* scratch;
};

}  // namespace tarno
