// A molecule: facts or conditions about one host object, an optional isa
// part (":" or "::" and a class), a list of method specifications and, in
// the Wexa syntax, a filter. "o:c[m -> v; n ->> {a, b}]".
#pragma once

#include "language/CPath.h"

namespace tarno {

class FLiteralList;
class IdTerm;
class Spec;
class Specification;

class FMolecule : public CPath {
 public:
  static const std::string FMoleculeString;

  // Builds the molecule from a grammar's specification: single-valued
  // entries become SSpecs, the others MSpecs (WexaMSpecs with wexaSyntax);
  // the specification's filter is referenced, not copied.
  FMolecule(Path* host, Specification* spec, int wexaSyntax);
  // Host, superclass (referenced) and a list of specifications whose
  // pointers are kept in a list of the molecule's own (each referenced).
  FMolecule(Path* host, Path* superclass, leda_list<Spec*>* specs, InheritanceType inheritance);
  FMolecule(const FMolecule&);
  ~FMolecule() override;

  using CPath::print;

  int isA(const std::string& className) const override;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  // Always a plain FMolecule, also for a Wexa molecule.
  FMolecule* deepCopy() const override;
  int deepEqual(ParseTreeNode&) override;
  void appendVars(leda_list<FSymbol>&) const override;
  int comp(const ParseTreeNode&) const override;
  int calcSafeVars(set<FSymbol>& bound, SymTab* symbols) override;
  ParseTreeNode* stripEmptyBrackets() override;
  int giveLength() const override;
  // A result written behind a molecule belongs to its host.
  void setResult(MethResult*) override;
  MethResult* giveResult() const override;

  // Whether both nodes are identifier terms and the first subsumes the
  // second under the bindings.
  virtual int subIdTerms(ParseTreeNode* first, ParseTreeNode* second, leda_dictionary<FSymbol, IdTerm*>& bindings);
  virtual Path* giveSuperclass() const;
  virtual InheritanceType giveInheritance() const;
  virtual leda_list<Spec*>* giveProperties() const;
  // Whether this one-entry molecule is at least as general as the other.
  virtual int subsume(FMolecule* other);
  virtual FLiteralList* giveFilter() const;
  // Releases the old list, takes over the given list object and references
  // its elements.
  virtual void setProperties(leda_list<Spec*>*);
  virtual void setFilter(FLiteralList*);

  static const Error FMoleculeConstructor;

 protected:
  // The isa part as both syntaxes write it: the separator, then the class.
  void printIsa(OutputChannel&, const char* member, const char* subclass, SymTab* symbols,
                SymTab* variables) const;

  Path* superclass;
  InheritanceType inheritance;
  leda_list<Spec*>* properties;
  FLiteralList* filter;
};

}  // namespace tarno
