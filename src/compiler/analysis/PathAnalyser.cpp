// Path and aggregate checks of rules and programs.
#include "compiler/analysis/PathAnalyser.h"

#include "compiler/analysis/RuleReport.h"
#include "language/AggExpr.h"
#include "language/FLiteralList.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/Reference.h"
#include "language/Spec.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Walks each rule of a program, or one rule, and reports set-valued steps in heads and malformed
// aggregates as semantic errors. analyse picks the symbol table, internalAnalysation finds the
// rules, and analyseRule sets the state for one rule before it starts the inherited walk. The
// hooks only raise flags and prepare text; reports go out after the head and body have been
// walked. The result covers the whole call, whereas the inheritance flag outlives it until
// giveInhFlag reads it.
const Error PathAnalyser::WrongNode(7, 1, Error::RealError, "WrongNode",
                                    "PathAnalyser works only with FProgram or FRule. No analysation done.",
                                    "\tPathAnalyser::analyse(ParseTreeNode*) ", "");

namespace {

// Plain MtSet is left out: it is set-valued but not inheritable.
bool isInheritable(int arrow) { return arrow == MtFuncInherit || arrow == MtSetInherit || arrow == MtAttrInherit; }

}  // namespace

PathAnalyser::PathAnalyser(SymTab* symbols) : symbols(symbols) {}

void PathAnalyser::print(OutputChannel& channel) const { channel << "aPathAnalyser"; }

int PathAnalyser::isA(const std::string& className) const {
  return className == "PathAnalyser" ? 1 : PtnScanner::isA(className);
}

// The flag gathers over all rules since the last read. analyse does not reset it, so a caller who
// wants the answer for one call must read it before the next.
int PathAnalyser::giveInhFlag() {
  int flag = inheritance;
  inheritance = 0;
  return flag;
}

int PathAnalyser::analyse(ParseTreeNode* node, SymTab* symtab) {
  result = 1;
  if (!node || (!node->isA("FProgram") && !node->isA("FRule"))) {
    CentralErrorHandler.Report(WrongNode);
    return result;
  }
  // A table passed by the caller wins over the program's own. For a single rule without one, the
  // table set earlier stays in use.
  if (auto* program = dynamic_cast<FProgram*>(node)) symbols = program->giveSymbols();
  if (symtab) symbols = symtab;
  internalAnalysation(node);
  return result;
}

void PathAnalyser::internalAnalysation(ParseTreeNode* node) {
  if (auto* program = dynamic_cast<FProgram*>(node)) {
    for (auto item = program->first(); item; item = program->succ(item)) {
      // Reset for each item, because analyze hands the rule back through this reference and an
      // item without one must be skipped.
      FRule* rule = nullptr;
      int kind = program->analyze(item, rule);
      if (rule) analyseRule(rule, kind);
    }
  } else if (auto* rule = dynamic_cast<FRule*>(node)) {
    analyseRule(rule, rule->analyze());
  }
}

// Clears the flags of the previous rule but never sets result back to 1, so one bad rule decides
// the outcome of a whole program. The variable table has to be fetched before the walk, since the
// aggregate hook prints names from it.
void PathAnalyser::analyseRule(FRule* rule, int kind) {
  setValuedHead = 0;
  invalidAggregate = 0;
  currentRule = rule;
  ruleVariables = rule->namingVariables();
  // A fact has only its head walked, a query only its body, and a rule both. headMode tells the
  // reference hook which side it is on.
  if (kind == FRule::Fact || kind == FRule::Rule) {
    headMode = 1;
    scan(rule->giveHead());
  }
  if (kind == FRule::Rule || kind == FRule::Query) {
    headMode = 0;
    scan(rule->giveBody());
  }
  if (setValuedHead) {
    result = 0;
    message = "Set valued path expressions are not allowed in rule head.";
    sendMessage();
    setValuedHead = 0;
  }
  if (invalidAggregate) {
    result = 0;
    invalidAggregate = 0;
    sendMessage();
  }
}

// Needs currentRule and ruleVariables as analyseRule left them.
void PathAnalyser::sendMessage() {
  reportSemError(currentRule, ruleAndEnd(currentRule, symbols, ruleVariables) + message + "\n",
                 "PathAnalyser::sendMessage(...)");
}

void PathAnalyser::transpose(Spec* spec, int, int) {
  if (isInheritable(spec->giveTypeOfMethod())) inheritance = 1;
}

void PathAnalyser::transpose(Reference* reference, int) {
  int arrow = reference->giveArrow();
  if (isInheritable(arrow)) inheritance = 1;
  // MtSetInherit without an axis in a head raises both flags, MtSet in a body raises neither, and
  // MtFuncInherit raises only the inheritance flag.
  bool setValued = arrow == MtSet || arrow == MtSetInherit || arrow == MtAttrInherit;
  if (setValued && headMode == 1 && reference->giveAxis() == NoAxis) setValuedHead = 1;
}

void PathAnalyser::transpose(AggExpr* aggregate) {
  FSymbol aggregated = aggregate->giveSymbol();
  leda_list<FSymbol> groups = aggregate->giveGroupVar();
  FLiteralList* literals = aggregate->giveOperand();
  // Both branches give a list this method owns and deletes at the end; the empty one lets the
  // checks run for an aggregate without an operand.
  leda_list<FSymbol>* bodyVars = literals ? literals->giveVars() : new leda_list<FSymbol>;
  std::string text = "invalid aggregate expression : " + printedNode(aggregate, symbols, ruleVariables) + "\n";
  bool invalid = false;
  auto name = [&](const FSymbol& s) { return ruleVariables ? ruleVariables->getName(s) : std::string("NULL"); };

  // The checks do not stop at the first failure; their findings are joined in one text.
  for (const FSymbol& g : groups) {
    if (g != aggregated) continue;
    invalid = true;
    text += "aggregation variable " + name(aggregated) + " may not appear in grouping list\n";
  }
  // The operator nest is exempt: its aggregated variable need not occur in the literals.
  if (!bodyVars->search(aggregated) && aggregate->giveOperator() != "nest") {
    invalid = true;
    text += "aggregation variable " + name(aggregated) + " missing in literal list of aggregation\n";
  }
  // A set, so a grouping variable listed twice is named once.
  set<FSymbol> missing;
  for (const FSymbol& g : groups)
    if (!bodyVars->search(g)) missing.insert(g);
  if (!missing.empty()) {
    invalid = true;
    text += "grouping variables " + joinedNames(missing, ruleVariables) + " missing in literal list of aggregation\n";
  }
  // Grouping by X, Y, X counts X as 2 and Y as 1, so only X is reported as repeated.
  leda_dictionary<FSymbol, int> counts;
  for (const FSymbol& g : groups) {
    auto it = counts.lookup(g);
    if (it)
      counts.change_inf(it, counts.inf(it) + 1);
    else
      counts.insert(g, 1);
  }
  leda_list<FSymbol> repeated;
  for (auto it = counts.first_item(); it; it = counts.next_item(it))
    if (counts.inf(it) > 1) repeated.append(counts.key(it));
  if (!repeated.empty()) {
    invalid = true;
    text += "grouping variables " + joinedNames(repeated, ruleVariables) +
            " appear more than one time grouping list\n";
  }
  if (literals) {
    // Starts empty, so no variable counts as bound beforehand. Only this set is needed afterwards;
    // the returned object is released at once.
    set<FSymbol> bound;
    MemoryManager::release(literals->reorderGoals(bound, symbols));
    // With X and Y in the literals and only X bound, 2 exceeds 1 and Y is named.
    if (bodyVars->size() > bound.size()) {
      leda_list<FSymbol> unbound;
      for (const FSymbol& v : *bodyVars)
        if (!bound.member(v)) unbound.append(v);
      invalid = true;
      text += "the variable(s) " + joinedNames(unbound, ruleVariables) +
              " of literal list represent an infinite answer set";
    }
  }
  delete bodyVars;
  if (invalid) {
    invalidAggregate = 1;
    message = text;
  }
}

}  // namespace tarno
