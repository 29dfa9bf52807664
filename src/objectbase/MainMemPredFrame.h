// The in-memory predicate frame: the distinct rows of one predicate, all of
// one arity, in a tuple store (contiguous rows, a hash index, the row order
// sorted once when the next reader comes). Lookups point a probe at the
// caller's identifiers or at the frame's scratch row.
#pragma once

#include "objectbase/Frame.h"
#include "objectbase/TupleStore.h"

namespace tarno {

class MainMemPredFrame : public PredicateFrame {
 public:
  explicit MainMemPredFrame(int arity);
  MainMemPredFrame(const MainMemPredFrame&) = delete;
  MainMemPredFrame& operator=(const MainMemPredFrame&) = delete;
  ~MainMemPredFrame() override;

  // An iterator over the rows in row order, arity columns wide.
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

  TupleStore rows;
  int arity;
  InternalName* scratch;
};

}  // namespace tarno
