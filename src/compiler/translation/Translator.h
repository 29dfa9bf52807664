// Compiles the body of one rule into a tree of algebra operators. The body's
// literals are taken in goal order; the walk of each literal calls the node
// hooks in post-order, and each hook takes the entries its sub-terms left on
// the expression stack and pushes one for its own node. Literals are joined
// left-deep as they are completed, a negated literal becomes a difference
// and an aggregate an aggregation over its own translated literal list.
// Variables that an earlier literal binds are passed sideways into literals
// that cannot be evaluated by themselves (comparisons, negations).
#pragma once

#include <string>
#include <vector>

#include "compiler/PtnScanner.h"
#include "compiler/translation/ConditionLists.h"
#include "compiler/translation/VarScanner.h"
#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/Meta.h"

namespace tarno {

class AlgebraicExpr;
class FRule;
class Operator;
class SymTab;
class VarPropagator;

class Translator : public PtnScanner {
 public:
  Translator();
  ~Translator() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  int isOk() override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  using PtnScanner::scan;
  // An aggregate's literal list is translated as a nested list.
  void scan(AggExpr* aggregate) override;

  // The join step after every literal.
  void transpose() override;
  void transpose(FTermList*) override {}
  // A negated literal becomes a difference.
  void transpose(FLiteral* literal) override;
  void transpose(PTerm* term, int numArgs) override;
  void transpose(ArithmeticExpr* expr) override;
  void transpose(AggExpr* aggregate) override;
  void transpose(Spec* spec, int numArgs, int numValues) override;
  void transpose(FMolecule* molecule) override;
  void transpose(Reference* reference, int numArgs) override;
  void transpose(FunctionTerm* term, int numArgs) override;
  void transpose(FVar* variable) override;
  void unspecifiedObj() override {}

  // Fills the condition lists for one operator over exprs (its inputs, with
  // vars naming the null entries); operandCount = the non-null entries.
  virtual void init(leda_list<FSymbol>& vars, leda_list<AlgebraicExpr*>& exprs, ParseTreeNode* node,
                    int& operandCount);
  // Moves the top k stack entries into exprs and vars, bottom first,
  // attaching binding records and folding several projections into one.
  virtual void convert(leda_list<FSymbol>& vars, leda_list<AlgebraicExpr*>& exprs, int k);
  virtual void fullPropagation(FLiteralList* list, VarPropagator& propagator, SymTab* symtab);
  virtual void littlePropagation(FLiteralList* list, VarPropagator& propagator, SymTab* symtab);
  // Translates one literal list in its order; leaves the result on the stack.
  virtual void translate(FLiteralList* list);
  // In how many nodes of the current literal v occurs directly.
  virtual int numOfOccurence(const FSymbol& v);
  // 1 when an expression on the stack has v in its result pattern.
  virtual int occuredBefore(const FSymbol& v);
  // The binding records of the inputs' operators, in input order.
  virtual void handleMappings(const leda_list<AlgebraicExpr*>& exprs, leda_list<int*>& bindings);
  // The body's expression (count 1, the caller's) or null.
  virtual AlgebraicExpr* translate(FRule* rule, SymTab* symtab);
  // Releases the working data of the list being translated.
  virtual void clear();
  // Releases every expression on the stack.
  virtual void exprClear();
  virtual FLSysObject* debugOn(ArgList* arguments);
  virtual FLSysObject* debugOff(ArgList* arguments);

  static constexpr const char* shellClassName = "Translator";
  // "new": a fresh translator; with no argument or one integer, which
  // changes nothing; more arguments give null without a report.
  static std::span<const Command<FLSysObject>> classCommands();

 protected:
  static const Command<Translator> commands[];

  enum OperatorKind { IdMapperOp, PredOp, IsaOp, PropOp, ApplyOp, MergeOp };

  // What an object-base operator is made of besides the condition lists.
  struct OperatorSpec {
    OperatorKind kind = PredOp;
    int arity = 0;
    FSymbol symbol = FSymbol();  // function or predicate symbol
    int type = 0;          // method type or arithmetic code
    int axis = 0;
    int inheritance = 0;
    int valueCount = 0;
    int separator1 = 0;
    int separator2 = 0;
    int total = 0;         // a join's input columns
  };

  // The one place object-base operators and joins are made, from spec, the
  // condition lists and the binding records (which the operator takes over).
  virtual Operator* newOperator(const OperatorSpec& spec, int operandCount, leda_list<int*>& bindings);

  // The condition lists of the operator being built.
  ConditionLists lists;
  // The number of variables passed into the literal being translated.
  int passedCount = 0;

  // The texts that open a rule's translation in the debug output.
  struct DebugHeader {
    const char* before;  // above the rule
    const char* after;   // below it
  };
  // Resets the working data for a new rule and records its head variables
  // and whether duplicates must be eliminated.
  void startRule(FRule* rule, SymTab* symtab);
  // Translates the literals of orderedLiterals (list goes to the virtual
  // translate) and answers the body's expression or null. A body reduced to
  // one bare constant answers the test of that constant; withStrings tells
  // whether a string constant gets one too.
  AlgebraicExpr* completeRule(FRule* rule, FLiteralList* list, const DebugHeader& header, bool withStrings);

  // The common steps of the hooks that build an object-base operator.
  void build(const OperatorSpec& spec, int k, ParseTreeNode* node, bool literalFlag);
  // The operator of spec over the condition lists, in its expression; null,
  // with the error flag set, when either cannot be made.
  AlgebraicExpr* makeExpression(const OperatorSpec& spec, int operandCount, leda_list<int*>& bindings);
  // The arity-0 test that a constant exists; null when it cannot be made.
  AlgebraicExpr* constantTest(const FSymbol& constant);
  // A null entry as a join or difference sees it: a constant's test, or
  // nothing for a variable or a float. Sets the error flag on failure.
  AlgebraicExpr* materialize(const FSymbol& symbol, bool& failed);
  void push(AlgebraicExpr* expr);
  void pushSymbol(const FSymbol& symbol);
  // Entries the current literal has left so far.
  int entriesOfLiteral() const;
  // A translation that cannot be completed ends without result.
  void abandon();
  bool stopped() const { return error || abandoned; }
  // Needed-after sets and occurrence tables of the literals in ordered.
  void prepareList();
  bool keeps(const FSymbol& v, ParseTreeNode* node);
  void releaseStack();

  std::vector<AlgebraicExpr*> expressions;  // top = back
  std::vector<FSymbol> symbols;             // one per null expression entry
  set<FSymbol> passed;
  int error = 0;
  int abandoned = 0;
  int stackBase = 0;
  int literalBase = 0;
  SymTab* symbolTable = nullptr;
  int propagationMode = 1;
  set<FSymbol> headVariables;
  std::vector<set<FSymbol>> neededAfter;
  std::vector<OccurrenceTable*> occurrences;
  int literalIndex = 0;
  int literalCount = 0;
  VarScanner occurrenceScanner;
  FTerm* currentLiteralBody = nullptr;
  FMolecule* currentBodyMolecule = nullptr;
  std::vector<FLiteral*> orderedLiterals;
  int mergeFlag = 0;
  int debugFlag = 0;
  int duplicateElimination = 0;
};

using TranslatorMeta = Meta<Translator>;

}  // namespace tarno
