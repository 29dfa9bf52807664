// Occurrence counting over one literal.
#include "compiler/translation/VarScanner.h"

#include "language/AggExpr.h"
#include "language/FLiteralList.h"
#include "language/ArithmeticExpr.h"
#include "language/FMolecule.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/Reference.h"
#include "language/Spec.h"
#include "runtime/OutputChannel.h"

namespace tarno {

void VarScanner::print(OutputChannel& channel) const { channel << "aVarScanner"; }

int VarScanner::isA(const std::string& className) const {
  return className == "VarScanner" ? 1 : PtnScanner::isA(className);
}

// Each call fills a new table and hands it to the caller, keeping no pointer to it. The hooks
// write through table, so they can record only during this scan. Clearing the stack drops what the
// literal left, which the next scan would otherwise pop.
OccurrenceTable* VarScanner::scanVars(FLiteral* lit) {
  table = new OccurrenceTable;
  scan(lit);
  symbols.clear();
  OccurrenceTable* filled = table;
  table = nullptr;
  return filled;
}

// Keeps one entry per node and counts repeats within it: in p(X, f(X)) X gets two entries of count
// 1, in p(X, X) one entry of count 2.
void VarScanner::record(const InternalName& variable, ParseTreeNode* node) {
  auto it = table->lookup(variable);
  if (!it) it = table->insert(variable, leda_list<VarInfo>());
  leda_list<VarInfo>& infos = table->inf(it);
  for (VarInfo& info : infos) {
    if (info.node != node) continue;
    ++info.count;
    return;
  }
  infos.append({node, 1});
}

// Replaces the entries of up to k sub-terms by one placeholder, so a variable counts only for the
// node directly above it.
void VarScanner::check(ParseTreeNode* node, int k) {
  if (symbols.empty()) return;
  for (int i = 0; i < k && !symbols.empty(); ++i) {
    InternalName entry = symbols.Pop();
    if (entry != InternalName::UndefinedObject) record(entry, node);
  }
  symbols.append(InternalName::UndefinedObject);
}

void VarScanner::transpose(FVar* variable) { symbols.append(variable->giveRepresentation()); }

void VarScanner::transpose(FunctionTerm* term, int numArgs) {
  if (numArgs > 0)
    check(term, numArgs);
  else
    symbols.append(InternalName::UndefinedObject);
}

void VarScanner::transpose(PTerm* term, int numArgs) { check(term, numArgs); }

void VarScanner::transpose(ArithmeticExpr* expr) { check(expr, 2); }

void VarScanner::transpose(FMolecule* molecule) { check(molecule, 2); }

void VarScanner::transpose(Reference* reference, int numArgs) { check(reference, numArgs + 2); }

// With 1 argument and 2 values this takes 5 entries.
void VarScanner::transpose(Spec* spec, int numArgs, int numValues) { check(spec, numArgs + numValues + 2); }

// Each literal of the aggregate's list left one entry; they belong to the
// aggregate, not to the node that holds it.
void VarScanner::transpose(AggExpr* aggregate) {
  FLiteralList* literals = aggregate->giveOperand();
  for (int i = literals ? literals->size() : 0; i > 0 && !symbols.empty(); --i) symbols.Pop();
  // The literals' entries are gone by now, so group variables are recorded from the aggregate's
  // own list.
  for (const FSymbol& group : aggregate->giveGroupVar()) record(group, aggregate);
  symbols.append(InternalName::UndefinedObject);
}

}  // namespace tarno
