// Shared pieces of the generated parsers: messages, string constants, integer
// literals, list flattening and the built-in predicate table.
#include "language/parser/ParserSupport.h"

#include <climits>
#include <cstring>

#include "language/FctOrPred.h"
#include "language/FunctionTerm.h"
#include "language/Path.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

std::string composeParsePrefix(const std::string& fileName, int line, const char* tokenText) {
  std::string prefix = fileName;
  if (!prefix.empty()) prefix += ", ";
  prefix += "line " + std::to_string(line);
  if (tokenText && *tokenText) {
    prefix += " parse error near '";
    prefix += tokenText;
    prefix += "' : ";
  }
  return prefix;
}

void reportParseError(const std::string& message) {
  CentralErrorHandler.Report(Error(3, 1, Error::RealError, "ParseError", message, "FParser::yyparse()", ""));
}

const Error& parserOutOfMemory() {
  // The static record is built on the first call and reused afterwards, so the returned reference
  // stays valid after the call.
  static const Error record(3, 1, Error::RealError, "OutOfMemory", "System could not allocate memory",
                            "FParser::yyparse()", "");
  return record;
}

std::string stringConstantName(const char* tokenText) {
  std::string name;
  for (const char* p = tokenText; *p; ++p) {
    // A backslash that ends the text has no partner and is copied as an ordinary character, which
    // also keeps the loop from stepping past the terminator.
    if (*p != '\\' || p[1] == '\0') {
      name += *p;
      continue;
    }
    ++p;
    switch (*p) {
      case 'n': name += '\n'; break;
      case 't': name += '\t'; break;
      case '"': name += '"'; break;
      case '\\': name += '\\'; break;
      default:
        name += '\\';
        name += *p;
    }
  }
  return name;
}

FSymbol integerLiteralSymbol(SymTab* symbols, const char* tokenText) {
  const char* p = tokenText;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  // The negative range reaches one further than the positive one: the digits may go up to
  // 2147483648 after a minus sign, but only to 2147483647 otherwise.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Testing after every digit keeps value far below the long long range, however long the
    // literal is. The float symbol is named by "#" and the whole token text, sign included.
    if (value > limit)
      return symbols->getFSymbol(std::string("#") + tokenText, InternalName::FloatValue, 0);
  }
  return symbols->getFSymbol(tokenText, InternalName::IntegerValue, 0);
}

char* copyTokenText(const char* text) {
  std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

leda_list<Path*>* takeArguments(FctOrPred* carrier) {
  leda_list<Path*>* arguments = carrier->giveArguments();
  // The elements are locked before the carrier is released, because that release may drop the
  // carrier's own references to them.
  if (arguments)
    for (Path* argument : *arguments) MemoryManager::lock(argument);
  MemoryManager::release(carrier);
  return arguments;
}

void releaseElements(leda_list<Path*>* list) {
  if (!list) return;
  for (Path* element : *list) MemoryManager::release(element);
}

void flattenListArgument(Path* term, SymTab* symbols, leda_list<Path*>& out) {
  int taken = 0;
  while (term && term->isA("FunctionTerm")) {
    FunctionTerm* cell = static_cast<FunctionTerm*>(term);
    leda_list<Path*>* arguments = cell->giveArguments();
    // Only a "cons" with exactly two arguments counts as a list cell; a function term of the same
    // name with another arity ends the walk.
    if (!arguments || arguments->length() != 2 || symbols->getName(cell->giveValue()) != "cons") break;
    out.append(MemoryManager::lock(arguments->front()));
    ++taken;
    // The rest must be locked before its cell is released, since the cell's reference may be the
    // one keeping it alive.
    Path* rest = MemoryManager::lock(arguments->back());
    MemoryManager::release(term);
    term = rest;
  }
  // With no cell taken, the caller's reference to term moves into out. Otherwise term is the tail
  // left after the last cell, and the reference taken on it in the loop is given back.
  if (taken == 0)
    out.append(term);
  else
    MemoryManager::release(term);
}

namespace {

struct BuiltIn {
  const char* name;
  int fewest;
  int most;
};

const BuiltIn builtIns[] = {
    {"integer", 1, 1},        {"string", 1, 1},         {"float", 1, 1},        {"substr", 2, 2},
    {"string2integer", 2, 2}, {"string2float", 2, 2},   {"string2object", 2, 2}, {"strlen", 2, 2},
    {"sgmlprint", 2, 2},      {"equiv", 2, 2},          {"strcat", 3, 3},       {"describe", 4, 5},
    {"match", 4, 4},          {"pmatch", 4, 4},         {"perl", 3, 3},
};

}  // namespace

int builtInRequiredCount(const std::string& name, int count) {
  for (const BuiltIn& builtIn : builtIns) {
    if (name != builtIn.name) continue;
    // For a wrong count the smallest allowed one is named: "describe" accepts 4 or 5, so 3 or 6
    // arguments both answer 4.
    return count >= builtIn.fewest && count <= builtIn.most ? 0 : builtIn.fewest;
  }
  return -1;
}

}  // namespace tarno
