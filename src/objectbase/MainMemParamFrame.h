// The in-memory parameter frame: rows of arguments followed by a result, for
// methods with arguments and for the objects of function terms. A lookup by
// arguments probes the ordered rows with an undefined result, which the row
// order treats as a wildcard and fills with the stored result.
#pragma once

#include "objectbase/ExtendedTuple.h"
#include "objectbase/Frame.h"

namespace tarno {

class MainMemParamFrame : public ParameterFrame {
 public:
  // `arity` counts the arguments and the result column.
  explicit MainMemParamFrame(int arity);
  MainMemParamFrame(const MainMemParamFrame&) = delete;
  MainMemParamFrame& operator=(const MainMemParamFrame&) = delete;
  ~MainMemParamFrame() override;

  // An ExtendedTupleSetIterator over the rows; the result is the last column.
  Iterator* getIterator(Iterator* previous) override;
  Iterator* getIterator(const InternalName* prefix, int n, Iterator* previous) override;
  int size() override;
  // Frees every row.
  void clear() override;
  void print(OutputChannel& channel) override;

  // A whole row; 0 when n is not the arity or an equal row is stored.
  int insert(const InternalName* row, int n) override;
  int appears(const InternalName* args, int n, InternalName& result) override;
  int appears(leda_list<InternalName>& args, InternalName& result) override;

  // The n = arity - 1 arguments followed by result.
  virtual int insert(const InternalName* args, int n, const InternalName& result);
  // A whole row from a list whose length is the arity.
  virtual int insert(leda_list<InternalName>& row);
  // Puts newName wherever oldName stands. A rewritten row whose arguments are
  // stored already is dropped; when the two results differ and stand for
  // values, (dropped result, kept result) goes into `merges`. 1 when oldName
  // occurred.
  virtual int replace(const InternalName& oldName, const InternalName& newName,
                      leda_dictionary<InternalName, InternalName>& merges);

  int giveArity() const { return arity; }

 private:
  // Looks the arguments in the scratch row up; on a hit the scratch row's
  // last column holds the stored result.
  bool probeScratch();

  set<ExtendedTuple> rows;
  int arity;
  InternalName* scratch;
};

}  // namespace tarno
