/* Grammar of DTDs: element, attribute-list, subclass and comment declarations
   and processing instructions. Document-type, entity and notation
   declarations and marked sections are not part of the language: meeting one
   ends the parse as a failure, so nothing is ever read but the named file.
   There is no error recovery: the first token the grammar does not expect
   ends the parse, and whatever the parse had built is released. */

%require "3.8"
%define api.prefix {dtd}
%define api.pure full
%define api.token.prefix {DTD_}
%parse-param {tarno::InternalDTDParser& driver} {tarno::InternalDTD*& result}
%lex-param {tarno::InternalDTDParser& driver}
%expect 0

%code top {
// The driver and the scanner come before the generator renames yylex,
// yyerror and yyparse, so their members keep their names.
#include "xml/dtd/DTDScanner.h"
#include "xml/dtd/InternalDTDParser.h"
}

%code requires {
#include <string>

#include "platform/Containers.h"

namespace tarno {
class InternalDTDParser;
class InternalDTD;
class DTDElemSpec;
class DTDPropSpec;
class DTDPropSpecList;
}
}

%union {
  char* text;
  tarno::leda_list<std::string>* names;
  tarno::DTDPropSpec* spec;
  tarno::DTDPropSpecList* specs;
  tarno::DTDElemSpec* elem;
  tarno::InternalDTD* dtd;
}

%code {
#include "runtime/MemoryManager.h"
#include "xml/dtd/DTDElemSpec.h"
#include "xml/dtd/DTDPropSpec.h"
#include "xml/dtd/DTDPropSpecList.h"
#include "xml/dtd/InternalDTD.h"

using namespace tarno;

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

#undef yylex
#undef yyerror

namespace {

int yylex(DTDSTYPE* value, InternalDTDParser& driver) {
  int token = driver.yylex();
  value->text = driver.takeText();
  return token;
}

void yyerror(InternalDTDParser& driver, InternalDTD*&, const char* reason) { driver.yyerror(reason); }

void release(ManagedObject* object) { MemoryManager::release(object); }

// Takes over a token text.
std::string takeText(char* text) {
  std::string taken(text);
  delete[] text;
  return taken;
}

// A literal's text without its two quotes.
std::string unquote(char* text) {
  std::string quoted = takeText(text);
  return quoted.substr(1, quoted.size() - 2);
}

DTDPropSpecList* listOf(DTDPropSpec* spec) {
  auto* list = new DTDPropSpecList();
  list->append(spec);
  return list;
}

// A model group's content kind: "pcdata" or "mixed" with #PCDATA, else "elements".
const char* contentKind(const DTDPropSpecList* list) {
  if (!list->find("PCDATA")) return "elements";
  return list->getList()->size() > 1 ? "mixed" : "pcdata";
}

DTDPropSpec* defaultOf(const char* kind, std::string value) {
  auto* spec = new DTDPropSpec();
  spec->setInhType(kind);
  spec->setDefault(std::move(value));
  return spec;
}

DTDPropSpec* minimumOf(int min) {
  auto* spec = new DTDPropSpec();
  spec->setMinCard(min);
  return spec;
}

// An attribute's spec from its declared value and its default: the default's
// kind and value, and its minimum unless the declared value fixed it at 1.
DTDPropSpec* completeAttribute(char* name, DTDPropSpec* declared, DTDPropSpec* given) {
  declared->setName(takeText(name));
  declared->setInhType(given->getInhType());
  declared->setDefault(given->getDefault());
  if (declared->getMinCard() != 1) declared->setMinCard(given->getMinCard());
  release(given);
  return declared;
}

DTDPropSpec* enumerationOf(leda_list<std::string>* names) {
  auto* spec = new DTDPropSpec(1, 1, "enum");
  for (const std::string& name : *names) spec->appendValue(name);
  delete names;
  return spec;
}

leda_list<std::string>* namesOf(char* first) {
  auto* names = new leda_list<std::string>();
  names->append(takeText(first));
  return names;
}

leda_list<std::string>* addName(leda_list<std::string>* names, char* name) {
  names->append(takeText(name));
  return names;
}

}  // namespace
}

%token MDC GRPO GRPC DSO DSC COM PIO PIC VI PEROSPACE
%token MDELEMENT MDDOCTYPE MDOCOM MDOMDC MDATTLIST MDSUBCLASS MDENTITY MDNOTATION
%token AND OR SEQ OPT PLUS REP MINUS OH GRPOPT GRPREP GRPPLUS PLUSGRP MINUSGRP
%token KWCDATA KWRCDATA KWEMPTY KWANY RNIPCDATA KWSYSTEM KWPUBLIC RNINOTATION
%token KWENTITY KWENTITIES KWID KWIDREF KWIDREFS KWNAME KWNAMES KWNMTOKEN KWNMTOKENS
%token KWNUMBER KWNUMBERS KWNUTOKEN KWNUTOKENS KWNOTATION KWSDATA KWPI KWSTAG KWETAG
%token KWMS KWMD KWNDATA KWSUBDOC RNIFIXED RNIREQUIRED RNICURRENT RNICONREF RNIIMPLIED
%token RNIDEFAULT
%token <text> NAME LITERAL STRING
%token NUMBER NUMTOK

%type <dtd> declarations
%type <elem> element_decl content_decl attlist_decl subclass_decl
%type <text> element_type assoc_element
%type <names> name_group name_seq name_or name_and enum_names
%type <specs> model_group content_tokens seq_tokens or_tokens and_tokens content_token attdefs
%type <spec> occurrence declared_value default_value attdef

%destructor { delete[] $$; } <text>
%destructor { delete $$; } <names>
%destructor { release($$); } <spec> <specs> <elem> <dtd>

%%

dtd
  : declarations { driver.mergeDeclarations($1); result = $1; }
  ;

declarations
  : %empty { $$ = new InternalDTD(); }
  | declarations element_decl { $$ = $1; if ($2) $$->appendElementSpec($2); }
  | declarations attlist_decl { $$ = $1; if ($2) $$->appendAttributeList($2); }
  | declarations subclass_decl { $$ = $1; if ($2) $$->appendSubclassSpec($2); }
  | declarations comment_decl { $$ = $1; }
  | declarations pi { $$ = $1; }
  ;

comment_decl
  : MDOCOM STRING COM more_comments MDC { delete[] $2; }
  | MDOMDC
  ;

more_comments
  : %empty
  | more_comments COM STRING COM { delete[] $3; }
  ;

pi
  : PIO STRING PIC { delete[] $2; }
  ;

element_decl
  : MDELEMENT element_type omission content_decl MDC {
      $$ = $4;
      if ($2) {
        $$->setName(takeText($2));
      } else {
        release($$);
        $$ = nullptr;
      }
    }
  ;

element_type
  : NAME { $$ = $1; }
  | GRPO name_group GRPC { delete $2; driver.reportNameGroup(); $$ = nullptr; }
  ;

omission
  : %empty
  | omit omit
  ;

omit
  : MINUS
  | OH
  ;

content_decl
  : KWCDATA { $$ = new DTDElemSpec("", "pcdata", nullptr, nullptr); }
  | KWRCDATA { $$ = new DTDElemSpec("", "pcdata", nullptr, nullptr); }
  | KWEMPTY { $$ = new DTDElemSpec("", "empty", nullptr, nullptr); }
  | KWANY exceptions { $$ = new DTDElemSpec("", "any", nullptr, nullptr); }
  | model_group exceptions { $$ = new DTDElemSpec("", contentKind($1), nullptr, $1); }
  ;

model_group
  : GRPO content_tokens GRPC { $$ = $2; }
  | GRPO content_tokens GRPOPT { $$ = $2; $$->setMinCard(0); }
  | GRPO content_tokens GRPREP { $$ = $2; $$->setMinCard(0); $$->setMaxCard(DTDPropSpec::unbounded); }
  | GRPO content_tokens GRPPLUS { $$ = $2; $$->setMaxCard(DTDPropSpec::unbounded); }
  ;

content_tokens
  : content_token
  | seq_tokens
  | or_tokens
  | and_tokens
  ;

seq_tokens
  : content_token SEQ content_token { $$ = $1; $$->mergeAND($3); }
  | seq_tokens SEQ content_token { $$ = $1; $$->mergeAND($3); }
  ;

or_tokens
  : content_token OR content_token { $$ = $1; $$->mergeOR($3); }
  | or_tokens OR content_token { $$ = $1; $$->mergeOR($3); }
  ;

and_tokens
  : content_token AND content_token { $$ = $1; $$->mergeAND($3); }
  | and_tokens AND content_token { $$ = $1; $$->mergeAND($3); }
  ;

content_token
  : RNIPCDATA { $$ = listOf(new DTDPropSpec("PCDATA", 0, 1)); }
  | NAME occurrence { $2->setName(takeText($1)); $$ = listOf($2); }
  | model_group
  ;

occurrence
  : %empty { $$ = new DTDPropSpec("", 1, 1); }
  | OPT { $$ = new DTDPropSpec("", 0, 1); }
  | PLUS { $$ = new DTDPropSpec("", 1, DTDPropSpec::unbounded); }
  | REP { $$ = new DTDPropSpec("", 0, DTDPropSpec::unbounded); }
  ;

exceptions
  : %empty
  | MINUSGRP name_group GRPC { delete $2; }
  | PLUSGRP name_group GRPC { delete $2; }
  | MINUSGRP name_group GRPC PLUSGRP name_group GRPC { delete $2; delete $5; }
  ;

attlist_decl
  : MDATTLIST assoc_element attdefs MDC {
      if ($2) {
        $$ = new DTDElemSpec(takeText($2), "", $3, nullptr);
      } else {
        release($3);
        $$ = nullptr;
      }
    }
  ;

assoc_element
  : element_type
  | RNINOTATION NAME { delete[] $2; $$ = new char[1](); }
  | RNINOTATION GRPO name_group GRPC { delete $3; $$ = new char[1](); }
  ;

/* The last definition comes first. */
attdefs
  : attdef { $$ = new DTDPropSpecList(); $$->append($1); }
  | attdefs attdef { $$ = $1; $$->prepend($2); }
  ;

attdef
  : NAME declared_value default_value { $$ = completeAttribute($1, $2, $3); }
  ;

declared_value
  : KWCDATA { $$ = new DTDPropSpec(1, 1, "cdata"); }
  | KWID { $$ = new DTDPropSpec(1, 1, "id"); }
  | KWIDREF { $$ = new DTDPropSpec(0, 1, "ref"); }
  | KWIDREFS { $$ = new DTDPropSpec(0, DTDPropSpec::unbounded, "ref"); }
  | KWNMTOKEN { $$ = new DTDPropSpec(0, 1, "token"); }
  | KWNMTOKENS { $$ = new DTDPropSpec(0, DTDPropSpec::unbounded, "token"); }
  | GRPO enum_names GRPC { $$ = enumerationOf($2); }
  | single_token { $$ = new DTDPropSpec(0, 1, "token"); }
  | token_list { $$ = new DTDPropSpec(0, DTDPropSpec::unbounded, "token"); }
  | KWNOTATION GRPO name_group GRPC { $$ = enumerationOf($3); }
  ;

single_token
  : KWENTITY
  | KWNAME
  | KWNUMBER
  | KWNUTOKEN
  ;

token_list
  : KWENTITIES
  | KWNAMES
  | KWNUMBERS
  | KWNUTOKENS
  ;

enum_names
  : NAME OR NAME { $$ = addName(namesOf($1), $3); }
  | enum_names OR NAME { $$ = addName($1, $3); }
  ;

default_value
  : LITERAL { $$ = defaultOf("default", unquote($1)); }
  | NAME { $$ = defaultOf("default", takeText($1)); }
  | RNIFIXED LITERAL { $$ = defaultOf("fixed", unquote($2)); }
  | RNIFIXED NAME { $$ = defaultOf("fixed", takeText($2)); }
  | RNIREQUIRED { $$ = minimumOf(1); }
  | RNIIMPLIED { $$ = minimumOf(0); }
  | RNICURRENT { $$ = minimumOf(0); }
  | RNICONREF { $$ = minimumOf(0); }
  ;

subclass_decl
  : MDSUBCLASS element_type element_type MDC {
      if ($2 && $3) {
        $$ = new DTDElemSpec(takeText($3), "", nullptr, nullptr);
        $$->addSubclass(takeText($2));
      } else {
        delete[] $2;
        delete[] $3;
        $$ = nullptr;
      }
    }
  ;

name_group
  : NAME { $$ = namesOf($1); }
  | name_seq
  | name_or
  | name_and
  ;

name_seq
  : NAME SEQ NAME { $$ = addName(namesOf($1), $3); }
  | name_seq SEQ NAME { $$ = addName($1, $3); }
  ;

name_or
  : NAME OR NAME { $$ = addName(namesOf($1), $3); }
  | name_or OR NAME { $$ = addName($1, $3); }
  ;

name_and
  : NAME AND NAME { $$ = addName(namesOf($1), $3); }
  | name_and AND NAME { $$ = addName($1, $3); }
  ;

%%
