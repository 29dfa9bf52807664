// The building blocks of the Wexa grammar's actions. Each one takes over the
// references of the values it consumes: it builds its node only while the
// statement is still good (the driver's ok flag) and otherwise releases its
// inputs and yields null, so a failed statement builds nothing and leaks
// nothing.
#pragma once

#include <cstddef>

#include "language/AggExpr.h"
#include "language/ArithmeticExpr.h"
#include "language/FLiteral.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FRule.h"
#include "language/vocabulary/FSymbol.h"
#include "language/FTermList.h"
#include "language/FctOrPred.h"
#include "language/FunctionTerm.h"
#include "language/IdTerm.h"
#include "language/parser/InternalWexaParser.h"
#include "language/IsaSpec.h"
#include "language/MethAppl.h"
#include "language/MethListElement.h"
#include "language/MethRef.h"
#include "language/MethResult.h"
#include "language/PTerm.h"
#include "language/Path.h"
#include "language/Specification.h"
#include "platform/Containers.h"

namespace tarno {

struct WexaGrammarActions {
  using Driver = InternalWexaParser;
  using PathList = leda_list<Path*>;
  using MethList = leda_list<MethListElement*>;
  using SymbolList = leda_list<FSymbol>;

  // The scanner side: the next token with its code or text, and the
  // composition of a syntax error's message prefix.
  static int nextToken(Driver& driver) { return driver.yylex(); }
  static int tokenCode(Driver& driver) { return static_cast<int>(driver.yylval.code); }
  static char* tokenText(Driver& driver) { return driver.yylval.text; }
  static void syntaxError(Driver& driver, const char* message) { driver.yyerror(message); }

  // Statements, heads and bodies.
  static FRule* rule(Driver&, FTermList* head, FLiteralList* body);
  static FTermList* termList(Driver&, FTerm* first);
  static FTermList* append(Driver&, FTermList* list, FTerm* term);
  static FLiteralList* literalList(Driver&, FLiteral* first);
  static FLiteralList* append(Driver&, FLiteralList* list, FLiteral* literal);
  static FTerm* headTerm(Driver&, FTerm* term);
  static FLiteral* literal(Driver&, FTerm* body, bool negated);
  // An error action: fails the statement and reports the reason once.
  static std::nullptr_t fail(Driver&, const char* reason);

  // Predicates, comparisons, arithmetic and aggregates.
  static PTerm* namePredicate(Driver&, char* name);
  static PTerm* predicate(Driver&, FctOrPred* carrier, bool inFilter);
  static PTerm* comparison(Driver&, Path* left, char* op, Path* right);
  static Path* arithmetic(Driver&, Path* left, char* op, Path* right);
  static Path* parenthesised(Path* path);
  static AggExpr* aggregate(Driver&, char* op, char* variable, SymbolList* groups, FLiteralList* body);
  static SymbolList* groupVariables(Driver&, SymbolList* list, char* variable);

  // F-Logic paths and molecules.
  static FMolecule* stepMolecule(Driver&, Path* host, MethRef* step);
  static FMolecule* molecule(Driver&, Path* host, Specification* spec);
  static Path* reference(Driver&, Path* host, MethRef* step);

  // XPath-like paths.
  static Path* selfTerm(Driver&);
  static Path* rootPath(Driver&, Path* stepName);
  static Path* objectStart(Driver&, IdTerm* term);
  static Path* relativePath(Driver&, MethAppl* start);
  static Path* wexaReference(Driver&, Path* host, MethRef* step);
  static Path* wexaMolecule(Driver&, Path* host, Specification* qualifier);
  static Path* withResult(Driver&, Path* path, MethResult* result);
  static Path* applyFunction(Driver&, Path* host, MethAppl* function, MethResult* result);
  static Path* qualifiedName(Driver&, IdTerm* prefix, IdTerm* local);

  // Intermediates of steps and specifications.
  static Specification* specification(Driver&, IsaSpec* isa, MethList* methods, FLiteralList* filter);
  static IsaSpec* isaPart(Driver&, int code, Path* superclass);
  static MethRef* methRef(Driver&, MethAppl* application, int arrow);
  static MethAppl* methAppl(Driver&, Path* method, PathList* arguments, int axis);
  static MethListElement* methListElement(Driver&, MethAppl* method, MethResult* result);
  static MethList* methList(Driver&, MethListElement* first);
  static MethList* append(Driver&, MethList* list, MethListElement* element);
  static MethResult* setResult(Driver&, int code, PathList* results);
  static MethResult* singleResult(Driver&, int code, IdTerm* value);

  // Identifier terms, names, lists and argument lists.
  static IdTerm* nameTerm(Driver&, char* name);
  static IdTerm* nodeTest(Driver&, char* name);
  static IdTerm* functionTerm(Driver&, FctOrPred* carrier);
  static IdTerm* constant(Driver&, char* text, int type);
  static IdTerm* variable(Driver&, char* name);
  static FctOrPred* fctOrPred(Driver&, char* name, PathList* arguments);
  static char* axisName(int code);
  static FunctionTerm* nilTerm(Driver&);
  static FunctionTerm* consTerm(Driver&, Path* head, Path* tail);
  // The list of the elements ending in tail: "cons" cells built from the last
  // element back, without recursion. Takes over the elements and tail.
  static FunctionTerm* listTerm(Driver&, PathList* elements, Path* tail);
  static PathList* pathList(Driver&, Path* first);
  static PathList* append(Driver&, PathList* list, Path* path);

  // What error recovery and failed statements throw away.
  static void discard(ManagedObject* object);
  static void discard(FctOrPred* carrier);
  static void discard(PathList* list);
  static void discard(MethList* list);
  static void discard(SymbolList* list);
};

}  // namespace tarno
