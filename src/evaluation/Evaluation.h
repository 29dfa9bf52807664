// The abstract evaluator through which the program driver evaluates programs
// and answers queries: evaluate a program to its fixpoint, apply one round of
// the immediate-consequence operator, answer one query, forget the state.
#pragma once

#include <string>

#include "runtime/FLSysObject.h"

namespace tarno {

class FProgram;
class Operand;
class ParseTreeNode;
class SymTab;

class Evaluation : public FLSysObject {
 public:
  // Without isOk, null; "evaluate" runs the shell form; other names go on.
  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  // Writes "anEvaluation".
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  // 1 when the fixpoint was reached, 0 when the evaluation failed or was cancelled.
  virtual int evaluate(FProgram* program) = 0;
  // One round; the evaluator itself on success, else null.
  virtual Evaluation* tp(FProgram* program) = 0;
  // The answer relation of a query or rule body (count 1, the caller's), or null.
  virtual Operand* retrieve(ParseTreeNode* node, SymTab* variables) = 0;
  // full 0: the next evaluation starts over; full 1: every state is forgotten.
  virtual void resetEvaluation(int full) = 0;

  // Shell form of evaluate: no argument (no program) or one FProgram; a new
  // FLSysBoolean with the outcome, or null when the arguments do not fit.
  virtual FLSysObject* evaluate(ArgList* arguments);
  // Shell form of retrieve: (FLiteralList, SymTab), (FLiteralList) or none.
  virtual Operand* retrieve(ArgList* arguments);
};

}  // namespace tarno
