// A node of a compiled rule body: one operator over an ordered list of
// sub-expressions. Computing a node computes its sub-expressions from left
// to right and hands their results to its operator. A current relation is
// threaded through the whole computation, so that a projection computed
// later can take the relation made by the nodes before it as its input.
#pragma once

#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class OMAccess;
class Operand;
class Operator;
class OutputChannel;

class AlgebraicExpr : public ManagedObject {
 public:
  AlgebraicExpr();
  // keepCurrent: when not 0 the node gives the caller's current relation
  // back after computing instead of replacing it by its result.
  AlgebraicExpr(Operator* op, int keepCurrent, int duplicateElimination);
  ~AlgebraicExpr() override;

  // Releases the relations gathered as inputs.
  virtual void removeOperands();
  // A new relation owned by the caller, or null when the operator made none.
  virtual Operand* compute(OMAccess* access, Operand*& current);
  virtual void linkSubExpr(AlgebraicExpr* sub);
  virtual leda_list<AlgebraicExpr*>& getSubExpressions();
  virtual Operator* getOperator();
  // The operator names as a term, e.g. merge(prop,pred).
  virtual void display(OutputChannel& channel);
  virtual int duplicateElimination();

 private:
  // Whether the operator is a projection of the relation made before it.
  bool isProjection() const;

  Operator* op;
  leda_list<Operand*> inputs;
  leda_list<AlgebraicExpr*> subExpressions;
  int keepCurrent;
  int duplicateEliminationFlag;
};

}  // namespace tarno
