// The shell object that computes compiled rule bodies over one access layer,
// and switches the operators' trace on and off.
#pragma once

#include <span>

#include "runtime/CommandTable.h"
#include "runtime/FLSysObject.h"
#include "runtime/Meta.h"

namespace tarno {

class AlgebraicExpr;
class OMAccess;
class Operand;

class AlgebraicEval : public FLSysObject {
 public:
  explicit AlgebraicEval(OMAccess* access);
  ~AlgebraicEval() override;

  // The relation the expression computes (owned by the caller), starting
  // with `operand` as the current relation; null for a null expression.
  virtual Operand* evaluate(AlgebraicExpr* expression, Operand* operand);
  // The operators' trace on or off; each answers the evaluator.
  virtual AlgebraicEval* debugOn();
  virtual AlgebraicEval* debugOff();
  virtual AlgebraicEval* help();

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  OMAccess* giveAccess() const { return access; }
  int giveDebugFlag() const { return debugFlag; }

  static constexpr const char* shellClassName = "AlgebraicEval";
  // "new" with an access layer.
  static std::span<const Command<FLSysObject>> classCommands();

 private:
  static const Command<AlgebraicEval> commands[];

  OMAccess* access;
  int debugFlag;
};

// The class object "classAlgebraicEval".
using AlgebraicEvalMeta = Meta<AlgebraicEval>;

}  // namespace tarno
