/* Grammar of the F-Logic syntax. One call of the generated parser reads one
   statement up to its terminating dot and builds its FRule; the driver
   (InternalFLogicParser) holds the per-statement state: the ok flag, the
   program's symbol table, the statement's variable table and the message
   prefix of the current syntax error.

   Every action that builds a node first looks at the ok flag: once anything
   in the statement failed nothing more is built, but whatever an action
   consumes is still released, so a failed statement leaves nothing behind. */

%require "3.8"
%define api.prefix {flogic}
%define api.pure full
%define api.token.prefix {FL_}
%parse-param {tarno::InternalFLogicParser& drv} {tarno::FRule*& result}
%lex-param {tarno::InternalFLogicParser& drv}

/* Settled by the generator's default on purpose (shift before reduce):
   after "(" and a path a ")" closes a parenthesised path, not an arithmetic
   expression nor an argument list, so "=> (t)" names one type. */
%expect 2

%code top {
// The driver and the scanner come before the generator renames yylex,
// yyerror and yyparse, so their members keep their names.
#include "language/parser/FLogicScanner.h"
#include "language/parser/InternalFLogicParser.h"
}

%code requires {
#include "platform/Containers.h"

namespace tarno {
class InternalFLogicParser;
class FRule;
class FTerm;
class FTermList;
class FLiteral;
class FLiteralList;
class PTerm;
class Path;
class FunctionTerm;
class FMolecule;
class AggExpr;
class Specification;
class IsaSpec;
class MethListElement;
class MethRef;
class MethAppl;
class MethResult;
class FctOrPred;
class FSymbol;
}
}

%union {
  long code;
  char* text;
  tarno::FRule* rule;
  tarno::FTermList* terms;
  tarno::FLiteralList* literals;
  tarno::FLiteral* literal;
  tarno::FTerm* term;
  tarno::PTerm* pterm;
  tarno::Path* path;
  tarno::FunctionTerm* functionTerm;
  tarno::FMolecule* molecule;
  tarno::AggExpr* aggregate;
  tarno::Specification* specification;
  tarno::IsaSpec* isa;
  tarno::leda_list<tarno::MethListElement*>* methods;
  tarno::MethRef* methRef;
  tarno::MethAppl* methAppl;
  tarno::MethResult* methResult;
  tarno::leda_list<tarno::Path*>* paths;
  tarno::leda_list<tarno::FSymbol>* symbols;
  tarno::FctOrPred* fctOrPred;
}

%code {
#include <cstring>

#include "language/AggExpr.h"
#include "language/ArithmeticExpr.h"
#include "language/FLiteral.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FctOrPred.h"
#include "language/FunctionTerm.h"
#include "language/IsaSpec.h"
#include "language/MMethResult.h"
#include "language/MethAppl.h"
#include "language/MethListElement.h"
#include "language/MethRef.h"
#include "language/NodeHelpers.h"
#include "language/PTerm.h"
#include "language/parser/ParserSupport.h"
#include "language/Reference.h"
#include "language/SMethResult.h"
#include "language/Specification.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

using namespace tarno;

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

// The generated parser calls yylex and yyerror; here they are the driver's.
#undef yylex
#undef yyerror

namespace {

int yylex(FLOGICSTYPE* value, InternalFLogicParser& drv);
void yyerror(InternalFLogicParser& drv, FRule*&, const char* reason) { drv.yyerror(reason); }

void release(ManagedObject* object) { MemoryManager::release(object); }

// A list of method specifications: the list object and one reference per element.
void discardMethods(leda_list<MethListElement*>* methods) {
  if (!methods) return;
  for (MethListElement* element : *methods) MemoryManager::release(element);
  delete methods;
}

// A carrier whose argument list no term took over.
void discardCarrier(FctOrPred* carrier) {
  if (!carrier) return;
  leda_list<Path*>* arguments = carrier->giveArguments();
  MemoryManager::release(carrier);
  delete arguments;
}

leda_list<Path*>* listOf(Path* first, Path* second = nullptr) {
  auto* list = new leda_list<Path*>();
  list->append(first);
  if (second) list->append(second);
  return list;
}

// An error action: the statement fails and the first one reports.
void failWith(InternalFLogicParser& drv, const char* reason) {
  drv.ok = 0;
  drv.reportError(reason);
}

// A semantic check that failed: composes a fresh prefix and reports.
void rejectWith(InternalFLogicParser& drv, const std::string& reason) {
  drv.yyerror("");
  drv.reportError(reason.c_str());
  drv.ok = 0;
}

FunctionTerm* listCell(InternalFLogicParser& drv, Path* head, Path* tail) {
  return new FunctionTerm(drv.symTab->getFSymbol("cons", InternalName::InternalType(1), 2), listOf(head, tail));
}

FunctionTerm* listEnd(InternalFLogicParser& drv) {
  return new FunctionTerm(drv.symTab->getFSymbol("nil", InternalName::InternalType(1), 0), nullptr);
}

// The list of the elements ending in tail, as a chain of "cons" cells built
// from the last element back, without recursion. Takes over the elements and
// the caller's reference to tail.
FunctionTerm* listTerm(InternalFLogicParser& drv, leda_list<Path*>* elements, Path* tail) {
  if (!drv.ok || !elements) {
    nodes::releaseList(elements);
    release(tail);
    return nullptr;
  }
  for (auto item = elements->last(); item; item = elements->pred(item)) {
    Path* element = elements->inf(item);
    FunctionTerm* cell = listCell(drv, element, tail);
    release(element);
    release(tail);
    tail = cell;
  }
  delete elements;
  return static_cast<FunctionTerm*>(tail);
}

// A predicate atom from its carrier: the built-in check, the flattening of
// the list arguments of "match", "pmatch" and "perl", and the term.
PTerm* predicateTerm(InternalFLogicParser& drv, FctOrPred* carrier) {
  std::string name = carrier->giveIdentifier();
  leda_list<Path*>* arguments = takeArguments(carrier);
  int count = arguments ? arguments->length() : 0;
  int required = builtInRequiredCount(name, count);
  bool builtIn = required == 0;
  if (required > 0)
    rejectWith(drv, name + " is a builtin predicate and requires " + std::to_string(required) + " arguments");
  int separator1 = 0;
  int separator2 = 0;
  if (builtIn && (name == "match" || name == "pmatch")) {
    Path* results = arguments->Pop();
    Path* formats = arguments->Pop();
    leda_list<Path*> flatFormats;
    leda_list<Path*> flatResults;
    flattenListArgument(formats, drv.symTab, flatFormats);
    flattenListArgument(results, drv.symTab, flatResults);
    if (flatFormats.length() != flatResults.length())
      rejectWith(drv, "number of format arguments does not correspond to number of result arguments");
    for (Path* element : flatFormats) arguments->append(element);
    for (Path* element : flatResults) arguments->append(element);
  } else if (builtIn && name == "perl") {
    Path* outputs = arguments->Pop();
    Path* inputs = arguments->Pop();
    leda_list<Path*> flatInputs;
    leda_list<Path*> flatOutputs;
    flattenListArgument(inputs, drv.symTab, flatInputs);
    flattenListArgument(outputs, drv.symTab, flatOutputs);
    separator1 = 1;
    separator2 = flatInputs.length() + 1;
    for (Path* element : flatInputs) arguments->append(element);
    for (Path* element : flatOutputs) arguments->append(element);
  }
  if (!drv.ok) {
    nodes::releaseList(arguments);
    return nullptr;
  }
  FSymbol predicate = drv.symTab->getFSymbol(name, InternalName::InternalType(builtIn ? 7 : 0), count);
  PTerm* term = new PTerm(predicate, arguments, separator1, separator2);
  releaseElements(arguments);
  return term;
}

bool aggregateOperator(const char* name) {
  static const char* const operators[] = {"count", "min", "max", "avg", "sum"};
  for (const char* candidate : operators)
    if (std::strcmp(name, candidate) == 0) return true;
  return false;
}

// An aggregate; groups may be null (no grouping variables).
AggExpr* aggregateTerm(InternalFLogicParser& drv, const char* op, const char* variable,
                       leda_list<FSymbol>* groups, FLiteralList* body) {
  if (!aggregateOperator(op)) rejectWith(drv, std::string(op) + " is an invalid aggregate operator");
  AggExpr* aggregate = nullptr;
  if (drv.ok) {
    FSymbol symbol = drv.giveRuleVars()->getFSymbol(variable, InternalName::InternalType(5), 0);
    aggregate = new AggExpr(body, symbol, op, groups ? *groups : leda_list<FSymbol>());
  }
  release(body);
  return aggregate;
}

}  // namespace
}

%token END_OF_RULE 258 IMPL 259 QUERY 260 COMMA 261 SEMICOLON 262 NOT 263
%token <code> COLON 264
%token AT 265 LEFT_PARENTHESIS 266 RIGHT_PARENTHESIS 267 LEFT_BRACKET 268 RIGHT_BRACKET 269
%token LEFT_BRACE 270 RIGHT_BRACE 271 VBAR 272
%token <code> DOT 273 METH_ARROW_1 274 METH_ARROW_2 275 METH_ARROW_3 276
%token <text> SPEC_PRED 277 IDENTIFIER 278 VARIABLE 279 CHAR_STRING 280 INTEGER 281 FLOAT 282
%token ILLEGAL_CHAR 283
%token <text> ADDBINOP 284 MULTBINOP 285

%left ADDBINOP
%left MULTBINOP

%type <rule> clause
%type <terms> rule_head head_list
%type <literals> rule_body literal_list
%type <literal> literal
%type <term> atom
%type <pterm> predicate_atom
%type <path> arith_expr path step_path primary id_term
%type <molecule> molecule
%type <aggregate> aggregate
%type <specification> specification
%type <isa> isa_part
%type <methods> method_block method_spec_list
%type <methRef> method_step
%type <methAppl> method_application spec_application
%type <methResult> method_result
%type <paths> set_result signature_result argument_list path_list list_elements
%type <symbols> group_variables
%type <fctOrPred> predicate function_term fct_or_pred
%type <functionTerm> list_rest

%destructor { release($$); } <rule> <terms> <literals> <literal> <term> <pterm> <path> <functionTerm> <molecule> <aggregate> <specification> <isa> <methRef> <methAppl> <methResult>
%destructor { discardMethods($$); } <methods>
%destructor { nodes::releaseList($$); } <paths>
%destructor { delete $$; } <symbols>
%destructor { discardCarrier($$); } <fctOrPred>

%start statement

%%

/* Statements, heads and bodies. */

statement
  : clause END_OF_RULE {
      if (drv.ok) {
        result = $1;
        YYACCEPT;
      }
      release($1);
      result = nullptr;
      drv.ok = 1;
      YYABORT;
    }
  | %empty {
      result = nullptr;
      if (drv.ok) YYACCEPT;
      drv.ok = 1;
      YYABORT;
    }
  ;

clause
  : rule_head {
      $$ = nullptr;
      if (drv.ok)
        $$ = new FRule($1, nullptr, drv.ruleVars, drv.scanner->getFileName(), drv.scanner->getLineNumber(), false);
      release($1);
      release(drv.takeRuleVars());
    }
  | rule_head IMPL rule_body {
      $$ = nullptr;
      if (drv.ok)
        $$ = new FRule($1, $3, drv.ruleVars, drv.scanner->getFileName(), drv.scanner->getLineNumber(), false);
      release($1);
      release($3);
      release(drv.takeRuleVars());
    }
  | QUERY rule_body {
      $$ = nullptr;
      if (drv.ok)
        $$ = new FRule(nullptr, $2, drv.ruleVars, drv.scanner->getFileName(), drv.scanner->getLineNumber(), false);
      release($2);
      release(drv.takeRuleVars());
    }
  ;

rule_head
  : head_list
  ;

head_list
  : atom {
      $$ = drv.ok ? new FTermList($1) : nullptr;
      release($1);
    }
  | head_list COMMA atom {
      if (drv.ok && $1) $1->append($3);
      release($3);
      $$ = $1;
      yyerrok;
    }
  | error {
      failWith(drv, "invalid rule head");
      $$ = nullptr;
    }
  | head_list error {
      failWith(drv, "invalid expression after rule head");
      release($1);
      $$ = nullptr;
    }
  | head_list error atom {
      yyerrok;
      failWith(drv, "comma between terms missing");
      release($1);
      release($3);
      $$ = nullptr;
    }
  | head_list COMMA error {
      failWith(drv, "term after comma expected");
      release($1);
      $$ = nullptr;
    }
  ;

rule_body
  : literal_list
  ;

literal_list
  : literal {
      $$ = drv.ok ? new FLiteralList($1) : nullptr;
      release($1);
    }
  | literal_list COMMA literal {
      if (drv.ok && $1) $1->append($3);
      release($3);
      $$ = $1;
      yyerrok;
    }
  | error {
      failWith(drv, "invalid rule body");
      $$ = nullptr;
    }
  | literal_list error {
      failWith(drv, "invalid expression after rule head");
      release($1);
      $$ = nullptr;
    }
  | literal_list error literal {
      yyerrok;
      failWith(drv, "comma between literals missing");
      release($1);
      release($3);
      $$ = nullptr;
    }
  | literal_list COMMA error {
      failWith(drv, "literal after comma expected");
      release($1);
      $$ = nullptr;
    }
  ;

literal
  : atom {
      $$ = drv.ok ? new FLiteral($1, false, false) : nullptr;
      release($1);
    }
  | NOT atom {
      $$ = drv.ok ? new FLiteral($2, true, false) : nullptr;
      release($2);
    }
  ;

atom
  : molecule { $$ = $1; }
  | path method_step {
      $$ = nullptr;
      if (drv.ok) {
        // A path that ends in a step stands alone as an atom: a molecule
        // with nothing in brackets, so every atom is a molecule or a predicate.
        Reference* reference = new Reference($1, $2);
        Specification* nothing = new Specification(nullptr, nullptr, nullptr);
        $$ = new FMolecule(reference, nothing, 0);
        release(reference);
        release(nothing);
      }
      release($1);
      release($2);
    }
  | predicate_atom { $$ = $1; }
  ;

/* Predicates, comparisons and arithmetic. */

predicate_atom
  : predicate {
      $$ = nullptr;
      if (drv.ok)
        $$ = predicateTerm(drv, $1);
      else
        discardCarrier($1);
    }
  | arith_expr SPEC_PRED arith_expr {
      $$ = nullptr;
      if (drv.ok) {
        FSymbol comparison = drv.symTab->getFSymbol($2, InternalName::InternalType(7), 2);
        $$ = new PTerm(comparison, listOf($1, $3), 0, 0);
      }
      release($1);
      release($3);
    }
  ;

arith_expr
  : arith_expr MULTBINOP arith_expr {
      $$ = drv.ok ? new ArithmeticExpr($1, $3, $2) : nullptr;
      release($1);
      release($3);
    }
  | arith_expr ADDBINOP arith_expr {
      $$ = drv.ok ? new ArithmeticExpr($1, $3, $2) : nullptr;
      release($1);
      release($3);
    }
  | path { $$ = $1; }
  | LEFT_PARENTHESIS arith_expr RIGHT_PARENTHESIS {
      if ($2) $2->enclInParant();
      $$ = $2;
    }
  | aggregate { $$ = $1; }
  ;

/* Paths and molecules. */

molecule
  : step_path specification {
      $$ = drv.ok ? new FMolecule($1, $2, 0) : nullptr;
      release($1);
      release($2);
    }
  ;

path
  : step_path { $$ = $1; }
  | molecule { $$ = $1; }
  ;

step_path
  : primary { $$ = $1; }
  | path method_step {
      $$ = drv.ok ? new Reference($1, $2) : nullptr;
      release($1);
      release($2);
    }
  ;

aggregate
  : IDENTIFIER LEFT_BRACE VARIABLE LEFT_BRACKET group_variables RIGHT_BRACKET SEMICOLON literal_list RIGHT_BRACE {
      $$ = aggregateTerm(drv, $1, $3, $5, $8);
      delete $5;
    }
  | IDENTIFIER LEFT_BRACE VARIABLE SEMICOLON literal_list RIGHT_BRACE {
      $$ = aggregateTerm(drv, $1, $3, nullptr, $5);
    }
  ;

primary
  : id_term { $$ = $1; }
  | LEFT_PARENTHESIS path RIGHT_PARENTHESIS {
      if ($2) $2->enclInParant();
      $$ = $2;
    }
  ;

specification
  : isa_part method_block {
      $$ = nullptr;
      if (drv.ok) {
        $$ = new Specification($1, $2, nullptr);
        if ($2)
          for (MethListElement* element : *$2) release(element);
      } else {
        discardMethods($2);
      }
      release($1);
    }
  | isa_part {
      $$ = drv.ok ? new Specification($1, nullptr, nullptr) : nullptr;
      release($1);
    }
  | method_block {
      $$ = nullptr;
      if (drv.ok) {
        $$ = new Specification(nullptr, $1, nullptr);
        if ($1)
          for (MethListElement* element : *$1) release(element);
      } else {
        discardMethods($1);
      }
    }
  ;

isa_part
  : COLON primary {
      $$ = drv.ok ? new IsaSpec(InheritanceType($1), $2) : nullptr;
      release($2);
    }
  ;

method_block
  : LEFT_BRACKET RIGHT_BRACKET { $$ = nullptr; }
  | LEFT_BRACKET method_spec_list RIGHT_BRACKET { $$ = $2; }
  ;

method_step
  : DOT method_application {
      $$ = drv.ok ? new MethRef($2, ArrowType($1)) : nullptr;
      release($2);
    }
  ;

method_spec_list
  : spec_application method_result {
      $$ = nullptr;
      if (drv.ok) {
        $$ = new leda_list<MethListElement*>();
        $$->append(new MethListElement($1, $2));
      }
      release($1);
      release($2);
    }
  | method_spec_list SEMICOLON spec_application method_result {
      yyerrok;
      if (drv.ok && $1) $1->append(new MethListElement($3, $4));
      release($3);
      release($4);
      $$ = $1;
    }
  | error {
      failWith(drv, "invalid specification");
      $$ = nullptr;
    }
  | method_spec_list error {
      failWith(drv, "invalid expression after specification");
      discardMethods($1);
      $$ = nullptr;
    }
  | method_spec_list error spec_application method_result {
      yyerrok;
      failWith(drv, "semicolon between specifications missing");
      discardMethods($1);
      release($3);
      release($4);
      $$ = nullptr;
    }
  | method_spec_list SEMICOLON error {
      failWith(drv, "specification after semicolon expected");
      discardMethods($1);
      $$ = nullptr;
    }
  ;

/* A method of a specification; "@" before it names an attribute, as a saved
   document writes its attributes. */
spec_application
  : method_application { $$ = $1; }
  | AT primary {
      $$ = drv.ok ? new MethAppl($2, nullptr, AttributeAxis) : nullptr;
      release($2);
    }
  ;

method_application
  : primary {
      $$ = drv.ok ? new MethAppl($1, nullptr, NoAxis) : nullptr;
      release($1);
    }
  | primary AT argument_list {
      $$ = nullptr;
      if (drv.ok) {
        $$ = new MethAppl($1, $3, NoAxis);
        releaseElements($3);
      } else {
        nodes::releaseList($3);
      }
      release($1);
    }
  ;

method_result
  : METH_ARROW_1 path {
      $$ = drv.ok ? new SMethResult(ArrowType($1), $2) : nullptr;
      release($2);
    }
  | METH_ARROW_2 set_result {
      $$ = nullptr;
      if (drv.ok) {
        $$ = new MMethResult(ArrowType($1), $2);
        releaseElements($2);
      } else {
        nodes::releaseList($2);
      }
    }
  | METH_ARROW_3 signature_result {
      $$ = nullptr;
      if (drv.ok) {
        $$ = new MMethResult(ArrowType($1), $2);
        releaseElements($2);
      } else {
        nodes::releaseList($2);
      }
    }
  ;

set_result
  : path { $$ = drv.ok ? listOf($1) : (release($1), nullptr); }
  | LEFT_BRACE RIGHT_BRACE { $$ = nullptr; }
  | LEFT_BRACE path_list RIGHT_BRACE { $$ = $2; }
  ;

signature_result
  : path { $$ = drv.ok ? listOf($1) : (release($1), nullptr); }
  | argument_list { $$ = $1; }  /* "(" ")" is the empty argument list: no types */
  ;

argument_list
  : LEFT_PARENTHESIS path_list RIGHT_PARENTHESIS { $$ = $2; }
  | LEFT_PARENTHESIS RIGHT_PARENTHESIS { $$ = nullptr; }
  ;

path_list
  : path { $$ = drv.ok ? listOf($1) : (release($1), nullptr); }
  | path_list COMMA path {
      yyerrok;
      if (drv.ok && $1)
        $1->append($3);
      else
        release($3);
      $$ = $1;
    }
  | error {
      failWith(drv, "incomplete path expression");
      $$ = nullptr;
    }
  | path_list error {
      failWith(drv, "incomplete path expression");
      nodes::releaseList($1);
      $$ = nullptr;
    }
  | path_list error atom {
      yyerrok;
      failWith(drv, "comma between paths missing");
      nodes::releaseList($1);
      release($3);
      $$ = nullptr;
    }
  | path_list COMMA error {
      failWith(drv, "path after comma expected");
      nodes::releaseList($1);
      $$ = nullptr;
    }
  ;

/* Identifier terms and lists. */

id_term
  : function_term {
      $$ = nullptr;
      if (drv.ok) {
        std::string name = $1->giveIdentifier();
        leda_list<Path*>* arguments = takeArguments($1);
        int count = arguments ? arguments->length() : 0;
        $$ = new FunctionTerm(drv.symTab->getFSymbol(name, InternalName::InternalType(1), count), arguments);
        releaseElements(arguments);
      } else {
        discardCarrier($1);
      }
    }
  | VARIABLE {
      $$ = drv.ok ? new FVar(drv.giveRuleVars()->getFSymbol($1, InternalName::InternalType(5), 0)) : nullptr;
    }
  | CHAR_STRING {
      $$ = nullptr;
      if (drv.ok)
        $$ = new FunctionTerm(drv.symTab->getFSymbol(stringConstantName($1), InternalName::InternalType(2), 0),
                              nullptr);
    }
  | INTEGER {
      $$ = nullptr;
      if (drv.ok)
        $$ = new FunctionTerm(integerLiteralSymbol(drv.symTab, $1), nullptr);
    }
  | FLOAT {
      $$ = drv.ok ? new FunctionTerm(drv.symTab->getFSymbol($1, InternalName::InternalType(4), 0), nullptr) : nullptr;
    }
  | LEFT_BRACKET list_rest { $$ = $2; }
  ;

group_variables
  : VARIABLE {
      $$ = new leda_list<FSymbol>();
      if (drv.ok) $$->append(drv.giveRuleVars()->getFSymbol($1, InternalName::InternalType(5), 0));
    }
  | group_variables COMMA VARIABLE {
      if (drv.ok) $1->append(drv.giveRuleVars()->getFSymbol($3, InternalName::InternalType(5), 0));
      $$ = $1;
    }
  ;

predicate
  : fct_or_pred { $$ = $1; }
  ;

function_term
  : fct_or_pred { $$ = $1; }
  ;

fct_or_pred
  : IDENTIFIER {
      $$ = new FctOrPred($1, nullptr);
    }
  | IDENTIFIER argument_list {
      // text() is the text nodes' method of documents, as in the default
      // syntax, so that a saved document reads back; any other name with
      // empty parentheses is the name alone.
      $$ = !$2 && std::strcmp($1, "text") == 0 ? new FctOrPred(std::string("text()"), nullptr)
                                               : new FctOrPred($1, $2);
      releaseElements($2);
    }
  ;

list_rest
  : RIGHT_BRACKET { $$ = drv.ok ? listEnd(drv) : nullptr; }
  | list_elements RIGHT_BRACKET { $$ = listTerm(drv, $1, drv.ok ? listEnd(drv) : nullptr); }
  | list_elements COMMA RIGHT_BRACKET { $$ = listTerm(drv, $1, drv.ok ? listEnd(drv) : nullptr); }
  | list_elements VBAR id_term RIGHT_BRACKET { $$ = listTerm(drv, $1, $3); }
  ;

/* Left-recursive, so that a list of any length keeps the parser's stacks flat. */
list_elements
  : id_term { $$ = drv.ok ? listOf($1) : (release($1), nullptr); }
  | list_elements COMMA id_term {
      if (drv.ok && $1)
        $1->append($3);
      else
        release($3);
      $$ = $1;
    }
  ;

%%

namespace {

static_assert(int(FL_END_OF_RULE) == int(InternalFLogicParser::END_OF_RULE) &&
                  int(FL_ILLEGAL_CHAR) == int(InternalFLogicParser::ILLEGAL_CHAR) &&
                  int(FL_MULTBINOP) == int(InternalFLogicParser::MULTBINOP),
              "the driver's token numbers are the grammar's");

int yylex(FLOGICSTYPE* value, InternalFLogicParser& drv) {
  int token = drv.yylex();
  switch (token) {
    case FL_COLON:
    case FL_DOT:
    case FL_METH_ARROW_1:
    case FL_METH_ARROW_2:
    case FL_METH_ARROW_3:
      value->code = drv.yylval.code;
      break;
    default:
      value->text = drv.yylval.text;
  }
  return token;
}

}  // namespace

#undef yyparse

namespace tarno {

int InternalFLogicParser::yyparse(FRule*& rule) { return flogicparse(*this, rule); }

}  // namespace tarno
