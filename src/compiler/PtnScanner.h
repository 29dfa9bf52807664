// The walk over the program representation that every rule-walking component
// builds on: scan visits a node's children in a fixed order and then calls
// that node kind's transpose hook, so a subclass sees each node after all of
// its sub-terms (post-order). Translators keep an expression stack on that
// order, checkers and head inserters only look at the nodes they care about.
#pragma once

#include <string>

#include "platform/Containers.h"
#include "runtime/Error.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class AggExpr;
class ArithmeticExpr;
class CPath;
class FLiteral;
class FLiteralList;
class FMolecule;
class FTerm;
class FTermList;
class FVar;
class FunctionTerm;
class IdTerm;
class PTerm;
class Path;
class Reference;
class Spec;

class ParseTreeNode;

class PtnScanner : public FLSysObject {
 public:
  // The concrete kind of a node of a rule, told by its class tag without a
  // type search; Other for a class the walk does not know by its tag.
  enum class NodeKind { Predicate, Molecule, Step, Variable, Function, Arithmetic, Aggregate, SingleSpec, MultiSpec, Other };
  static NodeKind kindOf(const ParseTreeNode* node);
  // The cell a list goes on in: the term's last argument when that is a
  // function term, else null.
  static FunctionTerm* nextCell(const FunctionTerm* term);

  PtnScanner() = default;

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  // Reports a node the walk expected and did not find; place names the walk.
  virtual void indicateError(const std::string& place);

  virtual void scan(FLiteralList*);
  virtual void scan(FTermList*);
  virtual void scan(FLiteral*);
  virtual void scan(FTerm*);
  virtual void scan(PTerm*);
  virtual void scan(leda_list<Path*>*);
  virtual void scan(Path*);
  virtual void scan(CPath*);
  virtual void scan(ArithmeticExpr*);
  virtual void scan(AggExpr*);
  virtual void scan(FMolecule*);
  virtual void scan(Reference*);
  virtual void scan(Spec*);
  virtual void scan(IdTerm*);

  // The end of one literal of a literal list.
  virtual void transpose() = 0;
  virtual void transpose(FTermList*) = 0;
  // A negated literal, after its body.
  virtual void transpose(FLiteral*) = 0;
  virtual void transpose(PTerm*, int numArgs) = 0;
  virtual void transpose(ArithmeticExpr*) = 0;
  virtual void transpose(AggExpr*) = 0;
  virtual void transpose(Spec*, int numArgs, int numValues) = 0;
  // The class part of a molecule (object and class walked).
  virtual void transpose(FMolecule*) = 0;
  virtual void transpose(Reference*, int numArgs) = 0;
  // A function term, or a constant with numArgs 0.
  virtual void transpose(FunctionTerm*, int numArgs) = 0;
  virtual void transpose(FVar*) = 0;
  // A molecule with neither class part nor specifications: a bare object.
  virtual void unspecifiedObj() = 0;

  // A path of a class the walk does not know; it is skipped.
  static const Error UnknownPath;

 protected:
  // 1 while the body of a negated literal and its hook are processed.
  int negated = 0;
  // Specifications of the molecule entered last (subclasses may count down).
  int specCount = 0;
  // The molecule entered last; not reset when its walk ends.
  FMolecule* currentMolecule = nullptr;
};

// A walk for checks that look at a few node kinds only: every hook does
// nothing until a subclass overrides it.
class QuietScanner : public PtnScanner {
 public:
  using PtnScanner::scan;
  void transpose() override {}
  void transpose(FTermList*) override {}
  void transpose(FLiteral*) override {}
  void transpose(PTerm*, int) override {}
  void transpose(ArithmeticExpr*) override {}
  void transpose(AggExpr*) override {}
  void transpose(Spec*, int, int) override {}
  void transpose(FMolecule*) override {}
  void transpose(Reference*, int) override {}
  void transpose(FunctionTerm*, int) override {}
  void transpose(FVar*) override {}
  void unspecifiedObj() override {}
};

}  // namespace tarno
