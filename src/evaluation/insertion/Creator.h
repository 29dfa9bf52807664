// The head inserter's interface: the matcher hands it a rule head and the
// relation of bindings the body produced (none for a fact); it inserts every
// head atom for every binding row and says whether the object base changed.
#pragma once

#include <string>

#include "compiler/PtnScanner.h"
#include "language/vocabulary/FSymbol.h"
#include "runtime/Error.h"

namespace tarno {

class FTerm;
class OMAccess;
class Operand;
class ParseTreeNode;

class Creator : public PtnScanner {
 public:
  Creator() = default;
  // References the access layer.
  explicit Creator(OMAccess* access);
  ~Creator() override;

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  virtual void create(ParseTreeNode* head, Operand* bindings) = 0;
  // Inserts one ground fact of a run: the constants' objects, then the
  // predicate over them, as inserting the fact's head would.
  virtual void insertFact(const FSymbol& predicate, const FSymbol* arguments, int count) = 0;
  // Inserts one ground head term of a run's fact, as a ground head's terms
  // are inserted but without remembering it: a run's fact is stored once.
  virtual void insertGround(FTerm* term) = 0;
  // 0 nothing changed, 1 the object base changed, -1 the insertion was abandoned.
  virtual int getOMChanged() = 0;
  virtual void setOMChanged(int value) = 0;
  // Forgets compiled heads and the rows already inserted.
  virtual void clear() = 0;
  virtual int makeEqual() = 0;
  // Whether the next heads keep the memo of binding rows already inserted
  // (on by default). Rows that cannot come again, such as those of a rule
  // restricted to what the last round added, are cheaper without it.
  void setRowMemo(bool on) { rowMemo = on; }

  static const Error NoInsert;

 protected:
  OMAccess* access = nullptr;
  bool rowMemo = true;
};

}  // namespace tarno
