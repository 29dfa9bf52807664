/* Grammar of the Wexa syntax: F-Logic statements extended with XPath-like
   paths. One call of the generated parser reads one statement up to its
   terminating dot and builds its FRule; the actions only assemble nodes, the
   driver (InternalWexaParser) owns the per-statement state and the messages. */

%require "3.8"
%define api.prefix {wexa}
%define api.pure full
%define api.token.prefix {WEXA_}
%parse-param {tarno::InternalWexaParser& driver} {tarno::FRule*& result}
%lex-param {tarno::InternalWexaParser& driver}

/* The grammar's conflicts are settled by the generator's defaults on purpose:
   a shift wins over a reduction and the earlier rule wins between two
   reductions, so the order of the rules in this file is significant.
   %glr-parser is declared only so that the generator accepts a pinned count
   of reduce/reduce conflicts; the skeleton stays the deterministic LALR(1)
   one, and its tables make the same choices as without the declaration. */
%glr-parser
%skeleton "yacc.c"
%expect 6
%expect-rr 45

%code requires {
#include "platform/Containers.h"

namespace tarno {
class InternalWexaParser;
class FRule;
class FTerm;
class FTermList;
class FLiteral;
class FLiteralList;
class PTerm;
class Path;
class IdTerm;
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
    int code;
    char* text;
    tarno::FRule* rule;
    tarno::FTermList* terms;
    tarno::FLiteralList* literals;
    tarno::FLiteral* literal;
    tarno::FTerm* term;
    tarno::PTerm* pterm;
    tarno::Path* path;
    tarno::IdTerm* idTerm;
    tarno::FunctionTerm* functionTerm;
    tarno::FMolecule* molecule;
    tarno::AggExpr* aggregate;
    tarno::Specification* specification;
    tarno::IsaSpec* isa;
    tarno::leda_list<tarno::MethListElement*>* methList;
    tarno::MethListElement* methSpec;
    tarno::MethRef* methRef;
    tarno::MethAppl* methAppl;
    tarno::MethResult* methResult;
    tarno::leda_list<tarno::Path*>* paths;
    tarno::leda_list<tarno::FSymbol>* symbols;
    tarno::FctOrPred* fctOrPred;
}

%code {
#include "language/parser/WexaGrammarActions.h"

using namespace tarno;

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

/* The driver's yylex and yyerror are reached through the actions' helpers:
   the generator renames every use of those two names. */
static int wexalex(WEXASTYPE* value, InternalWexaParser& driver)
{
    int token = WexaGrammarActions::nextToken(driver);
    switch (token) {
    case WEXA_SUBCL:
    case WEXA_METH_ARROW_1:
    case WEXA_METH_ARROW_2:
    case WEXA_METH_ARROW_3:
    case WEXA_AXIS:
        value->code = WexaGrammarActions::tokenCode(driver);
        break;
    default:
        value->text = WexaGrammarActions::tokenText(driver);
    }
    return token;
}

static void wexaerror(InternalWexaParser& driver, FRule*&, const char* message)
{
    WexaGrammarActions::syntaxError(driver, message);
}

#define OK (driver.ok)
using A = WexaGrammarActions;
}

/* Token numbers are fixed: the scanner returns them as constants of the
   driver class. */
%token END_OF_RULE 258
%token IMPL 259
%token QUERY 260
%token COMMA 261
%token SEMICOLON 262
%token AND 263
%token NOT 264
%token <code> SUBCL 265
%token COLON 266
%token DOUBLECOLON 267
%token AT 268
%token DOUBLESLASH 269
%token LEFT_PARENTHESIS 270
%token RIGHT_PARENTHESIS 271
%token LEFT_BRACKET 272
%token RIGHT_BRACKET 273
%token LEFT_BRACE 274
%token RIGHT_BRACE 275
%token VBAR 276
%token DOT 277
%token DOUBLEDOT 278
%token EXCL 279
%token DOUBLEEXCL 280
%token SLASH 281
%token <code> METH_ARROW_1 282
%token <code> METH_ARROW_2 283
%token <code> METH_ARROW_3 284
%token <code> AXIS 285
%token <text> SPEC_PRED 286
%token <text> IDENTIFIER 287
%token <text> VARIABLE 288
%token <text> CHAR_STRING 289
%token <text> INTEGER 290
%token <text> FLOAT 291
%token ILLEGAL_CHAR 292
%token <text> ADDBINOP 293
%token <text> MULTBINOP 294

%left ADDBINOP
%left MULTBINOP

%type <rule> clause
%type <terms> rule_head head_list
%type <literals> rule_body literal_list filter_block filter_term_list
%type <literal> literal filter_literal filter_term
%type <term> atom filter_atom
%type <pterm> name_atom predicate_atom xpath_predicate_atom filter_predicate_atom comparison filter_comparison
%type <path> arith_expr path_expr xpath_expr filter_expr
%type <molecule> molecule_atom molecule
%type <path> path step_path primary xpath_term object_xpath_term filter_path_term xpath object_xpath relative_xpath
%type <path> xpath_argument filter_argument step_name
%type <idTerm> name_test id_term result_value constant variable
%type <aggregate> aggregate
%type <specification> specification step_qualifier
%type <isa> isa_part
%type <methList> method_block method_spec_list
%type <methSpec> method_spec
%type <methRef> method_step xpath_step
%type <methAppl> method_application axis_step relative_start function_application
%type <methResult> method_result result_step
%type <paths> signature_result argument_list xpath_argument_list filter_argument_list path_list xpath_list filter_list
%type <paths> list_elements
%type <symbols> group_variables
%type <fctOrPred> fct_or_pred xpath_fct_or_pred filter_fct_or_pred
%type <text> name
%type <functionTerm> list_rest

/* What error recovery discards must not leak. */
%destructor { delete[] $$; } <text>
%destructor { A::discard($$); } <rule> <terms> <literals> <literal> <term> <pterm> <path> <idTerm> <functionTerm>
%destructor { A::discard($$); } <molecule> <aggregate> <specification> <isa> <methSpec> <methRef> <methAppl>
%destructor { A::discard($$); } <methResult> <methList> <paths> <symbols> <fctOrPred>

%start statement

%%

/* ---- statements, heads, bodies and literals ---- */

statement
    : clause END_OF_RULE
        { if (OK) { result = $1; YYACCEPT; }
          A::discard($1); result = nullptr; driver.ok = 1; YYABORT; }
    | %empty
        { result = nullptr; if (OK) YYACCEPT; driver.ok = 1; YYABORT; }
    ;

clause
    : rule_head                         { $$ = A::rule(driver, $1, nullptr); }
    | rule_head IMPL rule_body          { $$ = A::rule(driver, $1, $3); }
    | QUERY rule_body                   { $$ = A::rule(driver, nullptr, $2); }
    ;

rule_head
    : head_list                         { $$ = $1; }
    ;

head_list
    : atom                              { $$ = A::termList(driver, A::headTerm(driver, $1)); }
    | head_list COMMA atom              { yyerrok; $$ = A::append(driver, $1, A::headTerm(driver, $3)); }
    | error                             { $$ = A::fail(driver, "invalid rule head"); }
    | head_list error                   { A::discard($1); $$ = A::fail(driver, "invalid expression after rule head"); }
    | head_list error atom              { yyerrok; A::discard($1); A::discard($3);
                                          $$ = A::fail(driver, "comma between terms missing"); }
    | head_list COMMA error             { A::discard($1); $$ = A::fail(driver, "term after comma expected"); }
    ;

rule_body
    : literal_list                      { $$ = $1; }
    ;

literal_list
    : literal                           { $$ = A::literalList(driver, $1); }
    | literal_list COMMA literal        { yyerrok; $$ = A::append(driver, $1, $3); }
    | error                             { $$ = A::fail(driver, "invalid rule body"); }
    | literal_list error                { A::discard($1); $$ = A::fail(driver, "invalid expression after rule head"); }
    | literal_list error literal        { yyerrok; A::discard($1); A::discard($3);
                                          $$ = A::fail(driver, "comma between literals missing"); }
    | literal_list COMMA error          { A::discard($1); $$ = A::fail(driver, "literal after comma expected"); }
    ;

literal
    : atom                              { $$ = A::literal(driver, $1, false); }
    | NOT atom                          { $$ = A::literal(driver, $2, true); }
    ;

filter_literal
    : filter_atom                       { $$ = A::literal(driver, $1, false); }
    | NOT filter_atom                   { $$ = A::literal(driver, $2, true); }
    ;

atom
    : molecule_atom                     { $$ = $1; }
    | step_name                         { $$ = $1; }
    | xpath_term                        { $$ = $1; }
    | object_xpath_term                 { $$ = $1; }
    | name_atom                         { $$ = $1; }
    | predicate_atom                    { $$ = $1; }
    | xpath_predicate_atom              { $$ = $1; }
    | comparison                        { $$ = $1; }
    ;

filter_atom
    : xpath_term                        { $$ = $1; }
    | filter_path_term                  { $$ = $1; }
    | filter_predicate_atom             { $$ = $1; }
    | filter_comparison                 { $$ = $1; }
    ;

/* ---- predicates, comparisons and arithmetic ---- */

name_atom
    : name                              { $$ = A::namePredicate(driver, $1); }
    ;

predicate_atom
    : fct_or_pred                       { $$ = A::predicate(driver, $1, false); }
    ;

xpath_predicate_atom
    : xpath_fct_or_pred                 { $$ = A::predicate(driver, $1, false); }
    ;

filter_predicate_atom
    : filter_fct_or_pred                { $$ = A::predicate(driver, $1, true); }
    ;

comparison
    : arith_expr SPEC_PRED arith_expr   { $$ = A::comparison(driver, $1, $2, $3); }
    ;

filter_comparison
    : filter_expr SPEC_PRED filter_expr { $$ = A::comparison(driver, $1, $2, $3); }
    ;

arith_expr
    : arith_expr MULTBINOP arith_expr   { $$ = A::arithmetic(driver, $1, $2, $3); }
    | arith_expr ADDBINOP arith_expr    { $$ = A::arithmetic(driver, $1, $2, $3); }
    | path_expr                         { $$ = $1; }
    | xpath_expr                        { $$ = $1; }
    ;

path_expr
    : path                              { $$ = $1; }
    | LEFT_PARENTHESIS path_expr RIGHT_PARENTHESIS
                                        { $$ = A::parenthesised($2); }
    | aggregate                         { $$ = $1; }
    ;

xpath_expr
    : xpath_expr MULTBINOP xpath_expr   { $$ = A::arithmetic(driver, $1, $2, $3); }
    | xpath_expr ADDBINOP xpath_expr    { $$ = A::arithmetic(driver, $1, $2, $3); }
    | xpath_term                        { $$ = $1; }
    | object_xpath_term                 { $$ = $1; }
    | LEFT_PARENTHESIS xpath_expr RIGHT_PARENTHESIS
                                        { $$ = A::parenthesised($2); }
    | aggregate                         { $$ = $1; }
    ;

filter_expr
    : filter_expr MULTBINOP filter_expr { $$ = A::arithmetic(driver, $1, $2, $3); }
    | filter_expr ADDBINOP filter_expr  { $$ = A::arithmetic(driver, $1, $2, $3); }
    | xpath_term                        { $$ = $1; }
    | filter_path_term                  { $$ = $1; }
    | constant                          { $$ = $1; }
    | LEFT_PARENTHESIS filter_expr RIGHT_PARENTHESIS
                                        { $$ = A::parenthesised($2); }
    | aggregate                         { $$ = $1; }
    ;

/* ---- F-Logic paths and molecules ---- */

molecule_atom
    : molecule                          { $$ = $1; }
    | path method_step                  { $$ = A::stepMolecule(driver, $1, $2); }
    ;

molecule
    : step_path specification           { $$ = A::molecule(driver, $1, $2); }
    ;

path
    : step_path                         { $$ = $1; }
    ;

step_path
    : primary                           { $$ = $1; }
    | path method_step                  { $$ = A::reference(driver, $1, $2); }
    ;

/* ---- XPath-like paths ---- */

xpath_argument
    : xpath_term                        { $$ = $1; }
    | object_xpath_term                 { $$ = $1; }
    ;

filter_argument
    : xpath_term                        { $$ = $1; }
    | filter_path_term                  { $$ = $1; }
    | constant                          { $$ = $1; }
    ;

xpath_term
    : xpath                             { $$ = $1; }
    | xpath function_application        { $$ = A::applyFunction(driver, $1, $2, nullptr); }
    | xpath function_application result_step
                                        { $$ = A::applyFunction(driver, $1, $2, $3); }
    ;

object_xpath_term
    : object_xpath                      { $$ = $1; }
    | object_xpath function_application { $$ = A::applyFunction(driver, $1, $2, nullptr); }
    | object_xpath function_application result_step
                                        { $$ = A::applyFunction(driver, $1, $2, $3); }
    ;

filter_path_term
    : relative_xpath                    { $$ = $1; }
    | function_application result_step  { $$ = A::applyFunction(driver, A::selfTerm(driver), $1, $2); }
    | relative_xpath function_application
                                        { $$ = A::applyFunction(driver, $1, $2, nullptr); }
    | relative_xpath function_application result_step
                                        { $$ = A::applyFunction(driver, $1, $2, $3); }
    ;

xpath
    : DOUBLESLASH step_name             { $$ = A::rootPath(driver, $2); }
    | xpath xpath_step                  { $$ = A::wexaReference(driver, $1, $2); }
    | xpath step_qualifier              { $$ = A::wexaMolecule(driver, $1, $2); }
    | xpath result_step                 { $$ = A::withResult(driver, $1, $2); }
    ;

object_xpath
    : id_term                           { $$ = A::objectStart(driver, $1); }
    | object_xpath xpath_step           { $$ = A::wexaReference(driver, $1, $2); }
    | object_xpath step_qualifier       { $$ = A::wexaMolecule(driver, $1, $2); }
    | object_xpath result_step          { $$ = A::withResult(driver, $1, $2); }
    ;

relative_xpath
    : relative_start                    { $$ = A::relativePath(driver, $1); }
    | relative_xpath xpath_step         { $$ = A::wexaReference(driver, $1, $2); }
    | relative_xpath step_qualifier     { $$ = A::wexaMolecule(driver, $1, $2); }
    | relative_xpath result_step        { $$ = A::withResult(driver, $1, $2); }
    ;

/* ---- aggregates ---- */

aggregate
    : IDENTIFIER LEFT_BRACE VARIABLE LEFT_BRACKET group_variables RIGHT_BRACKET SEMICOLON literal_list RIGHT_BRACE
                                        { $$ = A::aggregate(driver, $1, $3, $5, $8); }
    | IDENTIFIER LEFT_BRACE VARIABLE SEMICOLON literal_list RIGHT_BRACE
                                        { $$ = A::aggregate(driver, $1, $3, nullptr, $5); }
    ;

/* ---- primaries, specifications and steps ---- */

primary
    : id_term                           { $$ = $1; }
    | LEFT_PARENTHESIS path RIGHT_PARENTHESIS
                                        { $$ = A::parenthesised($2); }
    ;

specification
    : isa_part method_block             { $$ = A::specification(driver, $1, $2, nullptr); }
    | isa_part                          { $$ = A::specification(driver, $1, nullptr, nullptr); }
    | method_block                      { $$ = A::specification(driver, nullptr, $1, nullptr); }
    ;

step_qualifier
    : isa_part filter_block             { $$ = A::specification(driver, $1, nullptr, $2); }
    | isa_part                          { $$ = A::specification(driver, $1, nullptr, nullptr); }
    | filter_block                      { $$ = A::specification(driver, nullptr, nullptr, $1); }
    ;

isa_part
    : SUBCL primary                     { $$ = A::isaPart(driver, $1, $2); }
    ;

method_block
    : LEFT_BRACKET RIGHT_BRACKET        { $$ = nullptr; }
    | LEFT_BRACKET method_spec_list RIGHT_BRACKET
                                        { $$ = $2; }
    ;

filter_block
    : LEFT_BRACKET RIGHT_BRACKET        { $$ = nullptr; }
    | LEFT_BRACKET filter_term_list RIGHT_BRACKET
                                        { $$ = $2; }
    ;

method_step
    : DOT method_application            { $$ = A::methRef(driver, $2, 0); }
    | DOUBLEDOT method_application      { $$ = A::methRef(driver, $2, 1); }
    | EXCL method_application           { $$ = A::methRef(driver, $2, 3); }
    | DOUBLEEXCL method_application     { $$ = A::methRef(driver, $2, 4); }
    ;

method_application
    : primary                           { $$ = A::methAppl(driver, $1, nullptr, 0); }
    | primary AT argument_list          { $$ = A::methAppl(driver, $1, $3, 0); }
    ;

axis_step
    : step_name                         { $$ = A::methAppl(driver, $1, nullptr, 1); }
    | AXIS DOUBLECOLON step_name        { $$ = A::methAppl(driver, $3, nullptr, $1); }
    | AT step_name                      { $$ = A::methAppl(driver, $2, nullptr, 6); }
    ;

xpath_step
    : SLASH axis_step                   { $$ = A::methRef(driver, $2, 1); }
    | DOUBLESLASH step_name             { $$ = A::methRef(driver, A::methAppl(driver, $2, nullptr, 2), 1); }
    ;

relative_start
    : axis_step                         { $$ = $1; }
    | DOT SLASH axis_step               { $$ = $3; }
    | DOT DOUBLESLASH step_name         { $$ = A::methAppl(driver, $3, nullptr, 2); }
    ;

function_application
    : EXCL step_name LEFT_PARENTHESIS RIGHT_PARENTHESIS
                                        { $$ = A::methAppl(driver, $2, nullptr, 8); }
    ;

method_spec
    : method_application method_result  { $$ = A::methListElement(driver, $1, $2); }
    ;

filter_term
    : filter_literal                    { $$ = $1; }
    ;

method_spec_list
    : method_spec                       { $$ = A::methList(driver, $1); }
    | method_spec_list SEMICOLON method_spec
                                        { yyerrok; $$ = A::append(driver, $1, $3); }
    | error                             { $$ = A::fail(driver, "invalid specification"); }
    | method_spec_list error            { A::discard($1); $$ = A::fail(driver, "invalid expression after specification"); }
    | method_spec_list error method_spec
                                        { yyerrok; A::discard($1); A::discard($3);
                                          $$ = A::fail(driver, "semicolon between specifications missing"); }
    | method_spec_list SEMICOLON error  { A::discard($1); $$ = A::fail(driver, "specification after semicolon expected"); }
    ;

filter_term_list
    : filter_term                       { $$ = A::literalList(driver, $1); }
    | filter_term_list AND filter_term  { yyerrok; $$ = A::append(driver, $1, $3); }
    | error                             { $$ = A::fail(driver, "invalid specification"); }
    | filter_term_list error            { A::discard($1); $$ = A::fail(driver, "invalid expression after filter term"); }
    | filter_term_list error filter_term
                                        { yyerrok; A::discard($1); A::discard($3);
                                          $$ = A::fail(driver, "'and' between filter terms missing"); }
    | filter_term_list AND error        { A::discard($1); $$ = A::fail(driver, "filter term after 'and' expected"); }
    ;

method_result
    : METH_ARROW_3 signature_result     { $$ = A::setResult(driver, $1, $2); }
    ;

result_step
    : METH_ARROW_2 result_value         { $$ = A::singleResult(driver, $1, $2); }
    ;

signature_result
    : path                              { $$ = A::pathList(driver, $1); }
    | LEFT_PARENTHESIS RIGHT_PARENTHESIS
                                        { $$ = nullptr; }
    | argument_list                     { $$ = $1; }
    ;

/* ---- identifier terms, names and constants ---- */

id_term
    : name                              { $$ = A::nameTerm(driver, $1); }
    | fct_or_pred                       { $$ = A::functionTerm(driver, $1); }
    | variable                          { $$ = $1; }
    | CHAR_STRING                       { $$ = A::constant(driver, $1, 2); }
    | INTEGER                           { $$ = A::constant(driver, $1, 3); }
    | FLOAT                             { $$ = A::constant(driver, $1, 4); }
    | LEFT_BRACKET list_rest            { $$ = $2; }
    ;

step_name
    : name_test COLON name_test         { $$ = A::qualifiedName(driver, $1, $3); }
    | name_test                         { $$ = $1; }
    ;

name_test
    : name LEFT_PARENTHESIS RIGHT_PARENTHESIS
                                        { $$ = A::nodeTest(driver, $1); }
    | name                              { $$ = A::nameTerm(driver, $1); }
    | variable                          { $$ = $1; }
    ;

result_value
    : name                              { $$ = A::nameTerm(driver, $1); }
    | variable                          { $$ = $1; }
    | CHAR_STRING                       { $$ = A::constant(driver, $1, 2); }
    | INTEGER                           { $$ = A::constant(driver, $1, 3); }
    | FLOAT                             { $$ = A::constant(driver, $1, 4); }
    ;

constant
    : CHAR_STRING                       { $$ = A::constant(driver, $1, 2); }
    | INTEGER                           { $$ = A::constant(driver, $1, 3); }
    | FLOAT                             { $$ = A::constant(driver, $1, 4); }
    ;

variable
    : VARIABLE                          { $$ = A::variable(driver, $1); }
    ;

/* ---- argument lists ---- */

argument_list
    : LEFT_PARENTHESIS path_list RIGHT_PARENTHESIS
                                        { $$ = $2; }
    ;

xpath_argument_list
    : LEFT_PARENTHESIS xpath_list RIGHT_PARENTHESIS
                                        { $$ = $2; }
    ;

filter_argument_list
    : LEFT_PARENTHESIS filter_list RIGHT_PARENTHESIS
                                        { $$ = $2; }
    ;

path_list
    : path                              { $$ = A::pathList(driver, $1); }
    | path_list COMMA path              { yyerrok; $$ = A::append(driver, $1, $3); }
    | error                             { $$ = A::fail(driver, "incomplete flogic path expression"); }
    | path_list error                   { A::discard($1); $$ = A::fail(driver, "incomplete flogic path expression"); }
    | path_list error atom              { yyerrok; A::discard($1); A::discard($3);
                                          $$ = A::fail(driver, "comma between paths missing"); }
    | path_list COMMA error             { A::discard($1); $$ = A::fail(driver, "flogic path after comma expected"); }
    ;

xpath_list
    : xpath_argument                    { $$ = A::pathList(driver, $1); }
    | xpath_list COMMA xpath_argument   { yyerrok; $$ = A::append(driver, $1, $3); }
    /* No "error" alternative: an error right after "(" always starts an
       F-Logic path list. */
    | xpath_list error                  { A::discard($1); $$ = A::fail(driver, "incomplete xpath expression"); }
    | xpath_list error atom             { yyerrok; A::discard($1); A::discard($3);
                                          $$ = A::fail(driver, "comma between xpaths missing"); }
    | xpath_list COMMA error            { A::discard($1); $$ = A::fail(driver, "xpath after comma expected"); }
    ;

filter_list
    : filter_argument                   { $$ = A::pathList(driver, $1); }
    | filter_list COMMA filter_argument { yyerrok; $$ = A::append(driver, $1, $3); }
    | error                             { $$ = A::fail(driver, "incomplete xpath expression"); }
    | filter_list error                 { A::discard($1); $$ = A::fail(driver, "incomplete xpath expression"); }
    | filter_list error atom            { yyerrok; A::discard($1); A::discard($3);
                                          $$ = A::fail(driver, "comma between xpaths missing"); }
    | filter_list COMMA error           { A::discard($1); $$ = A::fail(driver, "xpath after comma expected"); }
    ;

group_variables
    : VARIABLE                          { $$ = A::groupVariables(driver, nullptr, $1); }
    | group_variables COMMA VARIABLE    { $$ = A::groupVariables(driver, $1, $3); }
    ;

fct_or_pred
    : name argument_list                { $$ = A::fctOrPred(driver, $1, $2); }
    ;

xpath_fct_or_pred
    : name xpath_argument_list          { $$ = A::fctOrPred(driver, $1, $2); }
    ;

filter_fct_or_pred
    : name filter_argument_list         { $$ = A::fctOrPred(driver, $1, $2); }
    ;

name
    : IDENTIFIER                        { $$ = $1; }
    | AXIS                              { $$ = A::axisName($1); }
    ;

/* ---- lists ---- */

list_rest
    : RIGHT_BRACKET                     { $$ = A::nilTerm(driver); }
    | list_elements RIGHT_BRACKET       { $$ = A::listTerm(driver, $1, A::nilTerm(driver)); }
    | list_elements COMMA RIGHT_BRACKET { $$ = A::listTerm(driver, $1, A::nilTerm(driver)); }
    | list_elements VBAR id_term RIGHT_BRACKET
                                        { $$ = A::listTerm(driver, $1, $3); }
    ;

/* Left-recursive, so that a list of any length keeps the parser's stacks flat. */
list_elements
    : id_term                           { $$ = A::pathList(driver, $1); }
    | list_elements COMMA id_term       { $$ = A::append(driver, $1, $3); }
    ;

%%
