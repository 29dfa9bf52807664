// The path rewriter of the XML configuration. Statements read in the Wexa
// syntax carry filters, results attached to paths, steps relative to a
// context node and negated filter conditions; analysis, normalisation and
// translation understand plain molecules and literals only. The rewriter turns
// one fact, rule or query into that form, in place, before it is analysed:
// filters become specifications plus extra literals, path results become
// "self" specifications, relative steps are anchored at a fresh variable that
// stands for the context node, and negated conditions of several literals
// become negated "nest" aggregates.
#pragma once

#include <unordered_set>

#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"
#include "runtime/Error.h"
#include "runtime/FLSysObject.h"
#include "runtime/ManagedRef.h"

namespace tarno {

class AggExpr;
class ArithmeticExpr;
class FLiteral;
class FLiteralList;
class FMolecule;
class FRule;
class FTerm;
class FTermList;
class FVar;
class MSpec;
class PTerm;
class Path;
class Reference;
class SSpec;
class Spec;
class SymTab;

class XPathRewriter : public FLSysObject {
 public:
  XPathRewriter();
  ~XPathRewriter() override;

  // Rewrites one fact, rule or query in place. Answers 0 when the statement
  // must be dropped: it is too complex to rewrite or its head is a path with
  // a result (reported), or a fact or rule has no head left (silently).
  virtual int unnest(FRule* rule, SymTab* symbols);

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  static const Error NegatedRule;
  static const Error RewriteLimit;

  // Bounds beyond which a statement is refused: levels of generated
  // literals, filters nested in filters (each level is a few frames of
  // recursion), and literals generated.
  static constexpr int MaxLevels = 10000;
  static constexpr int MaxNesting = 1000;
  static constexpr long MaxLiterals = 1000000;

 protected:
  // Other bounds, for exercising the refusal on small statements.
  XPathRewriter(int maxLevels, int maxNesting, long maxLiterals);

  virtual void unnest(FRule* rule);
  virtual void unnest(FTermList* head);
  virtual void unnest(FLiteralList* body);
  virtual void unnest(FLiteral* literal, FLiteralList* generated);
  // The operations that answer a term answer it with a reference for the
  // caller, also when it is the term they were given.
  virtual FTerm* unnest(FTerm* term, FLiteralList* generated);
  virtual FTerm* unnest(Reference* reference, FLiteralList* generated);
  virtual FMolecule* unnest(FMolecule* molecule, FLiteralList* generated);
  // Turns the literals of one filter into specifications and generated
  // literals; context is the context variable (referenced), created on need.
  virtual void unnest(FLiteralList* filter, FLiteralList* generated, leda_list<Spec*>* specs, FVar*& context);
  virtual void unnestArgs(PTerm* predicate, FLiteralList* generated, FVar* context);
  virtual void unnest(ArithmeticExpr* expression, FLiteralList* generated, FVar* context);
  virtual Path* unnestArgument(Path* argument, FLiteralList* generated, FVar* context);
  virtual void unnest(PTerm* predicate, FLiteralList* generated);
  virtual void unnest(leda_list<Spec*>* specs, FLiteralList* generated);
  virtual void unnest(SSpec* spec, FLiteralList* generated);
  virtual void unnest(MSpec* spec, FLiteralList* generated);
  // Specifications answered with a reference for the caller; null when the
  // path has no step to make one of.
  virtual Spec* makeSpec(Path* path);
  virtual Spec* makeSpecFromLong(Path* path, FLiteralList* generated);
  virtual void makeLitFromFilter(Path* path, FLiteralList* generated, leda_list<FSymbol>* variables, int negated,
                                 FVar* context);
  // A fresh don't-care variable "_#" + number of the rule (count 1).
  virtual FVar* create_Var();

 private:
  // The body of an aggregate written in the statement, rewritten as a body;
  // the rewriter's own "nest" aggregates are not entered again.
  void unnestAggregate(AggExpr* aggregate);
  // A path or identifier with a result P A V as the molecule P[self A V].
  FMolecule* selfMolecule(Path* path);
  // Runs step on each literal generated at one level, collecting what it
  // generates for the next, until a level generates nothing.
  template <class Step>
  void eachLevel(ManagedRef<FLiteralList>& generated, Step step);
  // Appends a generated literal, counting against the bound.
  void generate(FLiteralList* generated, FLiteral* literal);
  // Raises the nesting depth for one molecule level; false once refused.
  bool enter();
  void leave() { --depth; }
  bool refuse();
  // The path of a filter condition "P = c" or "c = P", P a relative path
  // without result and c a string or number, with the result "->>" c: the
  // path reaches a node whose literal is c. Null for any other literal.
  Path* comparedPath(FTerm* term) const;
  // Reports a fact or rule whose head holds a path with a result, showing
  // the filter that states it; true when there is one.
  static bool onlyPlainPredicates(FTermList* head);
  bool statesPathResult(FRule* rule, SymTab* symbols);

  int maxLevels = MaxLevels;
  int maxNesting = MaxNesting;
  long maxLiterals = MaxLiterals;
  // The statement being rewritten, whose table names the fresh variables.
  FRule* currentRule = nullptr;
  // The statement's symbol table, during a call.
  SymTab* symbols = nullptr;
  // Set while a head is rewritten: its conditions are asserted, not tested.
  bool inHead = false;
  std::unordered_set<const AggExpr*> ownAggregates;
  long literalsMade = 0;
  int depth = 0;
  bool refused = false;
};

}  // namespace tarno
