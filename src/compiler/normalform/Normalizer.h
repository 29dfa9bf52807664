// Rewrites a program into atomized normal form: every fact and rule becomes
// rules whose head is one atom and whose body lists single atoms (isa,
// method, bare object or predicate atoms); paths are replaced by fresh
// variables that carry their results. A negated conjunction that does not
// reduce to one atom becomes a negated auxiliary predicate, or is spread over
// alternative rules. The evaluators with inheritance triggers and the
// semi-naive evaluator build their rules on this form; the shell can atomize
// the driver's program and show the result.
#pragma once

#include <span>
#include <string>

#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/Error.h"
#include "runtime/FLSysObject.h"
#include "runtime/Meta.h"

namespace tarno {

class ArithmeticExpr;
class FLiteral;
class FLiteralList;
class FMolecule;
class FProgram;
class FRule;
class FTerm;
class FTermList;
class FVar;
class FunctionTerm;
class MSpec;
class PTerm;
class Path;
class ProgramDriver;
class Reference;
class SSpec;
class SemanticAnalyser;
class Spec;
class SymTab;

class Normalizer : public FLSysObject {
 public:
  // Over the driver (kept without a reference of its own beyond the one
  // that protects against "switch" and "remove"); no program until
  // getProgram.
  explicit Normalizer(ProgramDriver* driver);
  // Over a program, for an evaluator: references the program and its table.
  explicit Normalizer(FProgram* program);
  ~Normalizer() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  int isA(const std::string& className) const override;

  // Binds the normaliser to the driver's current program: itself, or null.
  virtual Normalizer* getProgram();
  // Prints the atomized program on the answer channel: itself, or null
  // (reported) when there is none.
  virtual Normalizer* showProgram();
  // The atomized program (borrowed), null before a successful atomize().
  virtual FProgram* giveProgram() const;
  // Atomizes the whole program: itself, or null when there is no program or
  // it fails the semantic check (the previous result then stays).
  virtual Normalizer* atomize();
  // An evaluator that atomizes only to analyse the program still evaluates
  // every rule of it: a rule dropped from the atomized form is then no news
  // for the user.
  void keepQuietOnDroppedRules() { reportDroppedRules = false; }
  // The rules that replace one fact or rule (new list; one reference to each
  // rule for the caller).
  virtual leda_list<FRule*>* atomize(FRule* rule);
  // A fact whose head terms are atoms over constants (a predicate, or a
  // molecule with one method value): atomizing it gives the same fact.
  static bool isAtomicFact(FRule* rule);

  // Term level. Each appends the atoms its node stands for to atoms and
  // answers the term that stands for the node's value (one reference for
  // the caller; null for a null node).
  virtual void atomize(FTermList* terms, FTermList* atoms);
  virtual void atomize(FLiteralList* literals, FTermList* atoms);
  virtual FTerm* atomize(FLiteral* literal, FTermList* atoms);
  virtual FTerm* atomize(FTerm* term, FTermList* atoms);
  virtual Path* atomize(FMolecule* molecule, FTermList* atoms);
  virtual void atomize(PTerm* term, FTermList* atoms);
  virtual Path* atomize(Reference* step, FTermList* atoms);
  virtual Path* atomize(FunctionTerm* term, FTermList* atoms);
  virtual Path* atomize(ArithmeticExpr* expr, FTermList* atoms);
  virtual void atomize(leda_list<Spec*>* specs, Path* host, FTermList* atoms);
  // A new list of the standing terms (one reference each), null for null.
  virtual leda_list<Path*>* atomize(leda_list<Path*>* paths, FTermList* atoms);
  virtual Path* atomize(SSpec* spec, FTermList* atoms);
  // A new list of the standing terms of the values (empty without values).
  virtual leda_list<Path*>* atomize(MSpec* spec, FTermList* atoms);
  // The negated literals of a rule: the rules that replace it (new list),
  // or null when it is dropped.
  virtual leda_list<FRule*>* atomize(FLiteralList* negated, FTermList* heads, FLiteralList* body);

  virtual SymTab* giveRuleVars() const;
  // Works on a copy of the table from now on; null changes nothing.
  virtual void setRuleVars(SymTab* table);
  virtual FLSysObject* help();

  // A fresh variable of the rule variables table (one reference for the caller).
  virtual FVar* create_Var();
  // A new auxiliary predicate atom over the atoms' variables that table knows.
  virtual PTerm* create_Predicate(FTermList* atoms, SymTab* table);
  // The same over all distinct variables of term.
  virtual PTerm* create_Predicate(FTerm* term);
  // 1 when table knows every variable of term.
  virtual int check_Vars(SymTab* table, FTerm* term);
  // Whether term can be evaluated after the literals (null: none).
  virtual int check_Safety(FTerm* term, FLiteralList* literals);
  virtual int check_Semantic();

  static constexpr const char* shellClassName = "Normalizer";
  // "new"@(FLogicInterpreter).
  static std::span<const Command<FLSysObject>> classCommands();

  static const Error NoOwnFProgram;
  static const Error NoFLogInterp;
  static const Error BadRuleType;
  static const Error NegatedRule;
  static const Error MultiResult;
  static const Error ObscureBody;
  static const Error NoAtomFProgram;

 private:
  bool reportDroppedRules = true;
  static const Command<Normalizer> commands[];

  // The term standing for a path inside an atom.
  Path* standing(Path* path, FTermList* atoms);
  // The rule variables table, a new empty one when none was set.
  SymTab* ruleTable();
  // A produced rule: the rule variables, file "norm", line 0, atomized.
  FRule* produce(FTermList* head, FLiteralList* body);

  FProgram* program = nullptr;
  FProgram* atomizedProgram = nullptr;
  SymTab* symbols = nullptr;
  SymTab* ruleVariables = nullptr;
  // The rule's variables as written, before fresh ones were entered: the
  // negation handling tells the variables of the rule from those that only
  // a negated literal's atoms introduce.
  SymTab* writtenVariables = nullptr;
  ProgramDriver* interpreter = nullptr;
  SemanticAnalyser* analyser = nullptr;
};

using NormalizerMeta = Meta<Normalizer>;

}  // namespace tarno
