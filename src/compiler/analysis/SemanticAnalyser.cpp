// The semantic analysis of rules and programs and its shell interface.
#include "compiler/analysis/SemanticAnalyser.h"

#include "compiler/analysis/RewrittenPathCheck.h"
#include "compiler/analysis/RuleReport.h"
#include "compiler/analysis/Stratifier.h"
#include "language/FLiteralList.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/PTerm.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysInteger.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const Error SemanticAnalyser::WrongNode(7, 2, Error::RealError, "WrongNode",
                                        "SemanticAnalyser works only with FProgram or FRule. No analysation done.",
                                        "\tSemanticAnalyser::analyse(ParseTreeNode*) ", "");

namespace {

const char* const sendPlace = "SemanticAnalyser::sendMessage(...)";

}  // namespace

// The handlers cast call.checked without testing it, so the types given to args must match the
// casts, in the same order.
const Command<SemanticAnalyser> SemanticAnalyser::commands[] = {
    {"analyse", args("ParseTreeNode", "SymTab"),
     [](SemanticAnalyser& self, CommandCall& call) -> FLSysObject* {
       return new FLSysInteger(
           self.analyse(static_cast<ParseTreeNode*>(call.checked[0]), static_cast<SymTab*>(call.checked[1])));
     },
     {{"analyse@(ParseTreeNode)", {}}}},
    {"help", quietArgs(), [](SemanticAnalyser& self, CommandCall&) { return MemoryManager::lock(self.help()); }},
};

// The span refers to a function-local static table, so it stays valid after the call returns.
std::span<const Command<FLSysObject>> SemanticAnalyser::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", quietArgs(), [](FLSysObject&, CommandCall&) -> FLSysObject* { return new SemanticAnalyser(); }},
  };
  return table;
}

SemanticAnalyser::SemanticAnalyser() : pathAnalyser(nullptr) {}

void SemanticAnalyser::print(OutputChannel& channel) const { channel << "aSemanticAnalyser"; }

int SemanticAnalyser::isA(const std::string& className) const {
  return className == "SemanticAnalyser" ? 1 : FLSysObject::isA(className);
}

void SemanticAnalyser::display(OutputChannel& channel) {
  channel << "This is a normal SemanticAnalyser. \n"
          << "There are no further informations." << std::endl;
}

// Returns this analyser rather than a new object, which is why the "help" command locks the result
// before handing it out.
FLSysObject* SemanticAnalyser::help() {
  std::vector<HelpEntry> entries = helpEntries<SemanticAnalyser>(commands);
  writeHelp(helpChannel, {.className = "SemanticAnalyser", .entries = entries});
  return this;
}

FLSysObject* SemanticAnalyser::methodCall(const std::string& name, ArgList* arguments) {
  if (!isOk()) return nullptr;
  // The test is whether a command answered, not what it answered: a command whose answer is null
  // still ends the call here, and only an unmatched one goes on to the base class.
  if (auto answer = runCommand<SemanticAnalyser>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

int SemanticAnalyser::analyse(ParseTreeNode* node, SymTab* symtab) {
  // Cleared before any early return, so a rejected node or a single rule never leaves the strata
  // of an earlier program behind.
  strata.clear();
  if (!node || (!node->isA("FProgram") && !node->isA("FRule"))) {
    CentralErrorHandler.Report(WrongNode);
    return 1;
  }
  // The checks below read the table from this member, so it has to be set before the first rule is
  // analysed.
  symbols = symtab;
  result = 1;
  if (!symtab) return 0;
  // The value is dropped here; the call after the loop is the one whose value reaches the program.
  pathAnalyser.giveInhFlag();
  if (auto* program = dynamic_cast<FProgram*>(node)) {
    for (auto item = program->first(); item; item = program->succ(item)) {
      FRule* rule = nullptr;
      // A run's facts are ground predicates over constants: they pass
      // every check.
      if (program->analyze(item, rule) == FRule::Facts) continue;
      // Accumulating with &= keeps the loop going after a failure, so later rules are still
      // checked and reported: results 1, 0, 1 leave 0.
      if (rule) result &= analyseRule(rule);
    }
    program->setInheritance(pathAnalyser.giveInhFlag());
    // Runs even when a rule has already failed, so strata can be filled although the final result
    // is 0.
    result &= stratify(program);
  } else {
    result &= analyseRule(static_cast<FRule*>(node));
  }
  return result;
}

// A rule that still holds constructs of the XML syntax is reported for that
// alone: what the other checks would say about it is not meaningful.
int SemanticAnalyser::analyseRule(FRule* rule) {
  if (!checkRewritten(rule)) return 0;
  // The three results are stored before they are combined, so a failure in one check does not keep
  // the others from running and reporting.
  int paths = pathAnalyser.analyse(rule, symbols);
  int bounded = isBounded(rule);
  int builtIns = checkBuiltIns(rule);
  return paths & bounded & builtIns;
}

int SemanticAnalyser::checkRewritten(FRule* rule) {
  RewrittenPathCheck check;
  if (check.isRewritten(rule)) return 1;
  sendMessage(rule, ruleAndEnd(rule, symbols, nullptr) +
                        "Path expressions of the XML syntax must be rewritten before evaluation.");
  return 0;
}

// Reports each rule that is recursive through negation or aggregation and then returns 0 with
// strata still empty. The strata are asked for only when there is no such rule.
int SemanticAnalyser::stratify(FProgram* program) {
  Stratifier stratifier;
  stratifier.build(program);
  for (FRule* rule : stratifier.recursiveThroughNegation())
    sendMessage(rule, ruleAndEnd(rule, symbols, nullptr) +
                          "Negation or aggregation in this rule depends on the rule's own result.");
  if (!stratifier.recursiveThroughNegation().empty()) return 0;
  strata = stratifier.giveStrata(program);
  return 1;
}

// Picks the checks by the kind of rule: a fact has only its head checked, a query only its body, a
// rule both, and other kinds pass. Head failures collect in unboundVariables and go out in one
// message, while checkBodyVars sends its own.
int SemanticAnalyser::isBounded(FRule* rule) {
  unboundVariables.clear();
  int headOk = 1;
  int bodyOk = 1;
  switch (rule->analyze()) {
    case FRule::Fact:
      // With no body list nothing can bind a head variable, so a fact such as p(X) fails with X
      // collected.
      headOk = checkHeadVars(rule->giveHead()->giveVars(), nullptr);
      break;
    case FRule::Rule:
      // Both lists are handed over: checkHeadVars deletes them, so they must not be used
      // afterwards.
      headOk = checkHeadVars(rule->giveHead()->giveVars(), rule->giveBody()->giveVars());
      bodyOk = checkBodyVars(rule);
      break;
    case FRule::Query:
      bodyOk = checkBodyVars(rule);
      break;
    default:
      break;
  }
  if (!unboundVariables.empty()) {
    std::string text = ruleAndEnd(rule, symbols, nullptr);
    bool named = false;
    for (const FSymbol& v : unboundVariables) {
      // A don't-care variable adds its own sentence for each occurrence. The sentence listing
      // names is added only if some other variable was collected too.
      if (v.getType() == InternalName::DontCareVariable)
        text += "Don't-Care variables are not allowed in rule head.\n";
      else
        named = true;
    }
    if (named)
      text += "The variable(s) " + joinedNames(unboundVariables, rule->giveVariables()) +
              " in rule head is (are) not bound by rule body ";
    sendMessage(rule, text);
    // The list is emptied after reporting, so nothing carries over into the next rule's message.
    unboundVariables.clear();
  }
  return headOk & bodyOk;
}

int SemanticAnalyser::checkHeadVars(leda_list<FSymbol>* headVars, leda_list<FSymbol>* bodyVars) {
  int ok = 1;
  if (headVars) {
    for (const FSymbol& h : *headVars) {
      // A don't-care variable counts as unbound even if the body list contains it. For p(X, Y)
      // with only X in the body, X is skipped and Y is collected.
      bool bound = bodyVars && h.getType() != InternalName::DontCareVariable && bodyVars->search(h);
      if (bound) continue;
      unboundVariables.append(h);
      ok = 0;
    }
  }
  delete headVars;
  delete bodyVars;
  return ok;
}

int SemanticAnalyser::checkBodyVars(FRule* rule) {
  FLiteralList* body = rule->giveBody();
  if (!body) return 1;
  set<FSymbol> bound;
  // Only the set filled by reorderGoals matters here, so the object it returns is released at
  // once.
  MemoryManager::release(body->reorderGoals(bound, symbols));
  leda_list<FSymbol>* vars = body->giveVars();
  int ok = 1;
  // The sizes decide whether there is a failure; the names are worked out only for the message.
  // With X and Y in the body and only X bound, 2 > 1 and Y is listed.
  if (vars->size() > bound.size()) {
    leda_list<FSymbol> unbound;
    for (const FSymbol& v : *vars)
      if (!bound.member(v)) unbound.append(v);
    sendMessage(rule, ruleAndEnd(rule, symbols, nullptr) + "The variable(s) " +
                          joinedNames(unbound, rule->giveVariables()) +
                          " in rule body represent an infinite answer set. \n" +
                          "Check negated literals and built in predicates of rule body.");
    ok = 0;
  }
  delete vars;
  return ok;
}

int SemanticAnalyser::checkBuiltIns(FRule* rule) {
  int kind = rule->analyze();
  // Only facts and rules have their heads examined; a query passes at once.
  if (kind != FRule::Fact && kind != FRule::Rule) return 1;
  FTermList* head = rule->giveHead();
  bool invalid = false;
  for (auto it = head->first(); it; it = head->succ(it)) {
    auto* term = dynamic_cast<PTerm*>(head->contents(it));
    if (!term || term->givePredicate().getType() != InternalName::BuiltInSym) continue;
    // Without a symbol table "=" cannot be recognised, so any built-in in the head then counts as
    // invalid. The flag lets the loop finish first, so several offending terms still give one
    // report.
    if (!symbols || symbols->getName(term->givePredicate()) != "=") invalid = true;
  }
  if (!invalid) return 1;
  sendMessage(rule, ruleAndEnd(rule, symbols, nullptr) + "Built in predicates are not allowed in rule head.");
  return 0;
}

void SemanticAnalyser::sendMessage(FRule* rule, const std::string& text) { reportSemError(rule, text, sendPlace); }

}  // namespace tarno
