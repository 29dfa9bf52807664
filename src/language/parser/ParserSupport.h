// Pieces the generated parsers of both syntaxes share: the parse-error
// messages, the text of string constants, the flattening of list arguments
// and the table of built-in predicates with their argument counts.
#pragma once

#include <string>

#include "language/vocabulary/FSymbol.h"
#include "platform/Containers.h"
#include "runtime/Error.h"

namespace tarno {

class FctOrPred;
class Path;
class SymTab;

// The location prefix of a syntax error: the file name and ", " (when there
// is a name), "line " and the line, then " parse error near '" T "' : " when
// a token text T is at hand.
std::string composeParsePrefix(const std::string& fileName, int line, const char* tokenText);

// Reports one "ParseError" record with the given message.
void reportParseError(const std::string& message);

// The record of a grammar action that could not allocate a node.
const Error& parserOutOfMemory();

// The name of a string constant: the token text, quotes included, with the
// escapes \n, \t, \" and \\ replaced; any other backslash pair stays as is.
std::string stringConstantName(const char* tokenText);

// The constant an integer literal denotes: an integer while its value fits in
// 32 bits, else the float nearest to it (as arithmetic leaving the range
// gives a float), never a clamped integer.
FSymbol integerLiteralSymbol(SymTab* symbols, const char* tokenText);

// A heap copy of a token text (released with delete[]).
char* copyTokenText(const char* text);

// The argument list of the carrier with the carrier's references moved to
// the caller, who owns the list object and one reference per element (null
// when there is no list). The carrier is released.
leda_list<Path*>* takeArguments(FctOrPred* carrier);

// Releases every element of the list; the list object stays.
void releaseElements(leda_list<Path*>* list);

// Appends the elements of a list term (a chain of "cons" cells) to out, or
// the term itself when it is no list. Takes over the caller's reference to
// term; out receives one reference per element.
void flattenListArgument(Path* term, SymTab* symbols, leda_list<Path*>& out);

// The argument count a built-in predicate requires: -1 when name is no
// built-in, 0 when count is allowed, otherwise the count to name in the
// message.
int builtInRequiredCount(const std::string& name, int count);

}  // namespace tarno
