// The common shape of the rule checks' reports: the rule's file, the rule as
// written, the line it ends at, then what is wrong with it; reported as one
// "SemError" record.
#pragma once

#include <sstream>
#include <string>

#include "platform/Containers.h"
#include "language/vocabulary/FSymbol.h"

namespace tarno {

class FRule;
class OutputChannel;
class ParseTreeNode;
class SymTab;

// A private channel whose output collects in a string.
class TextChannel {
 public:
  TextChannel();
  ~TextChannel();
  TextChannel(const TextChannel&) = delete;
  TextChannel& operator=(const TextChannel&) = delete;

  OutputChannel& channel() { return *out; }
  std::string text() const { return buffer.str(); }

 private:
  std::ostringstream buffer;
  OutputChannel* out;
};

// The rule printed, then "The rule ends at line N." and an end of line.
std::string ruleAndEnd(const FRule* rule, SymTab* symbols, SymTab* variables);

// A node printed in source syntax.
std::string printedNode(const ParseTreeNode* node, SymTab* symbols, SymTab* variables);

// The names of the symbols in the variable table, separated by ", ".
template <class Symbols>
std::string joinedNames(const Symbols& symbols, const SymTab* variables);

// Reports "SemError" (3, 1): the rule's file name and ", " when it has one,
// "semantic error appeared in following rule. \n", then text.
void reportSemError(const FRule* rule, const std::string& text, const std::string& place);

}  // namespace tarno
