// The program driver: collects consulted facts and rules into the current
// program and answers queries and evaluation commands by sequencing the
// analyser, the evaluator and the answer printer. Until the configuration
// installs a working driver, `sys` holds the placeholder EmptyFLogicInterp,
// which refuses every query and evaluation command.
#pragma once

#include <string>

#include "compiler/normalform/ProgramDriver.h"
#include "runtime/CommandTable.h"
#include "runtime/FLSysObject.h"
#include "runtime/Meta.h"

namespace tarno {

class Evaluation;
class PrettyPrinter;
class SemanticAnalyser;
class FProgram;
class FRule;
class SymTab;
class Timer;
class XPathRewriter;

class FLogicInterpreter : public ProgramDriver {
 public:
  FLogicInterpreter(Evaluation* evaluation, PrettyPrinter* printer, SemanticAnalyser* analyser);
  ~FLogicInterpreter() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  int isOk() override;
  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  virtual FLogicInterpreter* eval();
  virtual FLogicInterpreter* tp();
  virtual FLogicInterpreter* forgetProgram(ArgList* arguments);
  FProgram* program(ArgList* arguments) override;
  virtual FLogicInterpreter* addRule(FRule* rule, SymTab* symbols);
  // Keeps a fact or rule as it stands, without the path rewriter: for the
  // plain F-Logic of a saved object base, and for rules that were rewritten
  // when they were first added.
  FLogicInterpreter* keepRule(FRule* rule, SymTab* symbols);
  virtual FLogicInterpreter* queryhandle(FRule* query, SymTab* symbols);
  virtual void resetEvaluation();
  virtual void reconfigure(std::string configuration);

  FProgram* giveCurrentProgram() const { return currentProgram; }
  int giveProgramChanged() const { return programChanged; }
  int giveEvaluated() const { return evaluated; }
  XPathRewriter* giveRewriter() const { return rewriter; }

  static constexpr const char* shellClassName = "FLogicInterpreter";
  // "new"@(Evaluation, PrettyPrinter, SemanticAnalyser).
  static std::span<const Command<FLSysObject>> classCommands();

 protected:
  static const Command<FLogicInterpreter> commands[];
  // Writes the help page; answers the driver with a reference for the caller.
  FLSysObject* help();

  FLogicInterpreter();
  // The analysis of the current program, timed when a timer is given.
  int analyse(Timer* timer);
  // One fixpoint, or one per stratum when the analysis found strata.
  int evaluateProgram();

  Evaluation* evaluation = nullptr;
  PrettyPrinter* printer = nullptr;
  SemanticAnalyser* analyser = nullptr;
  FProgram* currentProgram = nullptr;
  FProgram* emptyProgram = nullptr;
  // The path rewriter of the "Tarno" configuration; none in "FLogic".
  XPathRewriter* rewriter = nullptr;
  int programChanged = 0;
  int evaluated = 0;
};

using FLogicInterpreterMeta = Meta<FLogicInterpreter>;

class EmptyFLogicInterp : public FLogicInterpreter {
 public:
  EmptyFLogicInterp();

  FLogicInterpreter* eval() override;
  FLogicInterpreter* tp() override;
  FLogicInterpreter* forgetProgram(ArgList* arguments) override;
  FProgram* program(ArgList* arguments) override;
  FLogicInterpreter* queryhandle(FRule* query, SymTab* symbols) override;

  static const Error& noFLogicInterpreter;
};

}  // namespace tarno
