// The head inserter of the plain configuration. A ground head is inserted
// once while it is walked; a head with variables is compiled once per term
// into insert expressions bound to the columns of the bindings and then run
// for every binding row not inserted for that head before.
#pragma once

#include <span>
#include <unordered_set>
#include <vector>

#include "evaluation/insertion/Creator.h"
#include "language/vocabulary/FSymbol.h"
#include "language/vocabulary/InternalName.h"
#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/Meta.h"

namespace tarno {

class FTerm;
class InsertExpr;
class TupleDictionaryTree;

class Creator1 : public Creator {
 public:
  Creator1() = default;
  explicit Creator1(OMAccess* access);
  ~Creator1() override;

  int isOk() override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  void transpose() override;
  void transpose(FTermList*) override;
  void transpose(FLiteral*) override;
  void transpose(PTerm*, int numArgs) override;
  void transpose(ArithmeticExpr*) override;
  void transpose(AggExpr*) override;
  void transpose(Spec*, int numArgs, int numValues) override;
  void transpose(FMolecule*) override;
  void transpose(Reference*, int numArgs) override;
  void transpose(FunctionTerm*, int numArgs) override;
  void transpose(FVar*) override;
  void unspecifiedObj() override;

  void create(ParseTreeNode* head, Operand* bindings) override;
  void insertFact(const FSymbol& predicate, const FSymbol* arguments, int count) override;
  void insertGround(FTerm* term) override;
  int getOMChanged() override { return changed; }
  void setOMChanged(int value) override { changed = value; }
  void clear() override;
  int makeEqual() override;

  // The 1-based column of a variable in the current bindings; 0 when absent.
  virtual int getPosition(FSymbol& variable);
  // Binds the n positions of a new expression from the stacks, last first.
  virtual void initInsertExpr(InsertExpr* expr, int n);
  // The compiled expression of a head term (owned by the creator), or null
  // when the term compiles to nothing.
  virtual InsertExpr* getInsertExpr(FTerm* term);

  static constexpr const char* shellClassName = "Creator1";
  // "new"@(OMAccess).
  static std::span<const Command<FLSysObject>> classCommands();

 protected:
  // Insertion mode: the hook's access-layer answer counts as a change; a
  // path the layer refused (-1) drops the rest of the head term.
  void count(int answer) {
    if (answer > 0) changed = 1;
    if (answer < 0) refusedTerm = true;
  }
  // Pops the top of the value stack (UndefinedObject when empty).
  InternalName popValue();
  // Pops n values into a new array (the last popped is the first).
  InternalName* popValues(int n);
  // The operands of a head atom in insertion mode, popped from the value
  // stack: values, arguments (a new array, null when none), method, host.
  struct AtomOperands {
    InternalName host;
    InternalName method;
    InternalName* args = nullptr;
    InternalName value = InternalName::UndefinedObject;
    set<InternalName> values;
  };
  // A method specification's operands (one value, or a set of 0 or several).
  AtomOperands popSpec(int numArgs, int numValues);
  // A path step's operands (no values).
  AtomOperands popPath(int numArgs);
  // Compilation mode: pushes an expression and its tag.
  void pushExpr(InsertExpr* expr);
  // Compilation mode: pushes a symbol and its tag.
  void pushSymbol(const FSymbol& symbol);
  bool skip() const { return changed == -1 || refusedTerm; }

  int mode = 1;
  std::vector<InternalName> valueStack;
  std::vector<FSymbol> symbolStack;
  std::vector<InsertExpr*> exprStack;
  Operand* bindings = nullptr;
  int changed = 0;
  // Set in insertion mode once a path or computation of the head term being
  // inserted was refused: nothing more of that term is stored.
  bool refusedTerm = false;
  // Set while a compilation met a variable the bindings do not have.
  bool missingVariable = false;
  IdentityDictionary<FTerm*, InsertExpr*> compiledTerms;
  IdentityDictionary<ParseTreeNode*, TupleDictionaryTree*> rowMemos;
  // Ground heads inserted already (a reference to each): a fact is stored
  // once, however many rounds see it. A set, as a ground head has no rows
  // to remember.
  std::unordered_set<ParseTreeNode*> insertedGroundHeads;
  TupleDictionaryTree* currentMemo = nullptr;

  static const Error NoPosition;
  static const Error NoAggregation;
};

using Creator1Meta = Meta<Creator1>;

}  // namespace tarno
