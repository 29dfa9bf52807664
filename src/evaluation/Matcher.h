// The one object through which the evaluators touch rules: it compiles a
// rule body into an algebraic expression once and caches it by rule, answers
// a body as a relation of bindings, and hands a head with such a relation to
// the head inserter. The translator, the head inserter, the expression
// evaluator and an optional optimizer are chosen by the configuration.
#pragma once

#include <span>
#include <string>

#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/Error.h"
#include "runtime/FLSysObject.h"
#include "runtime/Meta.h"

namespace tarno {

class AlgebraicEval;
class AlgebraicExpr;
class Creator;
class FRule;
class FTerm;
class Operand;
class Optimizer;
class ParseTreeNode;
class SymTab;
class Translator;

class Matcher : public FLSysObject {
 public:
  // References each component given; without translator, creator or
  // evaluator "WrongInit" is reported (the matcher is then not ok).
  Matcher(Translator* translator, Creator* creator, AlgebraicEval* evaluator, Optimizer* optimizer);
  ~Matcher() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  int isOk() override;
  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  // The compiled expression of a rule, with a reference for the caller; null
  // when compilation failed.
  virtual AlgebraicExpr* getAlgExpr(FRule* rule, SymTab* symbols);
  // The answers of the rule's body (count 1, the caller's), or null.
  virtual Operand* retrieve(FRule* rule, Operand* operand, SymTab* symbols);
  // Instantiates the head: 0 nothing changed, 1 changed, -1 abandoned.
  // Without rowMemo the binding rows inserted are not remembered.
  virtual int insert(FRule* rule, Operand* operand, bool rowMemo = true);
  // Inserts one ground fact of a run of facts: 0 nothing changed, 1 changed,
  // -1 abandoned.
  int insertFact(const FSymbol& predicate, const FSymbol* arguments, int count);
  // The same for a fact of a run given as its head term.
  int insertGround(FTerm* term);
  virtual void remove(FRule* rule);
  virtual void clear();
  virtual FLSysObject* help();
  virtual int makeEqual();

  int cacheSize() const { return cache.size(); }

  static const Error WrongInit;
  static const Error InvalidRule;
  static const Error Internal;

  static constexpr const char* shellClassName = "Matcher";
  // "new"@(Translator, Creator, AlgebraicEval[, Optimizer]).
  static std::span<const Command<FLSysObject>> classCommands();

 private:
  Translator* translator = nullptr;
  Creator* creator = nullptr;
  AlgebraicEval* evaluator = nullptr;
  Optimizer* optimizer = nullptr;
  IdentityDictionary<ParseTreeNode*, AlgebraicExpr*> cache;
};

using MatcherMeta = Meta<Matcher>;

}  // namespace tarno
