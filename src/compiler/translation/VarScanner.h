// Counts, for one literal, in how many nodes each variable occurs directly:
// the translator keeps a variable that occurs in several nodes of a literal
// even when nothing after the literal needs it, because the nodes must agree
// on its value.
#pragma once

#include <string>

#include "compiler/PtnScanner.h"
#include "language/vocabulary/InternalName.h"

namespace tarno {

class ParseTreeNode;

// One node in which a variable occurs directly, and how often.
struct VarInfo {
  ParseTreeNode* node;
  int count;
};

// Each variable with its nodes, in the order the nodes were completed.
using OccurrenceTable = leda_dictionary<InternalName, leda_list<VarInfo>>;

class VarScanner : public PtnScanner {
 public:
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  // A new occurrence table for the literal, owned by the caller.
  OccurrenceTable* scanVars(FLiteral* lit);

  void transpose() override {}
  void transpose(FTermList*) override {}
  void transpose(FLiteral*) override {}
  void transpose(PTerm* term, int numArgs) override;
  void transpose(ArithmeticExpr* expr) override;
  void transpose(AggExpr* aggregate) override;
  void transpose(Spec* spec, int numArgs, int numValues) override;
  void transpose(FMolecule* molecule) override;
  void transpose(Reference* reference, int numArgs) override;
  void transpose(FunctionTerm* term, int numArgs) override;
  void transpose(FVar* variable) override;
  void unspecifiedObj() override {}

  // Takes the node's k sub-terms off the stack, counts the variables among
  // them at node, and leaves one entry for the node itself.
  virtual void check(ParseTreeNode* node, int k);

 private:
  void record(const InternalName& variable, ParseTreeNode* node);

  OccurrenceTable* table = nullptr;
  leda_list<InternalName> symbols;
};

}  // namespace tarno
